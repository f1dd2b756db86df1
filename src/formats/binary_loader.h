#pragma once

#include <span>

#include "formats/byte_source.h"
#include "formats/load_monitor.h"
#include "formats/page_view.h"
#include "formats/load_result.h"

namespace vx {

// Reads a raw dump of cells (character byte, then attribute byte; rows of the
// page's width, or of the picture's when its SAUCE record says it is wider,
// from row 0) into the page, which is cleared first (unless the
// first read fails). The cells end where the file's SAUCE record (or its comment
// block, or the end-of-file byte before them) begins, or at the end of the file;
// a lone byte 26 after the last whole cell is that end-of-file mark and is not
// drawn. Rows below the last line are ignored. `Loaded` whenever the file was
// read without a read error, also when it is shorter or longer than the page.
LoadResult LoadBinary(ByteSource& source, PageView page);
LoadResult LoadBinary(std::span<const uint8_t> bytes, PageView page);
// LoadBinary, telling how the reading ended: `Cut` when the file holds rows past
// the last line (LoadBinary's `Loaded` all the same), `ReadError` or
// `NotStarted` when a read failed.
// The monitor hears of a picture wider than the page (whose cells past the
// page's right edge are dropped).
LoadEnding ReadBinary(ByteSource& source, PageView page, LoadMonitor& monitor);

// Where the cells of a binary file end, as LoadBinary reads them: before its
// SAUCE record and before a lone end-of-file mark after the last whole cell.
uint64_t BinaryCellsEnd(ByteSource& source);

}  // namespace vx
