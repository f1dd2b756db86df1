#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "formats/byte_source.h"
#include "formats/format_table.h"

namespace vx {

// The extension of a file name: what follows the last dot of its last
// component ("bin" for "/a/x.tar.bin" and for "/a/.bin"); empty when that
// component has no dot.
std::string_view FileExtension(std::string_view path);

// What a file says of its format besides its name.
struct FileClues {
  std::span<const uint8_t> head;  // its first bytes, up to kHeadSize
  uint64_t size = 0;
  // The data and file types of its SAUCE record, when it has one.
  std::optional<std::pair<uint8_t, uint8_t>> sauceTypes;

  static constexpr size_t kHeadSize = 64;
};

// The format a file is read in: the one chosen, or with none chosen (the file
// selector's "Auto") the reader whose row names the file's extension, compared
// without regard to case, and for any other extension or none the reader that
// takes every other one (ANSI).
const formats::FileFormat& ChooseReader(std::string_view path, const formats::FileFormat* choice);
// With none chosen, the file's own word before its name's: the reader whose
// signature its first bytes carry, else the one its SAUCE record's data and
// file types name (the data type alone for binary text, whose file type is
// its width; the row its extension names when that one fits the types too),
// else the reader its extension names as above.
const formats::FileFormat& ChooseReader(std::string_view path, const formats::FileFormat* choice,
                                        const FileClues& clues);
// The same, reading the clues from the source; a read that fails gives none.
const formats::FileFormat& ChooseReader(std::string_view path, const formats::FileFormat* choice,
                                        ByteSource& source);

}  // namespace vx
