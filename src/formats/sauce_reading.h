#pragma once

#include <cstdint>
#include <vector>

#include "formats/byte_source.h"
#include "formats/sauce_record.h"

namespace vx {

// Where a file's SAUCE record sits, and the record itself. The record is the
// last 128 bytes of a file longer than that, beginning "SAUCE00", with a date
// of digits or blanks and a data type that exists (or none); the same test
// decides which record a loaded page takes over, so a record that is taken over
// is never drawn as picture. Its Comments byte counts the 64-byte lines of a
// comment block that, starting "COMNT", stands right before it.
struct SauceLayout {
  bool present = false;
  uint64_t recordStart = 0;
  // Where the picture data end: the comment block when it is really there,
  // else the record, else the end of the file.
  uint64_t dataEnd = 0;
  // The lines of the comment block when it is really there (it begins at
  // dataEnd), else 0: a count without its block counts nothing.
  uint8_t commentLines = 0;
  // The record's bytes when it is present, else all zeros.
  SauceRecord record;
};

SauceLayout LocateSauce(ByteSource& source);

// The comment lines of the block LocateSauce found, 64 bytes each, without the
// block's "COMNT" mark; empty when there is none or it cannot be read.
std::vector<uint8_t> ReadSauceComments(ByteSource& source, const SauceLayout& layout);

// Bit 0 of the flags of a character or binary-text record: the picture's
// attribute bit 7 is a bright background.
bool SauceSaysIce(const SauceRecord& record);

// The width in columns a character or binary-text record gives its picture;
// 0 when it gives none. Binary text counts its width in pairs of columns: in
// the file type as most writers put it, in TInfo1 as this program's saves do.
int SauceWidth(const SauceRecord& record);

}  // namespace vx
