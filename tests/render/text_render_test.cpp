#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/vga_palette.h"
#include "png_pictures.h"
#include "render/png_encoder.h"
#include "render/text_render.h"
#include "platform/vga_glyphs.h"

namespace vx {
namespace {

// The glyph of `character` as text, one row of '#' and '.' a line.
std::string GlyphPicture(uint8_t character, int firstRow, int rows) {
  std::string text;
  for (int row = firstRow; row < firstRow + rows; ++row) {
    for (int bit = 7; bit >= 0; --bit) text += (kVgaGlyphs[character][row] >> bit & 1) != 0 ? '#' : '.';
    text += '\n';
  }
  return text;
}

// A picture of one line.
struct OneLine {
  explicit OneLine(std::vector<Cell> line) : cells(std::move(line)) {}
  CellLines View() const { return {std::span<const Cell* const>(&pointer, 1), static_cast<int>(cells.size())}; }
  std::vector<Cell> cells;
  const Cell* pointer = cells.data();
};

TEST(VgaGlyphs, AreTheVgaRomFontNotALookAlike) {
  // Shapes the VGA's own font has and the Linux console's 8 x 16 fonts do not:
  // the dotted zero, the narrow M with its seventh column empty, the T with
  // its serifs on the second row.
  EXPECT_EQ(GlyphPicture('0', 2, 10),
            "..###...\n.##.##..\n##...##.\n##...##.\n##.#.##.\n##.#.##.\n##...##.\n##...##.\n.##.##..\n..###...\n");
  EXPECT_EQ(GlyphPicture('M', 2, 3), "##...##.\n###.###.\n#######.\n");
  EXPECT_EQ(GlyphPicture('T', 2, 3), ".######.\n.######.\n.#.##.#.\n");
  // Blank characters, the full block, and the line-drawing pieces reaching
  // both edges of the cell.
  EXPECT_EQ(kVgaGlyphs[0x00], (std::array<uint8_t, 16>{}));
  EXPECT_EQ(kVgaGlyphs[0xFF], (std::array<uint8_t, 16>{}));
  EXPECT_EQ(kVgaGlyphs[0x20], (std::array<uint8_t, 16>{}));
  std::array<uint8_t, 16> full{};
  full.fill(0xFF);
  EXPECT_EQ(kVgaGlyphs[0xDB], full);
  EXPECT_EQ(kVgaGlyphs[0xC4][7], 0xFF);
  EXPECT_EQ(GlyphPicture(0xB0, 0, 4), "...#...#\n.#...#..\n...#...#\n.#...#..\n");
}

TEST(TextRender, SizeIsNineOrEightPixelsACellAndSixteenALine) {
  const Cell blank = kBlankCell;
  const std::vector<Cell> line(80, blank);
  const std::array<const Cell*, 3> lines{line.data(), line.data(), nullptr};
  const CellLines picture{lines, 80};
  const IndexedImage nine = RenderText(picture, {GlyphWidth::Nine, BitSeven::Blink});
  EXPECT_EQ(nine.width, 720);
  EXPECT_EQ(nine.height, 48);
  EXPECT_EQ(nine.rows.size(), (1u + 360u) * 48u);  // a filter type byte and two pixels a byte
  const IndexedImage eight = RenderText(picture, {GlyphWidth::Eight, BitSeven::Blink});
  EXPECT_EQ(eight.width, 640);
  EXPECT_EQ(eight.height, 48);
}

// The colour index at pixel (x, y) of a one-cell picture of `cell`.
IndexedImage RenderCell(Cell cell, TextRenderOptions options) {
  const OneLine line({cell});
  return RenderText(line.View(), options);
}

TEST(TextRender, GlyphPixelsTakeTheForegroundAndTheRestTheBackground) {
  // 'A' in yellow on blue: row 2 is ...#.... in the font.
  const IndexedImage image = RenderCell({'A', 0x1E}, {GlyphWidth::Eight, BitSeven::Blink});
  ASSERT_EQ(image.width, 8);
  std::vector<uint8_t> row2;
  for (int x = 0; x < 8; ++x) row2.push_back(image.Pixel(x, 2));
  EXPECT_EQ(row2, (std::vector<uint8_t>{1, 1, 1, 14, 1, 1, 1, 1}));
  EXPECT_EQ(image.Pixel(0, 0), 1);  // row 0 is empty: all background
}

TEST(TextRender, NinthColumnRepeatsTheEighthOnlyForTheLineDrawingCharacters) {
  struct Case {
    uint8_t character;
    int row;
    uint8_t ninth;  // 15 foreground, 4 background
  };
  const Case cases[] = {
      {0xC4, 7, 15},  // ─ joins the next cell
      {0xDB, 0, 15},  // █ is in the range too
      {0xDF, 0, 15},  // ▀, the end of the range
      {0xC0, 7, 15},  // └, the start of the range
      {0xB2, 0, 4},   // ▓ has its eighth column set, but lies before the range
      {0xB0, 0, 4},   // so has ░
      {0xC4, 0, 4},   // ─'s empty rows stay background
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "character " << std::hex << int(c.character) << " row " << std::dec << c.row);
    const IndexedImage image = RenderCell({c.character, 0x4F}, {GlyphWidth::Nine, BitSeven::Blink});
    ASSERT_EQ(image.width, 9);
    const uint8_t eighth = image.Pixel(7, c.row);
    EXPECT_EQ(image.Pixel(8, c.row), c.ninth) << "eighth column: " << int(eighth);
  }
}

TEST(TextRender, BitSevenBlinksInItsVisiblePhaseOrBrightensTheBackground) {
  // Attribute 9Eh: bit 7, blue background, yellow foreground. A full block
  // shows the foreground, a space the background.
  const Cell block{0xDB, 0x9E}, space{' ', 0x9E};
  EXPECT_EQ(RenderCell(block, {GlyphWidth::Eight, BitSeven::Blink}).Pixel(0, 0), 14);
  EXPECT_EQ(RenderCell(space, {GlyphWidth::Eight, BitSeven::Blink}).Pixel(0, 0), 1);
  EXPECT_EQ(RenderCell(block, {GlyphWidth::Eight, BitSeven::BrightBackground}).Pixel(0, 0), 14);
  EXPECT_EQ(RenderCell(space, {GlyphWidth::Eight, BitSeven::BrightBackground}).Pixel(0, 0), 9);
}

TEST(TextRender, LinesAndCellsLandInTheirPlace) {
  // Two lines of two cells: a full block of a different colour in each.
  const std::vector<Cell> first{{0xDB, 0x01}, {0xDB, 0x02}};
  const std::vector<Cell> second{{0xDB, 0x03}, {0xDB, 0x04}};
  const std::array<const Cell*, 2> lines{first.data(), second.data()};
  const IndexedImage image = RenderText({lines, 2}, {GlyphWidth::Nine, BitSeven::Blink});
  ASSERT_EQ(image.width, 18);
  ASSERT_EQ(image.height, 32);
  auto at = [&](int x, int y) { return image.Pixel(x, y); };
  EXPECT_EQ(at(0, 0), 1);
  EXPECT_EQ(at(17, 15), 2);
  EXPECT_EQ(at(0, 16), 3);
  EXPECT_EQ(at(17, 31), 4);
}

// The index the VGA shows at pixel (x, y) of a line of `cells`, straight from
// the glyph's bits: one pixel at a time, as the packed rows must hold it.
uint8_t GlyphPixel(const std::vector<Cell>& cells, int x, int y, TextRenderOptions options) {
  const int cellWidth = static_cast<int>(options.glyphWidth);
  const Cell cell = cells[static_cast<size_t>(x / cellWidth)];
  const uint8_t bits = kVgaGlyphs[cell.character][static_cast<size_t>(y)];
  const int column = x % cellWidth;
  const bool lineDrawing = cell.character >= 0xC0 && cell.character <= 0xDF;
  const bool set = column < 8 ? (bits >> (7 - column) & 1) != 0 : lineDrawing && (bits & 1) != 0;
  const int backgroundMask = options.bitSeven == BitSeven::BrightBackground ? 0x0F : 0x07;
  return static_cast<uint8_t>(set ? cell.attribute & 0x0F : cell.attribute >> 4 & backgroundMask);
}

TEST(TextRender, PackedRowsHoldEveryCharacterInEveryColourPixelForPixel) {
  // Every character, each in other colours, the blink bit on half of them;
  // an even and an odd number of cells (nine-pixel cells pair up into nine
  // bytes, a last odd one ends half way through a byte); a missing line.
  std::vector<Cell> cells;
  for (int character = 0; character < 256; ++character) {
    cells.push_back({static_cast<uint8_t>(character), static_cast<uint8_t>(character * 73 + 11)});
  }
  for (const int width : {256, 255, 1}) {
    for (const TextRenderOptions options : {TextRenderOptions{GlyphWidth::Nine, BitSeven::Blink},
                                            TextRenderOptions{GlyphWidth::Nine, BitSeven::BrightBackground},
                                            TextRenderOptions{GlyphWidth::Eight, BitSeven::Blink},
                                            TextRenderOptions{GlyphWidth::Eight, BitSeven::BrightBackground}}) {
      SCOPED_TRACE(::testing::Message() << width << " cells of " << int(options.glyphWidth) << " pixels, bit 7 "
                                        << (options.bitSeven == BitSeven::Blink ? "blinks" : "brightens"));
      const std::array<const Cell*, 2> lines{cells.data(), nullptr};
      const IndexedImage image = RenderText({lines, width}, options);
      ASSERT_EQ(image.width, width * static_cast<int>(options.glyphWidth));
      ASSERT_EQ(image.rows.size(), image.RowBytes() * 32);
      const std::vector<Cell> blank(256, kBlankCell);
      int wrong = 0;
      for (int y = 0; y < 32 && wrong < 5; ++y) {
        ASSERT_EQ(image.rows[static_cast<size_t>(y) * image.RowBytes()], 0) << "filter type of row " << y;
        if (image.width % 2 != 0) {
          EXPECT_EQ(image.rows[static_cast<size_t>(y + 1) * image.RowBytes() - 1] & 0x0F, 0) << "padding of row " << y;
        }
        for (int x = 0; x < image.width && wrong < 5; ++x) {
          const uint8_t want = GlyphPixel(y < 16 ? cells : blank, x, y % 16, options);
          if (image.Pixel(x, y) != want) {
            ++wrong;
            ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(image.Pixel(x, y)) << ", not " << int(want);
          }
        }
      }
    }
  }
}

Rgb ThumbnailPixel(const RgbImage& image, int x, int y) {
  const size_t at = 3 * static_cast<size_t>(y * image.width + x);
  return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
}

TEST(Thumbnail, EachCellIsOnePixelAcrossAndTwoDownAsTheViewerDrawsIt) {
  struct Case {
    Cell cell;
    Rgb upper;
    Rgb lower;
  };
  const Rgb white = kVgaColours[15], black = kVgaColours[0], blue = kVgaColours[1], red = kVgaColours[4];
  const Case cases[] = {
      {{'A', 0x14}, red, blue},                    // any other character: foreground over background
      {{' ', 0x14}, blue, blue},                   // a space: the background
      {{0x00, 0x14}, black, black},                // character 0 draws black, whatever its colours
      {{0xDB, 0x14}, red, red},                    // the full block: the foreground
      {{0xDC, 0x14}, blue, red},                   // the lower half block: background over foreground
      {{0xC4, 0x14}, blue, red},                   // ─ sits low
      {{0xB0, 0x0F}, {60, 60, 60}, {60, 60, 60}},  // ░ white on black: a quarter of level 63 is 15
      {{0xB1, 0x0F}, {125, 125, 125}, {125, 125, 125}},  // ▒: level 31
      {{0xB2, 0x0F}, {190, 190, 190}, {190, 190, 190}},  // ▓: level 47
      {{' ', 0xF0}, white, white},                 // the blink bit shows as a bright background
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cell);
    const OneLine line({c.cell});
    const RgbImage image = RenderThumbnail(line.View());
    ASSERT_EQ(image.width, 1);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(ThumbnailPixel(image, 0, 0), c.upper);
    EXPECT_EQ(ThumbnailPixel(image, 0, 1), c.lower);
  }
}

// A font whose glyph 'A' is a diagonal, one pixel a row (a second half's
// 'A' a full block), every other glyph empty.
std::vector<uint8_t> DiagonalFont(int height, int characters) {
  std::vector<uint8_t> rows(static_cast<size_t>(height * characters), 0);
  for (int row = 0; row < height; ++row) {
    rows[static_cast<size_t>('A' * height + row)] = static_cast<uint8_t>(0x80 >> (row % 8));
    if (characters == 512) rows[static_cast<size_t>((256 + 'A') * height + row)] = 0xFF;
  }
  return rows;
}

// A picture's own font sets the line's height and its glyphs, its palette the
// colours the PNG file shows; with 512 glyphs foreground bit 3 picks the
// second half, and the foreground stays all four bits.
TEST(TextRender, APicturesOwnFontAndPaletteAreWhatTheFileShows) {
  std::array<Rgb, 16> colours = kVgaColours;
  colours[1] = {1, 2, 3};
  colours[6] = {7, 8, 9};
  colours[14] = {200, 100, 50};
  struct Case {
    int height;
    int characters;
    Cell cell;
    GlyphWidth width;
    Rgb ink;
    bool diagonal;  // the diagonal, else a full block
  };
  const Case cases[] = {
      {8, 256, {'A', 0x1E}, GlyphWidth::Eight, colours[14], true},
      {14, 256, {'A', 0x1E}, GlyphWidth::Eight, colours[14], true},
      {14, 256, {'A', 0x1E}, GlyphWidth::Nine, colours[14], true},
      {16, 512, {'A', 0x1E}, GlyphWidth::Eight, colours[14], false},
      {16, 512, {'A', 0x16}, GlyphWidth::Eight, colours[6], true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.height << " rows, " << c.characters << " glyphs, " << c.cell);
    const std::vector<uint8_t> rows = DiagonalFont(c.height, c.characters);
    const GlyphFont font{c.height, c.characters, rows};
    TextRenderOptions options;
    options.glyphWidth = c.width;
    options.font = &font;
    options.colours = colours;
    const OneLine line({c.cell, Cell{' ', 0x10}});
    const testing::RgbPicture picture = testing::DecodePngColours(EncodePng(RenderText(line.View(), options)));
    const int cellWidth = static_cast<int>(c.width);
    ASSERT_EQ(picture.width, 2 * cellWidth);
    ASSERT_EQ(picture.height, c.height);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < 2 * cellWidth; ++x) {
        const bool inked = x < 8 && (!c.diagonal || x == y % 8);
        const Rgb expected = inked ? c.ink : colours[1];
        const uint8_t* pixel = &picture.rgb[static_cast<size_t>(3 * (y * picture.width + x))];
        if (Rgb{pixel[0], pixel[1], pixel[2]} != expected && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << ", " << y;
      }
    }
  }
}

// A font without the rows it says it has is not drawn from: the VGA's is.
TEST(TextRender, AFontShortOfItsGlyphsGivesWayToTheVgas) {
  const std::vector<uint8_t> rows(8 * 255, 0xFF);
  const GlyphFont font{8, 256, rows};
  TextRenderOptions options;
  options.font = &font;
  const IndexedImage image = RenderCell({'A', 0x1E}, options);
  EXPECT_EQ(image.height, 16);
}

}  // namespace
}  // namespace vx
