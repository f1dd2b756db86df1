#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "formats/sauce_reading.h"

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
  // The comment lines kept with the record are the block between the data and
  // the record, without its "COMNT" mark.
  const auto comments = vx::ReadSauceComments(source, layout);
  if (comments.size() != layout.commentLines * 64u) std::abort();
  if (!comments.empty() && (layout.dataEnd + 5 + comments.size() != layout.recordStart ||
                            std::memcmp(comments.data(), data + layout.dataEnd + 5, comments.size()) != 0)) {
    std::abort();
  }
  return 0;
}
