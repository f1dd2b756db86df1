#include "render/png_encoder.h"

#include <png.h>
#include <zlib.h>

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

void AppendBytes(png_structp png, png_bytep bytes, png_size_t length) {
  auto* file = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  file->insert(file->end(), bytes, bytes + length);
}

constexpr std::array<png_color, 16> kVgaPalette = [] {
  std::array<png_color, 16> palette{};
  for (size_t colour = 0; colour < 16; ++colour) {
    palette[colour] = png_color{kVgaColours[colour].red, kVgaColours[colour].green, kVgaColours[colour].blue};
  }
  return palette;
}();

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
  if (indexed.width <= 0 || indexed.height <= 0 ||
      indexed.pixels.size() < static_cast<size_t>(indexed.width) * static_cast<size_t>(indexed.height)) {
    return {};
  }
  std::vector<uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
  // libpng reports a failure by jumping back here; nothing with a destructor
  // is made between here and the writing.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &file, AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(indexed.width), static_cast<png_uint_32>(indexed.height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, kVgaPalette.data(), static_cast<int>(kVgaPalette.size()));
  // A text picture is runs of a few colours: rows compress as they are, and
  // run-length matching finds nearly all a full search would, many times faster.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  // One byte a pixel in, two pixels a byte in the file.
  png_set_packing(png);
  for (int row = 0; row < indexed.height; ++row) {
    png_write_row(png, indexed.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(indexed.width));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

std::vector<uint8_t> EncodePng(const RgbImage& rgb) {
  png_image image = BlankImage(rgb.width, rgb.height, PNG_FORMAT_RGB);
  return Encode(image, rgb.pixels, 3, nullptr);
}

}  // namespace vx
