#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video_adapter.h"

namespace vx {

// The frame as a PNG file's bytes: a colour-mapped picture of the frame's
// size whose 256 palette entries are the DAC's registers, each level times
// 255 / 63. Empty when it cannot be encoded.
std::vector<uint8_t> EncodeFramePng(const GraphicsFrame& frame);

// Where a view of picture file `pictureName` goes: beside it, its name with
// ".png" for its extension; a page without a file name gives
// "vellumax-view.png" in the current folder.
std::string ViewPngPath(std::string_view pictureName);

}  // namespace vx
