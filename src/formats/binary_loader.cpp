#include "formats/binary_loader.h"

#include <algorithm>
#include <vector>

#include "formats/block_reader.h"
#include "formats/sauce_reading.h"

namespace vx {

namespace {

void CopyCells(std::span<const uint8_t> bytes, Cell* line) {
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) line[i / 2] = Cell{bytes[i], bytes[i + 1]};
  // Half a cell at the very end: its character, in the blank cell's attribute.
  if (bytes.size() % 2 == 1) line[bytes.size() / 2].character = bytes.back();
}

}  // namespace

// A writer that ends the file with the end-of-file mark puts it after the last
// whole cell, so the mark is the one byte left over; a 26 in a whole cell is a
// character or the attribute 1Ah (bright green on blue).
uint64_t BinaryCellsEnd(ByteSource& source) {
  uint64_t end = LocateSauce(source).dataEnd;
  if (end % 2 == 1) {
    uint8_t last = 0;
    if (source.ReadAt(end - 1, std::span<uint8_t>(&last, 1)) == 1 && last == BlockReader::kEndOfFileMark) --end;
  }
  return end;
}

LoadEnding ReadBinary(ByteSource& source, PageView page, LoadMonitor& monitor) {
  const SauceLayout layout = LocateSauce(source);
  const int width = std::max(layout.present ? SauceWidth(layout.record) : 0, page.Width());
  const uint64_t rowBytes = 2 * static_cast<uint64_t>(width);
  const uint64_t shownBytes = 2 * static_cast<uint64_t>(page.Width());
  const uint64_t pageBytes = rowBytes * static_cast<uint64_t>(page.LastLine() + 1);
  const uint64_t cellsEnd = BinaryCellsEnd(source);
  const uint64_t end = std::min(cellsEnd, pageBytes);
  std::vector<uint8_t> row(rowBytes);
  bool pastEdge = false;

  uint64_t offset = 0;
  for (int line = 0; line <= page.LastLine(); ++line) {
    const uint64_t wanted = std::min(rowBytes, end - offset);
    const int64_t count = wanted == 0 ? 0 : source.ReadAt(offset, std::span<uint8_t>(row.data(), wanted));
    if (count < 0) {
      // A failed first read leaves the page as it was.
      return line == 0 ? LoadEnding::NotStarted : LoadEnding::ReadError;
    }
    if (line == 0) page.Clear();
    if (count == 0) break;
    const uint64_t shown = std::min(static_cast<uint64_t>(count), shownBytes);
    CopyCells(std::span<const uint8_t>(row.data(), static_cast<size_t>(shown)), page.WritableLine(line));
    if (static_cast<uint64_t>(count) > shownBytes && !pastEdge) {
      pastEdge = true;
      monitor.PictureWiderThanPage();
    }
    offset += static_cast<uint64_t>(count);
    if (static_cast<uint64_t>(count) < rowBytes) break;
  }
  return cellsEnd > pageBytes ? LoadEnding::Cut : LoadEnding::Complete;
}

LoadResult LoadBinary(ByteSource& source, PageView page) {
  // The rows that fit the page are the picture: one taller than the page is
  // loaded all the same.
  LoadMonitor nothingWatching;
  const LoadEnding ending = ReadBinary(source, page, nothingWatching);
  return ending == LoadEnding::Complete || ending == LoadEnding::Cut ? LoadResult::Loaded : LoadResult::NotLoaded;
}

LoadResult LoadBinary(std::span<const uint8_t> bytes, PageView page) {
  MemorySource source(bytes);
  return LoadBinary(source, page);
}

}  // namespace vx
