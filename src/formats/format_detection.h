#pragma once

#include <string_view>

#include "formats/load_result.h"

namespace vx {

// The extension of a file name: what follows the last dot of its last
// component ("bin" for "/a/x.tar.bin" and for "/a/.bin"); empty when that
// component has no dot.
std::string_view FileExtension(std::string_view path);

// The loader a file is read with: the format chosen, or for `Auto` the
// extension (".BIN" binary, ".PCB" PCBoard, any other or none ANSI), compared
// without regard to case. Never returns `Auto`.
LoadFormat ChooseLoader(std::string_view path, LoadFormat choice);

}  // namespace vx
