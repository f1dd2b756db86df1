#pragma once

#include "core/editor.h"

namespace vx {

// Runs the colour picker on the current colours.
void RunColourPicker(Editor& editor);

}  // namespace vx
