#pragma once

#include <vector>

#include "platform/cell.h"

namespace vx {

struct Editor;

// The working page's line pointers, for a view over the current page.
std::vector<const Cell*> WorkingPageLines(Editor& editor);

}  // namespace vx
