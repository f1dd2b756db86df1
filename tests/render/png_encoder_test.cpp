#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/picture.h"
#include "png_pictures.h"
#include "platform/vga_palette.h"
#include "render/png_encoder.h"

namespace vx {
namespace {

// The PNG read back as RGB pixels; empty when libpng refuses it.
RgbImage DecodePng(const std::vector<uint8_t>& png) {
  testing::RgbPicture picture = testing::DecodePngColours(png);
  if (picture.width == 0) return {};
  return {picture.width, picture.height, std::move(picture.rgb)};
}

// Where the decoded picture first shows another colour than the indexed
// one's; empty when every pixel matches.
std::string FirstWrongPixel(const IndexedImage& indexed, const RgbImage& decoded) {
  if (decoded.width != indexed.width || decoded.height != indexed.height) {
    return "size " + std::to_string(decoded.width) + "x" + std::to_string(decoded.height);
  }
  for (int y = 0; y < indexed.height; ++y) {
    for (int x = 0; x < indexed.width; ++x) {
      const size_t at = 3 * (static_cast<size_t>(y) * static_cast<size_t>(indexed.width) + static_cast<size_t>(x));
      const Rgb want = kVgaColours[indexed.Pixel(x, y)];
      if (Rgb{decoded.pixels[at], decoded.pixels[at + 1], decoded.pixels[at + 2]} != want) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return {};
}

TEST(PngEncoder, TextPictureIsAFourBitPaletteOfTheVgaColours) {
  // An odd width: the last byte of each row holds one pixel.
  IndexedImage indexed{15, 3, {}};
  for (int y = 0; y < 3; ++y) {
    indexed.rows.push_back(0);
    for (int x = 0; x < 15; x += 2) indexed.rows.push_back(static_cast<uint8_t>((x + y) % 16 << 4 | (x + y + 1) % 16));
    indexed.rows.back() &= 0xF0;
  }
  const std::vector<uint8_t> png = EncodePng(indexed);
  ASSERT_GT(png.size(), 33u);
  // IHDR: bit depth 4, colour type 3 (palette).
  EXPECT_EQ(png[24], 4);
  EXPECT_EQ(png[25], 3);
  EXPECT_EQ(FirstWrongPixel(indexed, DecodePng(png)), "");
}

// A picture file's used lines drawn as the render command draws them, 9 x 16
// cells, bit 7 as the file says.
IndexedImage RenderFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const formats::LoadedPicture picture = formats::ReadPicture(bytes, formats::kAnsiFormat);
  std::vector<const Cell*> lines;
  for (int line = 0; line < picture.UsedLines(); ++line) lines.push_back(picture.cells.Line(line));
  return RenderText({lines, picture.cells.Width()},
                    {GlyphWidth::Nine, picture.iceColours ? BitSeven::BrightBackground : BitSeven::Blink});
}

std::filesystem::path SourceDirectory() {
  const char* source = std::getenv("VX_SOURCE_DIR");
  return source != nullptr ? source : ".";
}

std::filesystem::path CorpusFolder() { return SourceDirectory() / ".." / "shared" / "corpus"; }

TEST(PngEncoder, TextPicturesAreAboutAnsilovesSizeAndReadBackPixelForPixel) {
  // Against the bytes of `ansilove -b 9` (4.1.6, zlib's default level) for
  // the same files, at most a fifth more. Nine-pixel cells at four bits a
  // pixel repeat a row back or two cells along, which matching runs of one
  // byte never finds: those files came out 1.23 to 9.4 times ansilove's.
  struct Case {
    const char* path;  // a fixture's name, or a corpus path
    bool fromCorpus;
    size_t ansiloveBytes;
  };
  const Case cases[] = {
      {"colours-moves-wrap.ans", false, 733},
      {"ansilove/examples/burps/bs-alove.ans", true, 8690},
      {"ansilove/examples/cl!-al07.ans", true, 2774},
      {"ansilove.js/blocktronics-infinite-scroller/packs/BLOCKTRONICS_16COLORS/mi-bf3.ans", true, 13929},
      {"ansilove.js/blocktronics-infinite-scroller/packs/blocktronics_AWAKEN/bym-jul7.ans", true, 32217},
      {"retrotxtgo/sample/ansi/retrotxt.ans", true, 6940},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::filesystem::path path =
        c.fromCorpus ? CorpusFolder() / c.path : SourceDirectory() / "tests" / "formats" / "fixtures" / c.path;
    if (c.fromCorpus && !std::filesystem::exists(path)) {
      std::printf("skipped %s: no corpus at %s\n", c.path, CorpusFolder().c_str());
      continue;
    }
    const IndexedImage image = RenderFile(path);
    const std::vector<uint8_t> png = EncodePng(image);
    EXPECT_LE(png.size(), c.ansiloveBytes * 6 / 5) << "ansilove: " << c.ansiloveBytes;
    EXPECT_EQ(FirstWrongPixel(image, DecodePng(png)), "");
  }
}

TEST(PngEncoder, PalettePictureComesBackAsItsPaletteColours) {
  const std::vector<Rgb> palette{{1, 2, 3}, {250, 251, 252}, {0, 128, 255}};
  const std::vector<uint8_t> pixels{0, 1, 2, 2, 1, 0};
  const std::vector<uint8_t> png = EncodePng(PaletteImage{3, 2, pixels, palette});
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png[24], 8);  // IHDR: bit depth 8, colour type 3 (palette)
  EXPECT_EQ(png[25], 3);
  EXPECT_EQ(DecodePng(png).pixels,
            (std::vector<uint8_t>{1, 2, 3, 250, 251, 252, 0, 128, 255, 0, 128, 255, 250, 251, 252, 1, 2, 3}));
  EXPECT_TRUE(EncodePng(PaletteImage{3, 2, pixels, {}}).empty());
  EXPECT_TRUE(EncodePng(PaletteImage{3, 2, pixels, std::vector<Rgb>(257)}).empty());
  EXPECT_TRUE(EncodePng(PaletteImage{3, 3, pixels, palette}).empty());
}

TEST(PngEncoder, RgbPictureComesBackAsItWas) {
  const RgbImage rgb{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 250, 251, 252}};
  EXPECT_EQ(DecodePng(EncodePng(rgb)).pixels, rgb.pixels);
}

TEST(PngEncoder, NoPixelsOrTooFewMakeNoFile) {
  EXPECT_TRUE(EncodePng(IndexedImage{}).empty());
  EXPECT_TRUE(EncodePng(IndexedImage{4, 4, std::vector<uint8_t>(11)}).empty());  // rows of 3 bytes
  EXPECT_FALSE(EncodePng(IndexedImage{4, 4, std::vector<uint8_t>(12)}).empty());
  // A row whose first byte is not the 0 of no filter.
  std::vector<uint8_t> rows(12);
  rows[3] = 1;
  EXPECT_TRUE(EncodePng(IndexedImage{4, 4, rows}).empty());
  EXPECT_TRUE(EncodePng(RgbImage{2, 2, std::vector<uint8_t>(11)}).empty());
}

}  // namespace
}  // namespace vx
