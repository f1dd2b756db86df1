#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz_page.h"
#include "load/binary_loader.h"
#include "load/load_result.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A binary load of bytes in memory cannot fail.
  if (vx::LoadBinary(std::span<const uint8_t>(data, size), FuzzPage(WideFromTail(data, size))) != vx::LoadResult::Loaded) {
    std::abort();
  }
  return 0;
}
