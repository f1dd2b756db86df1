#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/cell.h"
#include "platform/vga_palette.h"

// Pictures of cells as the VGA shows them, for files and thumbnails. Nothing
// here knows the editor or the terminal: cells in, pixels out.
namespace vx {

// The widest picture drawn, in cells.
inline constexpr int kMostRenderedColumns = 4096;

// The cells of a picture: one pointer a line to `width` cells each (at most
// kMostRenderedColumns are drawn); a null line reads as blank cells.
struct CellLines {
  std::span<const Cell* const> lines;
  int width = 80;

  int Height() const { return static_cast<int>(lines.size()); }
};

// The width of a character cell in pixels. The VGA's text mode shows nine: the
// ninth column is the background's, but for the line-drawing characters
// C0h-DFh, which repeat their eighth column there so that their lines join.
enum class GlyphWidth : uint8_t { Eight = 8, Nine = 9 };

// What attribute bit 7 means: blinking (the cell shows in its visible phase,
// on the background of bits 4-6), or a bright background (iCE colours).
enum class BitSeven : uint8_t { Blink, BrightBackground };

// A picture's own font: `characters` glyphs (256 or 512) of `height` rows
// (1 to 32), one byte a row, its top bit the leftmost pixel; glyph g's rows
// start at rows[g * height]. With 512 glyphs bit 3 of a cell's foreground
// picks the second 256; the foreground keeps its sixteen colours, as XBin
// viewers draw it (the VGA's colour plane register is left as it is).
struct GlyphFont {
  int height = 16;
  int characters = 256;
  std::span<const uint8_t> rows;

  // Whether the rows hold every glyph of a height the VGA can show.
  bool Usable() const {
    return height >= 1 && height <= 32 && (characters == 256 || characters == 512) &&
           rows.size() >= static_cast<size_t>(height) * static_cast<size_t>(characters);
  }
};

struct TextRenderOptions {
  GlyphWidth glyphWidth = GlyphWidth::Nine;
  BitSeven bitSeven = BitSeven::Blink;
  // The font the cells are drawn with; none (or one not Usable): the VGA's
  // 8 x 16 glyphs.
  const GlyphFont* font = nullptr;
  // The colours the sixteen attribute colours stand for.
  std::array<Rgb, 16> colours = kVgaColours;
};

// Pixels as indexes 0-15 of `colours` (the VGA's unless the picture has its own), four
// bits each, two to a byte, the left one in the high half. Each row is
// RowBytes() long: a 0 first, then (width + 1) / 2 bytes of pixels, the low
// half of the last byte 0 when the width is odd. That is a PNG's picture data
// at four bits a pixel with no row filter (the leading 0 is the row's filter
// type), so the encoder compresses the rows as they stand.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rows;
  // The colour each index stands for.
  std::array<Rgb, 16> colours = kVgaColours;

  size_t RowBytes() const { return 1 + (static_cast<size_t>(width > 0 ? width : 0) + 1) / 2; }
  uint8_t Pixel(int x, int y) const {
    const uint8_t pair = rows[static_cast<size_t>(y) * RowBytes() + 1 + static_cast<size_t>(x) / 2];
    return x % 2 == 0 ? pair >> 4 : pair & 0x0F;
  }
};

// Pixels as three bytes, red, green, blue, row after row.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

inline constexpr int kGlyphHeight = 16;

// The picture as the text screen shows it: as many pixel rows a line as the
// font's glyphs have (16 for the VGA's), 8 or 9 pixel columns a cell.
IndexedImage RenderText(const CellLines& picture, const TextRenderOptions& options);

// The picture as the page viewer draws it (render/cell_pixels.h): one pixel
// across and two down a cell, shade characters as the blend of their two
// colours, half blocks and the line-drawing characters that sit low as
// background over foreground; in `colours` (the VGA's unless the picture has
// its own).
RgbImage RenderThumbnail(const CellLines& picture, const std::array<Rgb, 16>& colours = kVgaColours);

}  // namespace vx
