#pragma once

#include "core/editor.h"

namespace vx {

// Lets the mouse act: the main loop's step on every pass when a mouse is
// present. `event` is what the pass's wait brought: a mouse change carries the
// pointer and buttons as they were when that change happened, so a click whose
// press and release arrive together is still seen pressed once.
void MouseStep(Editor& editor, const InputEvent& event);

// How long the main loop may wait for input before the mouse step has to run
// again: while the pointer rests on an edge the view can still scroll towards,
// the scrolling repeats on a timer (a resting pointer sends no reports);
// otherwise Keyboard::kWaitWithoutLimit.
int MouseRepeatWait(const Editor& editor);

}  // namespace vx
