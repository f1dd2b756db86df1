#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vx {

// Field offsets and sizes of the 128-byte SAUCE 00 record; numbers are little-endian.
namespace sauce {
inline constexpr int kSize = 128;
inline constexpr int kId = 0, kVersion = 5, kTitle = 7, kAuthor = 42, kGroup = 62, kDate = 82;
inline constexpr int kFileSize = 90, kDataType = 94, kFileType = 95;
inline constexpr int kTInfo1 = 96, kTInfo2 = 98, kTInfo3 = 100, kTInfo4 = 102;
inline constexpr int kComments = 104, kTFlags = 105, kFiller = 106;
inline constexpr int kTitleSize = 35, kAuthorSize = 20, kGroupSize = 20;
// A comment block before the record: "COMNT", then lines of this size.
inline constexpr std::string_view kCommentsId = "COMNT";
inline constexpr int kCommentLineSize = 64;
}  // namespace sauce

// The SAUCE 00 record a page carries, kept as the bytes it is written as.
struct SauceRecord {
  std::array<uint8_t, sauce::kSize> bytes{};
};

}  // namespace vx
