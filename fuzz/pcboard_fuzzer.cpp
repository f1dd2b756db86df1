/*
 * Runs the PCBoard loader over each input with a plain LoadMonitor and ignores what it returns.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/pcboard_loader.h"
#include "fuzz_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::LoadMonitor monitor;
  vx::LoadPcBoard(std::span<const uint8_t>(data, size), FuzzPage(WideFromTail(data, size)), monitor);
  return 0;
}
