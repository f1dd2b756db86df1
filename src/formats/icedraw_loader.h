#pragma once

#include <cstdint>
#include <span>

#include "formats/byte_source.h"
#include "formats/load_monitor.h"
#include "formats/load_result.h"
#include "formats/page_view.h"

namespace vx {

// An iCE Draw picture, versions 1.3 and 1.4: a 12-byte header (04h, "1.4" or
// "1.3", then the picture's corners x1, y1, x2, y2 as 16-bit little-endian
// numbers: it is x2 - x1 + 1 columns wide), its cells (character, attribute)
// row after row, where the pair 01h 00h starts a run (a 16-bit little-endian
// count, then the pair repeated), then an 8x16 font of 256 glyphs and sixteen
// colours of three 6-bit channels at the end of the data. Its attribute bit 7
// is a bright background.
inline constexpr uint64_t kIceDrawHeaderSize = 12;
inline constexpr uint64_t kIceDrawTrailerSize = 4096 + 48;

// Reads the picture into the page (cleared first, unless the file cannot be
// one: too short for its header and trailer, or its right corner left of its
// left one, leaves the page as it was and ends as `NotStarted`). The monitor
// hears of the palette, the font and iCE colours.
LoadEnding ReadIceDraw(ByteSource& source, PageView page, LoadMonitor& monitor);

// 04h "1.4" or 04h "1.3".
bool RecogniseIceDraw(std::span<const uint8_t> head, uint64_t size);

}  // namespace vx
