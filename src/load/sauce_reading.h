#pragma once

#include <cstdint>

#include "load/byte_source.h"

namespace vx {

// Where a file's SAUCE record sits. The record is the last 128 bytes of a file
// longer than that, beginning "SAUCE" (the test ReadSauce applies when it takes
// the record over, so a record that is taken over is never drawn as picture).
// Its Comments byte (offset 104) counts the 64-byte lines of a comment block
// that, starting "COMNT", stands right before it.
struct SauceLayout {
  bool present = false;
  uint64_t recordStart = 0;
  // Where the picture data end: the comment block when it is really there,
  // else the record, else the end of the file.
  uint64_t dataEnd = 0;
};

inline constexpr int kSauceRecordSize = 128;

SauceLayout LocateSauce(ByteSource& source);

}  // namespace vx
