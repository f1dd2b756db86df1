#pragma once

#include <cstdint>
#include <span>

#include "formats/byte_source.h"
#include "formats/load_monitor.h"
#include "formats/load_result.h"
#include "formats/page_view.h"

namespace vx {

// An Artworx picture: a version byte (1), 64 colours of three 6-bit channels
// (of which entries 0-5, 20, 7 and 56-63 are the sixteen attribute colours,
// as a VGA's palette registers map them), an 8x16 font of 256 glyphs, then
// rows of 80 cells (character, attribute) to the end of the data. Its
// attribute bit 7 is a bright background.
inline constexpr uint64_t kArtworxHeaderSize = 1 + 192 + 4096;

// Reads the picture into the page (cleared first, unless the header cannot be
// read: a file shorter than its header leaves the page as it was and ends as
// `NotStarted`). The monitor hears of the palette, the font and iCE colours.
LoadEnding ReadArtworx(ByteSource& source, PageView page, LoadMonitor& monitor);

// The version byte, then 6-bit palette channels, in a file long enough for
// the header.
bool RecogniseArtworx(std::span<const uint8_t> head, uint64_t size);

}  // namespace vx
