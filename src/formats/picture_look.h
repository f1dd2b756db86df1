#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/vga_palette.h"

// What a picture may bring besides its cells: the colours its sixteen
// attribute colours stand for, and the glyphs its characters are drawn with.
// A picture without them is shown in the VGA's colours and ROM font.
namespace vx {

// The sixteen colours in attribute order, each 8 bits a channel (a file's 6-bit
// value v is taken as its bits twice over, v << 2 | v >> 4, as the art scene's
// renderers take it: 2Ah is AAh, 15h is 55h, 0Bh is 2Ch).
struct PicturePalette {
  std::array<Rgb, 16> colours = kVgaColours;
  friend bool operator==(const PicturePalette&, const PicturePalette&) = default;
};

// A bitmap font: `characters` glyphs (256, or 512 for a font that doubles the
// character set through attribute bit 3) of `height` rows, 1 to 32; each row
// one byte, its top bit the leftmost of 8 pixels. Glyph g's rows are
// rows[g * height .. g * height + height - 1].
struct PictureFont {
  int height = 16;
  int characters = 256;
  std::vector<uint8_t> rows;
  friend bool operator==(const PictureFont&, const PictureFont&) = default;
};

// A file's 6-bit channel value as 8 bits: its six bits, then its top two
// again, so that 0 is 00h and 63 FFh.
constexpr uint8_t SixBitsToEight(uint8_t value) {
  value &= 0x3F;
  return static_cast<uint8_t>(value << 2 | value >> 4);
}
// An 8-bit channel as the nearest 6-bit value; SixBitsToEight's values come
// back as they were.
constexpr uint8_t EightBitsToSix(uint8_t value) { return static_cast<uint8_t>((value * 63 + 127) / 255); }

}  // namespace vx
