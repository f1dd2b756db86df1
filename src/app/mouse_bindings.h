#pragma once

#include <span>

#include "core/editor.h"
#include "tools/mouse.h"

namespace vx {

// The mouse table, as data: what the buttons do in each edit mode, one row
// per mode.
std::span<const MouseBinding> MouseTable();

// The main loop's mouse step: the mouse's mechanics with the mouse table.
void MouseStep(Editor& editor, const InputEvent& event);

}  // namespace vx
