#pragma once

#include <cstdint>
#include <span>

#include "core/editor.h"

namespace vx {

// What the mouse does once a button's action has run.
enum class AfterPress : uint8_t {
  Nothing,
  WaitLeftRelease,  // the click is used up: the mouse waits for its release
  PointerToCursor,  // the action moved the cursor: the pointer goes with it
};
using MouseAction = AfterPress (*)(Editor& editor);

// What the buttons do in one edit mode (null: nothing). `left` runs on every
// pass while the left button is held; `right` when the right button is
// pressed (and `rightHeld` while it stays down); `dragReleased` on every pass while a block marked by dragging
// waits, the button up, for its menu key. The program's table is in app.
struct MouseBinding {
  EditMode mode;
  MouseAction left;
  MouseAction right;
  MouseAction dragReleased;
  // On every pass after the right button's press while it is held (null:
  // nothing): the right button's stroke.
  MouseAction rightHeld = nullptr;
};

// Lets the mouse act: the cursor follows the pointer, the view scrolls when
// the pointer touches an edge, and the buttons run the actions `bindings` gives
// the edit mode. `event` is what the main loop's wait brought: a mouse change
// carries the pointer and buttons as they were when that change happened, so a
// click whose press and release arrive together is still seen pressed once.
void TrackMouse(Editor& editor, const InputEvent& event, std::span<const MouseBinding> bindings);

// How long the main loop may wait for input before the mouse step has to run
// again: while the pointer rests on an edge the view can still scroll towards,
// the scrolling repeats on a timer (a resting pointer sends no reports);
// otherwise Keyboard::kWaitWithoutLimit.
int MouseRepeatWait(const Editor& editor);

}  // namespace vx
