/*
 * Feeds each input whole to the ANSI loader, its first byte also setting when the monitor asks to
 * stop.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/ansi_loader.h"
#include "fuzz_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CountingMonitor monitor(size > 0 ? data[0] % 4 : 0);
  vx::LoadAnsi(bytes, FuzzPage(WideFromTail(data, size)), monitor);
  return 0;
}
