#pragma once

#include "core/editor.h"

namespace vx {

// Lets the mouse act: the main loop's step when a mouse is present.
void MouseStep(Editor& editor);

}  // namespace vx
