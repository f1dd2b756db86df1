#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "load/sauce_reading.h"
#include "save/sauce.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const vx::SauceRecord record = vx::ReadSauceFromBytes(bytes);
  vx::MemorySource source(bytes);
  const vx::SauceLayout layout = vx::LocateSauce(source);
  // The picture data lie inside the file and end before a record that is there;
  // the loaders stop exactly where ReadSauce finds the record it takes over.
  if (layout.dataEnd > size) std::abort();
  if (layout.present != (record.bytes[0] == 'S')) std::abort();
  if (layout.present && (layout.recordStart + 128 != size || layout.dataEnd > layout.recordStart ||
                         std::memcmp(record.bytes.data(), data + size - 128, 128) != 0)) {
    std::abort();
  }
  return 0;
}
