/*
 * Gives the viewer tests a page to draw and ways to read back the result. A TestPage owns its
 * cells; a test fills it with Put and hands its View to a VgaRenderer. PixelAt then reads one
 * palette index from the adapter's visible frame, while FrameColours converts a whole frame to RGB
 * for comparison with PNGs and thumbnails.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "png_pictures.h"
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
  // Nothing is range-checked: column must be below the width and line no greater than lastLine, as
  // no cells are allocated beyond them.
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

}  // namespace vx::testing
