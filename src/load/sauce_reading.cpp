/*
 * Finds where a file's picture data end by looking backwards from its tail. LocateSauce first
 * assumes no record, then moves the end back to the record, and again to the comment block if its
 * marker is there.
 */
#include "load/sauce_reading.h"

#include <array>
#include <cstring>

namespace vx {

namespace {

constexpr int kCommentsOffset = 104;
constexpr int kCommentLineSize = 64;
constexpr uint8_t kSauceId[5] = {'S', 'A', 'U', 'C', 'E'};
constexpr uint8_t kCommentId[5] = {'C', 'O', 'M', 'N', 'T'};

bool ReadExactly(ByteSource& source, uint64_t offset, std::span<uint8_t> buffer) {
  // A short or negative count fails as well, so callers never compare a half-filled buffer.
  return source.ReadAt(offset, buffer) == static_cast<int64_t>(buffer.size());
}

// The last 128 bytes, when they form a record.
bool TailRecord(ByteSource& source, std::array<uint8_t, kSauceRecordSize>& record) {
  const uint64_t size = source.Size();
  // Also keeps the unsigned subtraction below from wrapping.
  if (size <= kSauceRecordSize) return false;
  if (!ReadExactly(source, size - kSauceRecordSize, record)) return false;
  return std::memcmp(record.data(), kSauceId, sizeof kSauceId) == 0;
}

}  // namespace

SauceLayout LocateSauce(ByteSource& source) {
  SauceLayout layout;
  layout.dataEnd = source.Size();
  std::array<uint8_t, kSauceRecordSize> record{};
  if (!TailRecord(source, record)) return layout;
  layout.present = true;
  layout.recordStart = source.Size() - kSauceRecordSize;
  layout.dataEnd = layout.recordStart;

  // A Comments count without its block (common in the wild) leaves the data
  // ending at the record.
  const uint64_t blockSize = sizeof kCommentId + uint64_t{record[kCommentsOffset]} * kCommentLineSize;
  // With a count of 2 the block is 5 + 2 * 64 = 133 bytes; a record at 1000 puts its marker at
  // 867. The size test keeps that subtraction from going below zero.
  if (record[kCommentsOffset] != 0 && layout.recordStart >= blockSize) {
    std::array<uint8_t, sizeof kCommentId> id{};
    if (ReadExactly(source, layout.recordStart - blockSize, id) &&
        std::memcmp(id.data(), kCommentId, sizeof kCommentId) == 0) {
      layout.dataEnd = layout.recordStart - blockSize;
    }
  }
  return layout;
}

}  // namespace vx
