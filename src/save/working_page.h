#pragma once

#include <vector>

#include "platform/cell.h"

namespace vx {

struct Editor;

// The working page's line pointers, lines 0 to lastLine, for a PageView over the
// current page.
std::vector<Cell*> WorkingPageLines(Editor& editor);

}  // namespace vx
