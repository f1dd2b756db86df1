#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formats/binary_loader.h"
#include "formats/load_result.h"
#include "fuzz_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A binary load of bytes in memory cannot fail.
  if (vx::LoadBinary(std::span<const uint8_t>(data, size), FuzzPage(WideFromTail(data, size))) != vx::LoadResult::Loaded) {
    std::abort();
  }
  return 0;
}
