/*
 * Ends a saved file with its SAUCE record. AppendSauce gathers the facts of the save,
 * CompleteSauce writes them over the record's bytes at fixed offsets, and the comment block and
 * the record are then appended to the string. The picture must already be in that string, because
 * its length at the call becomes the recorded file size.
 */
#include "formats/sauce.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace vx {

namespace {

void PutWord(SauceRecord& record, int offset, uint16_t value) {
  record.bytes[offset] = static_cast<uint8_t>(value);
  record.bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void PutDoubleWord(SauceRecord& record, int offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) record.bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutDigits(SauceRecord& record, int offset, int value, int digits) {
  // Filled from the last digit back, so 7 in two digits gives "07", and digits that do not fit are
  // dropped.
  for (int i = digits - 1; i >= 0; --i) {
    record.bytes[offset + i] = static_cast<uint8_t>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

SauceDate LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // A failed conversion gives the default date, 1 January 1980.
  if (localtime_r(&now, &local) == nullptr) return {};
  return SauceDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void CompleteSauce(SauceRecord& record, const SauceFacts& facts) {
  std::memcpy(record.bytes.data() + sauce::kId, "SAUCE00", 7);
  // The clamps keep each number within its digits; a negative one would make % 10 yield bytes
  // below '0'.
  PutDigits(record, sauce::kDate, std::clamp(facts.date.year, 0, 9999), 4);
  PutDigits(record, sauce::kDate + 4, std::clamp(facts.date.month, 0, 99), 2);
  PutDigits(record, sauce::kDate + 6, std::clamp(facts.date.day, 0, 99), 2);
  PutDoubleWord(record, sauce::kFileSize, facts.fileSize);
  record.bytes[sauce::kDataType] = facts.format->sauceDataType;
  record.bytes[sauce::kFileType] = facts.format->sauceFileType;
  // The binary text type counts its width in pairs of columns.
  constexpr uint8_t kBinaryText = 5;
  const bool pairs = facts.format->sauceDataType == kBinaryText;
  // An 80-column binary text region is stored as 40.
  const int width = pairs ? facts.regionWidth / 2 : facts.regionWidth;
  PutWord(record, sauce::kTInfo1, static_cast<uint16_t>(width));
  PutWord(record, sauce::kTInfo2, facts.lines);
  PutWord(record, sauce::kTInfo3, 0);
  // Readers take a count without its block for picture bytes: the count is
  // the block that is written.
  record.bytes[sauce::kComments] = facts.commentLines;
  uint8_t& flags = record.bytes[sauce::kTFlags];
  flags = static_cast<uint8_t>(facts.iceColours ? flags | 1 : flags & ~1);
}

void AppendSauce(std::string& bytes, SauceRecord& record, const formats::FileFormat& format, SaveRegion region,
                 SauceDate date, const SauceExtras& extras) {
  constexpr size_t kMostCommentLines = 255;
  constexpr size_t kLineSize = sauce::kCommentLineSize;
  // Whole lines only: 130 bytes give two lines. The cap lets the count fit the record's single
  // byte.
  const size_t commentLines = std::min(extras.comments.size() / kLineSize, kMostCommentLines);
  // The size is taken before "COMNT" is added, so the comment block is not counted in it.
  CompleteSauce(record, SauceFacts{&format, region.Width(), static_cast<uint16_t>(region.Height()),
                                   static_cast<uint32_t>(bytes.size()), date, extras.iceColours,
                                   static_cast<uint8_t>(commentLines)});
  if (commentLines > 0) {
    bytes += "COMNT";
    bytes.append(reinterpret_cast<const char*>(extras.comments.data()), commentLines * kLineSize);
  }
  bytes.append(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
}

}  // namespace vx
