#pragma once

#include <string_view>

#include "formats/format_table.h"

namespace vx {

// The extension of a file name: what follows the last dot of its last
// component ("bin" for "/a/x.tar.bin" and for "/a/.bin"); empty when that
// component has no dot.
std::string_view FileExtension(std::string_view path);

// The format a file is read in: the one chosen, or with none chosen (the file
// selector's "Auto") the reader whose row names the file's extension, compared
// without regard to case, and for any other extension or none the reader that
// takes every other one (ANSI).
const formats::FileFormat& ChooseReader(std::string_view path, const formats::FileFormat* choice);

}  // namespace vx
