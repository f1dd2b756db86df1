#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/vga_palette.h"
#include "render/png_encoder.h"

namespace vx {
namespace {

// The PNG read back as RGB pixels; empty when libpng refuses it.
RgbImage DecodePng(const std::vector<uint8_t>& png) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  RgbImage rgb{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  rgb.pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.pixels.data(), 0, nullptr) == 0) return {};
  return rgb;
}

TEST(PngEncoder, TextPictureIsAFourBitPaletteOfTheVgaColours) {
  IndexedImage indexed{16, 3, {}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 16; ++x) indexed.pixels.push_back(static_cast<uint8_t>((x + y) % 16));
  }
  const std::vector<uint8_t> png = EncodePng(indexed);
  ASSERT_GT(png.size(), 33u);
  // IHDR: bit depth 4, colour type 3 (palette).
  EXPECT_EQ(png[24], 4);
  EXPECT_EQ(png[25], 3);
  const RgbImage decoded = DecodePng(png);
  ASSERT_EQ(decoded.width, 16);
  ASSERT_EQ(decoded.height, 3);
  for (size_t i = 0; i < indexed.pixels.size(); ++i) {
    const Rgb want = kVgaColours[indexed.pixels[i]];
    EXPECT_EQ((Rgb{decoded.pixels[3 * i], decoded.pixels[3 * i + 1], decoded.pixels[3 * i + 2]}), want) << "pixel " << i;
  }
}

TEST(PngEncoder, RgbPictureComesBackAsItWas) {
  const RgbImage rgb{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 250, 251, 252}};
  EXPECT_EQ(DecodePng(EncodePng(rgb)).pixels, rgb.pixels);
}

TEST(PngEncoder, NoPixelsOrTooFewMakeNoFile) {
  EXPECT_TRUE(EncodePng(IndexedImage{}).empty());
  EXPECT_TRUE(EncodePng(IndexedImage{4, 4, std::vector<uint8_t>(15)}).empty());
  EXPECT_TRUE(EncodePng(RgbImage{2, 2, std::vector<uint8_t>(11)}).empty());
}

}  // namespace
}  // namespace vx
