#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "formats/byte_source.h"
#include "formats/load_monitor.h"
#include "formats/load_result.h"

namespace vx {

// The text loaders' input: the file read block by block through one fixed
// buffer. The data end at the first byte 26 (the end-of-file mark, wherever it
// stands, also at the start of a block), at `dataEnd` (where a SAUCE record or
// its comment block begins) or at the end of the file, whichever comes first.
// Between blocks the monitor is asked whether to stop, so a long load answers
// Escape without a keyboard test per byte.
class BlockReader {
 public:
  static constexpr uint32_t kBlockSize = 4096;
  static constexpr uint8_t kEndOfFileMark = 26;

  // `dataEnd` beyond the source's size counts as its size.
  BlockReader(ByteSource& source, uint64_t dataEnd, LoadMonitor& monitor)
      : source_(source), dataEnd_(dataEnd < source.Size() ? dataEnd : source.Size()), monitor_(monitor) {}

  // Reads the first block. False when that read failed: the caller then leaves
  // the page as it was.
  bool Start();

  bool AtEnd() const { return position_ >= limit_; }
  // The byte at the read position; only while !AtEnd().
  uint8_t Current() const { return block_[position_]; }
  bool Is(uint8_t byte) const { return !AtEnd() && block_[position_] == byte; }
  // Moves to the next byte of the data, reading the next block when needed.
  void Advance() {
    if (++position_ >= limit_) NextBlock();
  }
  // The bytes from the read position to the end of the block, for loops that
  // take a run of bytes at once; only while !AtEnd().
  std::span<const uint8_t> Run() const { return {block_ + position_, limit_ - position_}; }
  // Moves on by `count` bytes of Run(), at most all of them.
  void Skip(uint32_t count) {
    position_ += count;
    if (position_ >= limit_) NextBlock();
  }

  // How the data ended, once AtEnd(): `Complete` when they were read to their
  // end, else `ReadError` or `Stopped`.
  LoadEnding Ending() const {
    return endReason_ == EndReason::ReadError ? LoadEnding::ReadError
           : endReason_ == EndReason::Stopped ? LoadEnding::Stopped
                                        : LoadEnding::Complete;
  }

 private:
  enum class EndReason : uint8_t { None, EndOfData, ReadError, Stopped };

  // Reads the block at `nextOffset_`; false when the data have ended.
  bool ReadBlock();
  void NextBlock();
  void Finish(EndReason reason);

  ByteSource& source_;
  uint64_t dataEnd_;
  LoadMonitor& monitor_;
  uint64_t nextOffset_ = 0;
  uint32_t position_ = 0;
  uint32_t limit_ = 0;
  bool markSeen_ = false;
  EndReason endReason_ = EndReason::None;
  const uint8_t* block_ = nullptr;  // the current block: in buffer_, or in the source's memory
  std::array<uint8_t, kBlockSize> buffer_{};
};

}  // namespace vx
