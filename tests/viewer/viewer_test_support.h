#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/page_memory.h"
#include "platform/video_adapter.h"
#include "viewer/vga_renderer.h"

namespace vx::testing {

// A page of `width` x (lastLine + 1) blank cells for a renderer to show.
class TestPage {
 public:
  TestPage(int width, int lastLine) : width_(width), lastLine_(lastLine) {
    for (int line = 0; line <= lastLine; ++line) {
      lines_.lines[line] = std::make_unique<Cell[]>(static_cast<size_t>(width));
      std::fill_n(lines_.lines[line].get(), width, kBlankCell);
    }
  }
  void Put(int column, int line, Cell cell) { lines_.lines[line][column] = cell; }
  ViewedPage View() const { return {lines_, width_, lastLine_}; }

 private:
  LineTable lines_;
  int width_;
  int lastLine_;
};

inline uint8_t PixelAt(const VideoAdapter& adapter, int x, int y) {
  const GraphicsFrame frame = adapter.VisibleFrame();
  return frame.pixels[static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)];
}

// A picture as 8-bit red, green, blue triples, row by row.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// The frame as the display shows it: each pixel through the DAC, levels times 255 / 63.
inline RgbPicture FrameColours(const GraphicsFrame& frame) {
  RgbPicture picture{frame.width, frame.height, {}};
  picture.rgb.reserve(frame.pixels.size() * 3);
  for (const uint8_t pixel : frame.pixels) {
    const DacColour colour = (*frame.palette)[pixel];
    picture.rgb.insert(picture.rgb.end(),
                       {DacLevelToByte(colour.red), DacLevelToByte(colour.green), DacLevelToByte(colour.blue)});
  }
  return picture;
}

// A PNG file's pixels as RGB; width 0 when it cannot be read.
inline RgbPicture ReadPngColours(const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  RgbPicture picture;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return picture;
  }
  picture = {static_cast<int>(image.width), static_cast<int>(image.height), std::move(rgb)};
  return picture;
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
