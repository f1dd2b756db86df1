/*
 * Feeds header-based picture readers their bytes and puts runs of cells on the page. ByteStream
 * keeps one block at a time and fetches the next as soon as the last byte is taken, so AtEnd() is
 * true only when the data is over, and Ending() then tells why.
 */
#include "formats/picture_stream.h"

#include <algorithm>
#include <cstring>

#include "formats/block_reader.h"

namespace vx {

uint64_t PictureDataEnd(ByteSource& source, const SauceLayout& layout) {
  uint64_t end = layout.dataEnd;
  if (layout.present && end > 0) {
    uint8_t last = 0;
    // Drops one mark at most: with dataEnd 500 and the mark at offset 499, the data ends at 499.
    if (source.ReadAt(end - 1, std::span<uint8_t>(&last, 1)) == 1 && last == BlockReader::kEndOfFileMark) --end;
  }
  return end;
}

bool ReadExactly(ByteSource& source, uint64_t offset, std::span<uint8_t> buffer) {
  size_t done = 0;
  while (done < buffer.size()) {
    // A read may return fewer bytes than asked, so it goes on from where the last one stopped.
    const int64_t count = source.ReadAt(offset + done, buffer.subspan(done));
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

bool ByteStream::Start() {
  // An empty range also makes ReadBlock return false, but is no failure.
  return ReadBlock() || ending_ != LoadEnding::ReadError;
}

bool ByteStream::ReadBlock() {
  // Emptying the block first makes AtEnd() true on every early return below.
  position_ = limit_ = 0;
  if (next_ >= end_) return false;
  const uint64_t wanted = std::min<uint64_t>(kBlockSize, end_ - next_);
  int64_t count = static_cast<int64_t>(wanted);
  if (const uint8_t* bytes = source_.Bytes()) {
    // Nothing is copied here, so the source's bytes must stay in place while the stream is read.
    block_ = bytes + next_;
  } else {
    block_ = buffer_.data();
    count = source_.ReadAt(next_, std::span<uint8_t>(buffer_.data(), static_cast<size_t>(wanted)));
  }
  if (count < 0) {
    ending_ = LoadEnding::ReadError;
    return false;
  }
  // None: the file became shorter since it was opened.
  if (count == 0) return false;
  next_ += static_cast<uint64_t>(count);
  limit_ = static_cast<uint32_t>(count);
  return true;
}

void ByteStream::NextBlock() {
  position_ = limit_ = 0;
  if (ending_ != LoadEnding::Complete || next_ >= end_) return;
  if (monitor_.StopRequested()) {
    ending_ = LoadEnding::Stopped;
    return;
  }
  ReadBlock();
}

size_t ByteStream::Take(std::span<uint8_t> out) {
  size_t done = 0;
  while (done < out.size() && !AtEnd()) {
    const size_t count = std::min<size_t>(out.size() - done, limit_ - position_);
    std::memcpy(out.data() + done, block_ + position_, count);
    done += count;
    position_ += static_cast<uint32_t>(count);
    if (position_ >= limit_) NextBlock();
  }
  return done;
}

void PicturePlacer::Fill(int64_t row, int64_t column, uint64_t count, Cell cell) {
  if (count == 0) return;
  const int64_t width = page_.Width();
  if (column < width) {
    // On an 80-column page, 5 cells from column 78 write 2 and report the rest as dropped.
    const int64_t shown = std::min<int64_t>(static_cast<int64_t>(count), width - column);
    std::fill_n(page_.WritableLine(static_cast<int>(row)) + column, shown, cell);
    if (static_cast<uint64_t>(shown) < count) DroppedPastEdge();
  } else {
    DroppedPastEdge();
  }
}

}  // namespace vx
