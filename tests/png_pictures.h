#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// PNG files read back as colours, and the first pixel where two pictures
// part: what the golden-picture tests compare.
namespace vx::testing {

// A picture as 8-bit red, green, blue triples, row by row.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// The pixels of the image libpng has begun to read (`begun` not 0) as RGB;
// width 0 when they cannot be read.
inline RgbPicture FinishReadingColours(png_image& image, int begun) {
  RgbPicture picture;
  if (begun == 0) return picture;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return picture;
  }
  picture = {static_cast<int>(image.width), static_cast<int>(image.height), std::move(rgb)};
  return picture;
}

// A PNG file's pixels as RGB; width 0 when it cannot be read.
inline RgbPicture ReadPngColours(const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  return FinishReadingColours(image, png_image_begin_read_from_file(&image, path.c_str()));
}

// A PNG file's bytes decoded to RGB; width 0 when they cannot be.
inline RgbPicture DecodePngColours(const std::vector<uint8_t>& png) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  return FinishReadingColours(image, png_image_begin_read_from_memory(&image, png.data(), png.size()));
}

// Empty when the pictures match pixel for pixel, else where they first differ.
inline std::string PictureDifference(const RgbPicture& expected, const RgbPicture& actual) {
  if (expected.width != actual.width || expected.height != actual.height) {
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " instead of " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  }
  for (size_t i = 0; i < expected.rgb.size(); i += 3) {
    if (std::memcmp(&expected.rgb[i], &actual.rgb[i], 3) != 0) {
      const size_t pixel = i / 3;
      return "pixel " + std::to_string(pixel % static_cast<size_t>(expected.width)) + "," +
             std::to_string(pixel / static_cast<size_t>(expected.width)) + " differs";
    }
  }
  return {};
}

}  // namespace vx::testing
