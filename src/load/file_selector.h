#pragma once

#include <string>
#include <string_view>

#include "formats/format_table.h"

namespace vx {

struct Editor;

// What the user chose: a path (empty when the dialog was left with Escape) and
// the format to read it in, as last set with F1 (none, shown as "Auto", lets the
// extension decide, unless changed).
struct FileChoice {
  std::string path;
  const formats::FileFormat* format = nullptr;
};

// Runs the file selector over the file selector's screen image, starting on
// `mask` (a wildcard pattern with an optional folder in front). Walking into a
// folder or a drive changes the process's current folder, and it stays there.
FileChoice SelectFile(Editor& editor, std::string_view mask);

}  // namespace vx
