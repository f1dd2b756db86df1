#include "formats/sauce_reading.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vx {

namespace {

// The id and the version: "SAUCE" alone is a word a picture may well hold.
constexpr uint8_t kSauceId[7] = {'S', 'A', 'U', 'C', 'E', '0', '0'};
// The record's data types of a text picture.
constexpr uint8_t kCharacterData = 1;
constexpr uint8_t kBinaryTextData = 5;
// The last data type a record may name (8, executable); 0 names none.
constexpr uint8_t kLastDataType = 8;
constexpr uint8_t kCommentId[5] = {'C', 'O', 'M', 'N', 'T'};

bool ReadExactly(ByteSource& source, uint64_t offset, std::span<uint8_t> buffer) {
  return source.ReadAt(offset, buffer) == static_cast<int64_t>(buffer.size());
}

// A record's id and fields as writers fill them: the date CCYYMMDD of digits
// (a blank, space or zero byte, where a writer left one out), and a data type
// that exists. Text that happens to begin with the id has letters or
// punctuation there.
bool PlausibleRecord(const SauceRecord& record) {
  const auto& bytes = record.bytes;
  if (std::memcmp(bytes.data() + sauce::kId, kSauceId, sizeof kSauceId) != 0) return false;
  constexpr int kDateSize = 8;
  const bool dateMakesSense = std::all_of(bytes.begin() + sauce::kDate, bytes.begin() + sauce::kDate + kDateSize,
                                          [](uint8_t byte) { return (byte >= '0' && byte <= '9') || byte == ' ' || byte == 0; });
  return dateMakesSense && bytes[sauce::kDataType] <= kLastDataType;
}

// The last 128 bytes, when they form a record.
bool TailRecord(ByteSource& source, SauceRecord& record) {
  const uint64_t size = source.Size();
  if (size <= sauce::kSize) return false;
  if (!ReadExactly(source, size - sauce::kSize, record.bytes)) return false;
  return PlausibleRecord(record);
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
