#include "formats/sauce_reading.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vx {

namespace {

constexpr uint8_t kSauceId[5] = {'S', 'A', 'U', 'C', 'E'};
// The record's data types of a text picture.
constexpr uint8_t kCharacterData = 1;
constexpr uint8_t kBinaryTextData = 5;
constexpr uint8_t kCommentId[5] = {'C', 'O', 'M', 'N', 'T'};

bool ReadExactly(ByteSource& source, uint64_t offset, std::span<uint8_t> buffer) {
  return source.ReadAt(offset, buffer) == static_cast<int64_t>(buffer.size());
}

// The last 128 bytes, when they form a record.
bool TailRecord(ByteSource& source, SauceRecord& record) {
  const uint64_t size = source.Size();
  if (size <= sauce::kSize) return false;
  if (!ReadExactly(source, size - sauce::kSize, record.bytes)) return false;
  return std::memcmp(record.bytes.data() + sauce::kId, kSauceId, sizeof kSauceId) == 0;
}

}  // namespace

SauceLayout LocateSauce(ByteSource& source) {
  SauceLayout layout;
  layout.dataEnd = source.Size();
  SauceRecord record;
  if (!TailRecord(source, record)) return layout;
  layout.present = true;
  layout.record = record;
  layout.recordStart = source.Size() - sauce::kSize;
  layout.dataEnd = layout.recordStart;

  // A Comments count without its block (common in the wild) leaves the data
  // ending at the record.
  const uint8_t comments = record.bytes[sauce::kComments];
  const uint64_t blockSize = sizeof kCommentId + uint64_t{comments} * sauce::kCommentLineSize;
  if (comments != 0 && layout.recordStart >= blockSize) {
    std::array<uint8_t, sizeof kCommentId> id{};
    if (ReadExactly(source, layout.recordStart - blockSize, id) &&
        std::memcmp(id.data(), kCommentId, sizeof kCommentId) == 0) {
      layout.dataEnd = layout.recordStart - blockSize;
      layout.commentLines = comments;
    }
  }
  return layout;
}

std::vector<uint8_t> ReadSauceComments(ByteSource& source, const SauceLayout& layout) {
  std::vector<uint8_t> lines(size_t{layout.commentLines} * sauce::kCommentLineSize);
  if (lines.empty() || !ReadExactly(source, layout.dataEnd + sizeof kCommentId, lines)) return {};
  return lines;
}

bool SauceSaysIce(const SauceRecord& record) {
  const uint8_t dataType = record.bytes[sauce::kDataType];
  return (dataType == kCharacterData || dataType == kBinaryTextData) && (record.bytes[sauce::kTFlags] & 1) != 0;
}

int SauceWidth(const SauceRecord& record) {
  const uint8_t dataType = record.bytes[sauce::kDataType];
  const int tinfo1 = record.bytes[sauce::kTInfo1] | record.bytes[sauce::kTInfo1 + 1] << 8;
  if (dataType == kCharacterData) return tinfo1;
  if (dataType == kBinaryTextData) return 2 * std::max<int>(record.bytes[sauce::kFileType], tinfo1);
  return 0;
}

}  // namespace vx
