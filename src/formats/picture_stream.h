#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "formats/byte_source.h"
#include "formats/load_monitor.h"
#include "formats/load_result.h"
#include "formats/page_view.h"
#include "formats/sauce_reading.h"

// What the readers of the picture formats with headers (Artworx, iCE Draw,
// TundraDraw) share: their bytes read block by block, and their cells put on
// the page at a row and column of the picture.
namespace vx {

// Where a picture's own bytes end: before its SAUCE record (or the comment
// block before it) and before the end-of-file mark that stands right before
// the record. Without a record, the end of the file.
uint64_t PictureDataEnd(ByteSource& source, const SauceLayout& layout);

// Reads exactly buffer.size() bytes at `offset`; false when they are not all
// there or the read failed.
bool ReadExactly(ByteSource& source, uint64_t offset, std::span<uint8_t> buffer);

// Bytes `begin` to `end` of a source, one at a time or a few at once, read in
// blocks of one fixed buffer (or looked at in place when the source lies in
// memory). Between blocks the monitor is asked whether to stop. Unlike the text
// readers' input, a byte 26 is data like any other.
class ByteStream {
 public:
  static constexpr uint32_t kBlockSize = 16384;

  ByteStream(ByteSource& source, uint64_t begin, uint64_t end, LoadMonitor& monitor)
      : source_(source), next_(begin), end_(end < source.Size() ? end : source.Size()), monitor_(monitor) {}

  // Reads the first block; false when that read failed.
  bool Start();
  bool AtEnd() const { return position_ >= limit_; }
  // The next byte; only while !AtEnd().
  uint8_t Next() {
    const uint8_t byte = block_[position_];
    if (++position_ >= limit_) NextBlock();
    return byte;
  }
  // Takes up to `out.size()` bytes; returns how many there were (fewer only at
  // the end of the data).
  size_t Take(std::span<uint8_t> out);
  // How the data ended, once AtEnd(): read to their end, a failed read or a
  // request to stop.
  LoadEnding Ending() const { return ending_; }

 private:
  void NextBlock();
  bool ReadBlock();

  ByteSource& source_;
  uint64_t next_;
  uint64_t end_;
  LoadMonitor& monitor_;
  uint32_t position_ = 0;
  uint32_t limit_ = 0;
  const uint8_t* block_ = nullptr;
  LoadEnding ending_ = LoadEnding::Complete;
  std::array<uint8_t, kBlockSize> buffer_{};
};

// The page seen as the top-left part of a picture `width` columns wide: a cell
// past the page's right edge is dropped (the monitor hears of the first one),
// one below its last line ends the reading as cut.
class PicturePlacer {
 public:
  PicturePlacer(PageView page, LoadMonitor& monitor) : page_(page), monitor_(monitor) {}

  bool RowInsidePage(int64_t row) const { return row >= 0 && row <= page_.LastLine(); }
  // Writes the cell at (column, row), the row inside the page.
  void Put(int64_t row, int64_t column, Cell cell) {
    if (column >= 0 && column < page_.Width()) {
      page_.WritableLine(static_cast<int>(row))[column] = cell;
    } else {
      DroppedPastEdge();
    }
  }
  // Writes `count` copies of the cell from (column, row) rightwards, the row
  // inside the page.
  void Fill(int64_t row, int64_t column, uint64_t count, Cell cell);
  void DroppedPastEdge() {
    if (!droppedPastEdge_) monitor_.PictureWiderThanPage();
    droppedPastEdge_ = true;
  }

  PageView& Page() { return page_; }

 private:
  PageView page_;
  LoadMonitor& monitor_;
  bool droppedPastEdge_ = false;
};

}  // namespace vx
