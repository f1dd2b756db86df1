#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "formats/byte_source.h"
#include "formats/format_table.h"
#include "formats/load_monitor.h"
#include "formats/load_result.h"
#include "formats/page_view.h"

// XBin: an 11-byte header ("XBIN", 1Ah, the width and height as 16-bit little
// endian numbers, the font's height, the flags), then the palette (16 colours
// of three 6-bit channels) and the font when the flags say so, then the cells:
// character and attribute pairs row after row, raw or in runs.
namespace vx::xbin {

inline constexpr std::array<uint8_t, 5> kSignature = {'X', 'B', 'I', 'N', 0x1A};
inline constexpr int kHeaderSize = 11;
inline constexpr int kPaletteSize = 48;
inline constexpr int kMostFontHeight = 32;

// The flags byte.
inline constexpr uint8_t kHasPalette = 0x01;
inline constexpr uint8_t kHasFont = 0x02;
inline constexpr uint8_t kCompressed = 0x04;
inline constexpr uint8_t kNonBlink = 0x08;  // attribute bit 7 is a bright background
inline constexpr uint8_t kFont512 = 0x10;   // attribute bit 3 picks the font's second 256 glyphs

// A run byte: the top two bits its kind, the low six its length less one.
enum class RunKind : uint8_t {
  Literal = 0,         // `length` pairs follow
  SameCharacter = 1,   // one character, then `length` attributes
  SameAttribute = 2,   // one attribute, then `length` characters
  SamePair = 3,        // one pair, repeated `length` times
};
inline constexpr int kLongestRun = 64;

// Whether the bytes begin with the signature.
bool Recognise(std::span<const uint8_t> head, uint64_t size);

// Reads the picture into the page from its top left corner (cleared first,
// unless nothing could be read): the columns and lines beyond the page's are
// dropped (`Cut` for lines; the monitor hears of a wider picture), the palette
// and font go to the monitor, and the non-blink flag selects bright
// backgrounds. The cells end at the SAUCE record, or at the end of the file; a
// run that goes on past a row's end goes on into the next row. `Damaged` (the
// page as it was) for a header that is not an XBin's (no columns, a font
// taller than 32 lines), or a file that ends before its cells begin.
LoadEnding Read(ByteSource& source, PageView page, LoadMonitor& monitor);

// The region of the page as an XBin: its palette and font from the options
// (the VGA's colours and ROM font without them), non-blink in iCE mode, and
// its cells in runs when that is shorter than raw. Runs end at each row's end,
// and the same cells always give the same runs, so a file written here and
// read again is written again byte for byte.
std::string Write(const PageView& page, Region region, const formats::WriteOptions& options);

}  // namespace vx::xbin
