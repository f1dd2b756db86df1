#pragma once

#include <cstdint>
#include <vector>

#include "render/text_render.h"

namespace vx {

// The image as the bytes of a PNG file; empty when it cannot be encoded (no
// pixels, or too few for its size). A text picture is written with the 16 VGA
// colours as its palette, four bits a pixel.
std::vector<uint8_t> EncodePng(const IndexedImage& image);
std::vector<uint8_t> EncodePng(const RgbImage& image);

}  // namespace vx
