#pragma once

#include "core/editor.h"

// Stand-in until the mirror tool lands.
namespace vx {

void PutCell(Editor& editor, int column, int line, Cell cell);

}  // namespace vx
