/*
 * Serves positioned reads from memory, copying fewer bytes near the end.
 */
#include "formats/byte_source.h"

#include <algorithm>
#include <cstring>

namespace vx {

int64_t MemorySource::ReadAt(uint64_t offset, std::span<uint8_t> buffer) {
  // Also keeps the subtraction below from wrapping around.
  if (offset >= bytes_.size()) return 0;
  const size_t count = std::min<uint64_t>(buffer.size(), bytes_.size() - offset);
  std::memcpy(buffer.data(), bytes_.data() + offset, count);
  return static_cast<int64_t>(count);
}

}  // namespace vx
