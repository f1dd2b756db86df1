#pragma once

#include <cstdint>
#include <span>

#include "formats/byte_source.h"
#include "formats/load_monitor.h"
#include "formats/load_result.h"
#include "formats/page_view.h"

namespace vx {

// A TundraDraw picture: 18h "TUNDRA24", then a stream of bytes, each a
// character drawn at the cursor (which moves right and wraps at the end of
// the line) or one of four codes:
//   01h, row, column      (32-bit big-endian each) moves the cursor;
//   02h, character, colour           sets the foreground and draws;
//   04h, character, colour           sets the background and draws;
//   06h, character, colour, colour   sets both and draws;
// a colour is four bytes: one unused, then red, green and blue. Colours hold
// until the next code changes them. A line is as wide as the SAUCE record
// says, else as the page.
inline constexpr uint64_t kTundraHeaderSize = 9;

// Reads the picture into the page (cleared first, unless the header is not
// there: the page is left as it was and the load ends as `NotStarted`). Each
// colour becomes the nearest of the sixteen; the monitor hears how many
// distinct colours were not one of them exactly, and of iCE colours when a
// background is one of the bright eight.
LoadEnding ReadTundra(ByteSource& source, PageView page, LoadMonitor& monitor);

// 18h "TUNDRA24".
bool RecogniseTundra(std::span<const uint8_t> head, uint64_t size);

}  // namespace vx
