#include "render/text_render.h"

#include <algorithm>
#include <array>

#include "platform/vga_palette.h"
#include "render/cell_pixels.h"
#include "render/vga_glyphs.h"

namespace vx {

namespace {

constexpr bool RepeatsEighthColumn(uint8_t character) { return character >= 0xC0 && character <= 0xDF; }

const Cell* BlankLine() {
  static const std::array<Cell, 256> blank = [] {
    std::array<Cell, 256> cells{};
    cells.fill(kBlankCell);
    return cells;
  }();
  return blank.data();
}

// One pixel row of one cell: glyph row `bits` in `foreground` on `background`.
uint8_t* PutGlyphRow(uint8_t* out, uint8_t bits, uint8_t foreground, uint8_t background, bool ninth,
                     uint8_t character) {
  for (int bit = 7; bit >= 0; --bit) *out++ = (bits >> bit & 1) != 0 ? foreground : background;
  if (ninth) *out++ = RepeatsEighthColumn(character) && (bits & 1) != 0 ? foreground : background;
  return out;
}

// The viewer mixes shades in the DAC's six-bit levels, and the display shows
// level L as L * 255 / 63.
constexpr uint8_t DacLevel(uint8_t byte) { return static_cast<uint8_t>(byte * 63 / 255); }
constexpr uint8_t DisplayByte(int level) { return static_cast<uint8_t>(level * 255 / 63); }

uint8_t BlendComponent(uint8_t foreground, uint8_t background, Shade shade) {
  return DisplayByte(BlendLevel(DacLevel(foreground), DacLevel(background), shade));
}

Rgb Blend(int foreground, int background, Shade shade) {
  const Rgb f = kVgaColours[foreground], b = kVgaColours[background];
  return {BlendComponent(f.red, b.red, shade), BlendComponent(f.green, b.green, shade),
          BlendComponent(f.blue, b.blue, shade)};
}

struct PixelPair {
  Rgb upper;
  Rgb lower;
};

PixelPair Both(Rgb colour) { return {colour, colour}; }

PixelPair ThumbnailPixels(Cell cell) {
  // The blink bit shows as a bright background, as in the viewer.
  const int foreground = cell.attribute & 0x0F;
  const int background = cell.attribute >> 4;
  const Rgb fore = kVgaColours[foreground], back = kVgaColours[background];
  switch (kCellClasses[cell.character]) {
    case CellClass::LightShade: return Both(Blend(foreground, background, Shade::Light));
    case CellClass::MediumShade: return Both(Blend(foreground, background, Shade::Medium));
    case CellClass::DarkShade: return Both(Blend(foreground, background, Shade::Dark));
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
  const int columns = std::clamp(picture.width, 0, 256);
  const bool ninth = options.glyphWidth == GlyphWidth::Nine;
  const uint8_t backgroundMask = options.bitSeven == BitSeven::BrightBackground ? 0x0F : 0x07;
  IndexedImage image;
  image.width = columns * static_cast<int>(options.glyphWidth);
  image.height = picture.Height() * kGlyphHeight;
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  uint8_t* out = image.pixels.data();
  for (const Cell* line : picture.lines) {
    const Cell* cells = line != nullptr ? line : BlankLine();
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < columns; ++column) {
        const Cell cell = cells[column];
        const uint8_t foreground = cell.attribute & 0x0F;
        const uint8_t background = static_cast<uint8_t>(cell.attribute >> 4 & backgroundMask);
        out = PutGlyphRow(out, kVgaGlyphs[cell.character][static_cast<size_t>(row)], foreground, background, ninth,
                          cell.character);
      }
    }
  }
  return image;
}

RgbImage RenderThumbnail(const CellLines& picture) {
  const int columns = std::clamp(picture.width, 0, 256);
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
      const PixelPair pixels = ThumbnailPixels(cells[column]);
      upper = PutRgb(upper, pixels.upper);
      lower = PutRgb(lower, pixels.lower);
    }
    upper = lower;
  }
  return image;
}

}  // namespace vx
