#pragma once

#include "core/editor.h"

namespace vx {

// Alt+T: the tab ruler, where the tab stops are set.
void TabSetup(Editor& editor);

}  // namespace vx
