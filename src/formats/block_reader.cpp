/*
 * Hands out the data block by block and remembers why they ended. Start() loads the first block;
 * later ones come through NextBlock() when the current one is used up. Every way of ending leaves
 * position and limit at 0, which is what AtEnd() tests.
 */
#include "formats/block_reader.h"

#include <algorithm>
#include <cstring>

namespace vx {

bool BlockReader::Start() {
  ReadBlock();
  return endReason_ != EndReason::ReadError;
}

bool BlockReader::ReadBlock() {
  position_ = limit_ = 0;
  if (markSeen_ || nextOffset_ >= dataEnd_) {
    Finish(EndReason::EndOfData);
    return false;
  }
  const uint64_t wanted = std::min<uint64_t>(kBlockSize, dataEnd_ - nextOffset_);
  int64_t count = static_cast<int64_t>(wanted);
  if (const uint8_t* bytes = source_.Bytes()) {
    block_ = bytes + nextOffset_;
  } else {
    block_ = buffer_.data();
    count = source_.ReadAt(nextOffset_, std::span<uint8_t>(buffer_.data(), wanted));
  }
  if (count < 0) {
    Finish(EndReason::ReadError);
    return false;
  }
  if (count == 0) {  // the file became shorter since it was opened
    Finish(EndReason::EndOfData);
    return false;
  }
  nextOffset_ += static_cast<uint64_t>(count);
  limit_ = static_cast<uint32_t>(count);
  // A mark at index 5 leaves five bytes to read, and markSeen_ ends the data at the next call; at
  // index 0 they end now.
  if (const void* mark = std::memchr(block_, kEndOfFileMark, limit_)) {
    limit_ = static_cast<uint32_t>(static_cast<const uint8_t*>(mark) - block_);
    markSeen_ = true;
  }
  if (limit_ == 0) {
    Finish(EndReason::EndOfData);
    return false;
  }
  return true;
}

void BlockReader::NextBlock() {
  if (endReason_ != EndReason::None) {
    position_ = limit_ = 0;
    return;
  }
  // Asked only while more data remain, so a load already at its end counts as complete, not
  // stopped.
  if (!markSeen_ && nextOffset_ < dataEnd_ && monitor_.StopRequested()) {
    position_ = limit_ = 0;
    Finish(EndReason::Stopped);
    return;
  }
  ReadBlock();
}

void BlockReader::Finish(EndReason reason) {
  // The first reason stands.
  if (endReason_ == EndReason::None) endReason_ = reason;
}

}  // namespace vx
