#pragma once

#include <span>

#include "formats/byte_source.h"
#include "formats/page_view.h"
#include "formats/load_monitor.h"
#include "formats/load_result.h"

namespace vx {

// Interprets PCBoard text into the page, which is cleared first (unless the first
// read fails): "@X" with a background and a foreground hex digit sets the colour,
// any other text between two "@" is dropped, line breaks and the wrap are those of
// the ANSI loader. Ends as the ANSI loader does.
LoadResult LoadPcBoard(ByteSource& source, PageView page, LoadMonitor& monitor);
LoadResult LoadPcBoard(std::span<const uint8_t> bytes, PageView page, LoadMonitor& monitor);
// LoadPcBoard, telling how the reading ended; `Complete` is LoadPcBoard's `Loaded`.
LoadEnding ReadPcBoard(ByteSource& source, PageView page, LoadMonitor& monitor);

}  // namespace vx
