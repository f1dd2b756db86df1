#include "render/png_encoder.h"

#include <png.h>

#include <array>
#include <cstring>
#include <memory>

#include "platform/vga_palette.h"

namespace vx {

namespace {

std::vector<uint8_t> Encode(png_image& image, const std::vector<uint8_t>& pixels, size_t bytesPerPixel,
                            const void* colourMap) {
  if (image.width == 0 || image.height == 0 ||
      pixels.size() < static_cast<size_t>(image.width) * image.height * bytesPerPixel) {
    return {};
  }
  // Room for the largest file the picture can make. Left uninitialised, the
  // part the compressed picture does not reach costs nothing.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  const std::unique_ptr<uint8_t[]> room(new uint8_t[size]);
  if (png_image_write_to_memory(&image, room.get(), &size, 0, pixels.data(), 0, colourMap) == 0) {
    png_image_free(&image);
    return {};
  }
  return std::vector<uint8_t>(room.get(), room.get() + size);
}

png_image BlankImage(int width, int height, png_uint_32 format) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width > 0 ? static_cast<png_uint_32>(width) : 0;
  image.height = height > 0 ? static_cast<png_uint_32>(height) : 0;
  image.format = format;
  return image;
}

}  // namespace

std::vector<uint8_t> EncodePng(const IndexedImage& indexed) {
  static constexpr std::array<uint8_t, 3 * 16> kColourMap = [] {
    std::array<uint8_t, 3 * 16> map{};
    for (size_t colour = 0; colour < 16; ++colour) {
      map[3 * colour] = kVgaColours[colour].red;
      map[3 * colour + 1] = kVgaColours[colour].green;
      map[3 * colour + 2] = kVgaColours[colour].blue;
    }
    return map;
  }();
  png_image image = BlankImage(indexed.width, indexed.height, PNG_FORMAT_RGB_COLORMAP);
  // Sixteen entries: the file keeps four bits a pixel.
  image.colormap_entries = 16;
  return Encode(image, indexed.pixels, 1, kColourMap.data());
}

std::vector<uint8_t> EncodePng(const RgbImage& rgb) {
  png_image image = BlankImage(rgb.width, rgb.height, PNG_FORMAT_RGB);
  return Encode(image, rgb.pixels, 3, nullptr);
}

}  // namespace vx
