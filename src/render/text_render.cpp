#include "render/text_render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/vga_palette.h"
#include "render/cell_pixels.h"
#include "platform/vga_glyphs.h"

namespace vx {

namespace {

constexpr bool RepeatsEighthColumn(uint8_t character) { return character >= 0xC0 && character <= 0xDF; }

const Cell* BlankLine() {
  static const std::array<Cell, kMostRenderedColumns> blank = [] {
    std::array<Cell, kMostRenderedColumns> cells{};
    cells.fill(kBlankCell);
    return cells;
  }();
  return blank.data();
}

// A glyph row as four bits a pixel: each set bit of `bits` a nibble F, each
// clear one a nibble 0, the leftmost pixel in the highest nibble. Eight
// pixels fill 32 bits; nine (the eighth bit of the row, then the ninth
// column's) fill the low 36 bits of 64.
constexpr uint64_t NibbleMask(unsigned bits, int pixels) {
  uint64_t mask = 0;
  for (int bit = pixels - 1; bit >= 0; --bit) mask = mask << 4 | ((bits >> bit & 1) != 0 ? 0xF : 0x0);
  return mask;
}

constexpr std::array<uint32_t, 256> kEightPixelMasks = [] {
  std::array<uint32_t, 256> masks{};
  for (unsigned bits = 0; bits < masks.size(); ++bits) masks[bits] = static_cast<uint32_t>(NibbleMask(bits, 8));
  return masks;
}();

constexpr std::array<uint64_t, 512> kNinePixelMasks = [] {
  std::array<uint64_t, 512> masks{};
  for (unsigned bits = 0; bits < masks.size(); ++bits) masks[bits] = NibbleMask(bits, 9);
  return masks;
}();

// One cell's colours repeated in every nibble, and its glyph.
struct CellPaint {
  uint64_t background;  // the background index in each nibble
  uint64_t difference;  // foreground XOR background in each nibble
  const uint8_t* glyph;  // the glyph's first row
  bool repeatsEighth;
};

// Where the glyphs come from: the picture's font or the VGA's.
struct Glyphs {
  const uint8_t* rows;
  int height;
  bool doubled;  // 512 glyphs: foreground bit 3 picks the second half

  static Glyphs Of(const TextRenderOptions& options) {
    if (options.font != nullptr && options.font->Usable()) {
      return {options.font->rows.data(), options.font->height, options.font->characters == 512};
    }
    return {kVgaGlyphs[0].data(), kGlyphHeight, false};
  }
};

// A glyph row of `mask`'s shape in the cell's colours.
constexpr uint64_t Paint(const CellPaint& paint, uint64_t mask) { return paint.background ^ (mask & paint.difference); }

void StoreBigEndian32(uint8_t* out, uint32_t value) {
  value = __builtin_bswap32(value);
  std::memcpy(out, &value, sizeof value);
}

void StoreBigEndian64(uint8_t* out, uint64_t value) {
  value = __builtin_bswap64(value);
  std::memcpy(out, &value, sizeof value);
}

// The line's cells, their colours spread over the nibbles once for all its
// rows.
void PrepareLine(const Cell* cells, int columns, uint8_t backgroundMask, const Glyphs& glyphs,
                 std::vector<CellPaint>& paints) {
  constexpr uint64_t kEveryNibble = 0x111111111ULL;  // nine nibbles
  for (int column = 0; column < columns; ++column) {
    const Cell cell = cells[column];
    const uint64_t foreground = cell.attribute & 0x0F;
    const uint64_t background = cell.attribute >> 4 & backgroundMask;
    const size_t glyph = cell.character + (glyphs.doubled && (cell.attribute & 0x08) != 0 ? 256U : 0U);
    paints[static_cast<size_t>(column)] = {background * kEveryNibble, (foreground ^ background) * kEveryNibble,
                                           glyphs.rows + glyph * static_cast<size_t>(glyphs.height),
                                           RepeatsEighthColumn(cell.character)};
  }
}

// One pixel row of a line at eight pixels a cell: four bytes a cell.
void PutEightPixelRow(uint8_t* out, const std::vector<CellPaint>& paints, int row) {
  for (const CellPaint& paint : paints) {
    const uint32_t mask = kEightPixelMasks[paint.glyph[row]];
    StoreBigEndian32(out, static_cast<uint32_t>(Paint(paint, mask)));
    out += 4;
  }
}

// The nine pixels' mask of a glyph row: the ninth column repeats the eighth
// for the line-drawing characters and is background for the rest.
uint64_t NineMask(const CellPaint& paint, int row) {
  const unsigned bits = paint.glyph[row];
  return kNinePixelMasks[bits << 1 | (paint.repeatsEighth ? bits & 1 : 0)];
}

// One pixel row of a line at nine pixels a cell: two cells fill nine bytes,
// a last odd cell four and a half.
void PutNinePixelRow(uint8_t* out, const std::vector<CellPaint>& paints, int row) {
  const size_t pairs = paints.size() / 2;
  for (size_t pair = 0; pair < pairs; ++pair) {
    const uint64_t left = Paint(paints[2 * pair], NineMask(paints[2 * pair], row));
    const uint64_t right = Paint(paints[2 * pair + 1], NineMask(paints[2 * pair + 1], row));
    StoreBigEndian64(out, left << 28 | right >> 8);
    out[8] = static_cast<uint8_t>(right);
    out += 9;
  }
  if (paints.size() % 2 != 0) {
    const uint64_t last = Paint(paints.back(), NineMask(paints.back(), row)) << 4;
    for (int byte = 4; byte >= 0; --byte) *out++ = static_cast<uint8_t>(last >> (8 * byte));
  }
}

// The viewer mixes shades in the DAC's six-bit levels, and the display shows
// level L as L * 255 / 63.
constexpr uint8_t DacLevel(uint8_t byte) { return static_cast<uint8_t>(byte * 63 / 255); }
constexpr uint8_t DisplayByte(int level) { return static_cast<uint8_t>(level * 255 / 63); }

uint8_t BlendComponent(uint8_t foreground, uint8_t background, Shade shade) {
  return DisplayByte(BlendLevel(DacLevel(foreground), DacLevel(background), shade));
}

Rgb Blend(Rgb f, Rgb b, Shade shade) {
  return {BlendComponent(f.red, b.red, shade), BlendComponent(f.green, b.green, shade),
          BlendComponent(f.blue, b.blue, shade)};
}

struct PixelPair {
  Rgb upper;
  Rgb lower;
};

PixelPair Both(Rgb colour) { return {colour, colour}; }

PixelPair ThumbnailPixels(Cell cell, const std::array<Rgb, 16>& colours) {
  // The blink bit shows as a bright background, as in the viewer.
  const Rgb fore = colours[cell.attribute & 0x0F], back = colours[cell.attribute >> 4];
  switch (kCellClasses[cell.character]) {
    case CellClass::LightShade: return Both(Blend(fore, back, Shade::Light));
    case CellClass::MediumShade: return Both(Blend(fore, back, Shade::Medium));
    case CellClass::DarkShade: return Both(Blend(fore, back, Shade::Dark));
    case CellClass::LowerHalf: return {back, fore};
    case CellClass::Nothing: return {Rgb{}, Rgb{}};
    case CellClass::Solid: return {fore, fore};
    case CellClass::Space: return {back, back};
    case CellClass::Other: return {fore, back};
  }
  return {};
}

uint8_t* PutRgb(uint8_t* out, Rgb colour) {
  *out++ = colour.red;
  *out++ = colour.green;
  *out++ = colour.blue;
  return out;
}

}  // namespace

IndexedImage RenderText(const CellLines& picture, const TextRenderOptions& options) {
  const int columns = std::clamp(picture.width, 0, kMostRenderedColumns);
  const uint8_t backgroundMask = options.bitSeven == BitSeven::BrightBackground ? 0x0F : 0x07;
  const Glyphs glyphs = Glyphs::Of(options);
  IndexedImage image;
  image.width = columns * static_cast<int>(options.glyphWidth);
  image.height = picture.Height() * glyphs.height;
  image.colours = options.colours;
  const size_t rowBytes = image.RowBytes();
  // Every row's first byte, its filter type, stays the 0 the resize leaves.
  image.rows.resize(rowBytes * static_cast<size_t>(image.height));
  std::vector<CellPaint> paints(static_cast<size_t>(columns));
  uint8_t* out = image.rows.data();
  for (const Cell* line : picture.lines) {
    PrepareLine(line != nullptr ? line : BlankLine(), columns, backgroundMask, glyphs, paints);
    for (int row = 0; row < glyphs.height; ++row, out += rowBytes) {
      if (options.glyphWidth == GlyphWidth::Nine) {
        PutNinePixelRow(out + 1, paints, row);
      } else {
        PutEightPixelRow(out + 1, paints, row);
      }
    }
  }
  return image;
}

RgbImage RenderThumbnail(const CellLines& picture, const std::array<Rgb, 16>& colours) {
  const int columns = std::clamp(picture.width, 0, kMostRenderedColumns);
  RgbImage image;
  image.width = columns;
  image.height = 2 * picture.Height();
  const size_t rowBytes = 3 * static_cast<size_t>(columns);
  image.pixels.resize(rowBytes * static_cast<size_t>(image.height));
  uint8_t* upper = image.pixels.data();
  for (const Cell* line : picture.lines) {
    const Cell* cells = line != nullptr ? line : BlankLine();
    uint8_t* lower = upper + rowBytes;
    for (int column = 0; column < columns; ++column) {
      const PixelPair pixels = ThumbnailPixels(cells[column], colours);
      upper = PutRgb(upper, pixels.upper);
      lower = PutRgb(lower, pixels.lower);
    }
    upper = lower;
  }
  return image;
}

}  // namespace vx
