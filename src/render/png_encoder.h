#pragma once

#include <cstdint>
#include <vector>

#include <span>

#include "platform/vga_palette.h"
#include "render/text_render.h"

namespace vx {

// A picture of one byte a pixel, each an index into its own palette of up to
// 256 colours, as the viewer's frame is.
struct PaletteImage {
  int width = 0;
  int height = 0;
  std::span<const uint8_t> pixels;
  std::span<const Rgb> palette;
};

// The image as the bytes of a PNG file; empty when it cannot be encoded (no
// pixels, too few for its size, or no palette or one of more than 256
// colours). A text picture is written with its 16 colours as its
// palette, four bits a pixel; a palette image at eight bits a pixel.
std::vector<uint8_t> EncodePng(const IndexedImage& image);
std::vector<uint8_t> EncodePng(const PaletteImage& image);
std::vector<uint8_t> EncodePng(const RgbImage& image);

}  // namespace vx
