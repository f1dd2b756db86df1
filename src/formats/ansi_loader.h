#pragma once

#include <span>
#include <string>

#include "formats/byte_source.h"
#include "formats/page_view.h"
#include "formats/load_monitor.h"
#include "formats/load_result.h"

namespace vx {

// Interprets CP437 text with line breaks and ANSI control sequences into the
// page, which is cleared first (unless the first read fails). The data end at the
// first byte 26, at a SAUCE record or at the end of the file. `NotLoaded` when a
// character falls below the last line, on a read error or on a stop request; the
// page keeps what was written.
LoadResult LoadAnsi(ByteSource& source, PageView page, LoadMonitor& monitor);
LoadResult LoadAnsi(std::span<const uint8_t> bytes, PageView page, LoadMonitor& monitor);
// LoadAnsi, telling how the reading ended; `Complete` is LoadAnsi's `Loaded`.
LoadEnding ReadAnsi(ByteSource& source, PageView page, LoadMonitor& monitor);
// An ANSI file as a user hands it over: read as UTF-8 when it is UTF-8 text
// (IsUtf8Text), else as ReadAnsi reads it.
LoadEnding ReadAnsiFile(ByteSource& source, PageView page, LoadMonitor& monitor);

}  // namespace vx
