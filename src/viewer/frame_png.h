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

struct NewFileResult {
  std::string path;  // the name written, when written
  int error = 0;     // 0, or the errno of the step that failed
};

// Writes `bytes` as a new file: `path` when no file has that name, else the
// first free of "name-1.png", "name-2.png", ... up to 999. An existing file is
// never replaced, and a failed write leaves no file behind.
NewFileResult WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace vx
