#pragma once

#include "core/editor.h"

namespace vx {

// ESC in Normal mode: the quick palette.
void QuickPalette(Editor& editor);

}  // namespace vx
