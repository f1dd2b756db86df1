#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_page.h"
#include "load/pcboard_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::LoadMonitor monitor;
  vx::LoadPcBoard(std::span<const uint8_t>(data, size), FuzzPage(WideFromTail(data, size)), monitor);
  return 0;
}
