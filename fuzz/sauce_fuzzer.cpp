#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "load/sauce_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::MemorySource source(std::span<const uint8_t>(data, size));
  const vx::SauceLayout layout = vx::LocateSauce(source);
  const vx::SauceRecord& record = layout.record;
  // The picture data lie inside the file and end before a record that is there;
  // the record a loaded page takes over is the one the loaders stop at.
  if (layout.dataEnd > size) std::abort();
  if (layout.present != (record.bytes[0] == 'S')) std::abort();
  if (layout.present && (layout.recordStart + 128 != size || layout.dataEnd > layout.recordStart ||
                         std::memcmp(record.bytes.data(), data + size - 128, 128) != 0)) {
    std::abort();
  }
  return 0;
}
