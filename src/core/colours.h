#pragma once

#include "core/editor.h"

// The commands of the key table that choose the drawing colours.
namespace vx {

void NextForeground(Editor& editor);
void PreviousForeground(Editor& editor);
void NextBackground(Editor& editor);
void PreviousBackground(Editor& editor);
// The drawing attribute becomes that of the cell under the cursor. Without a
// redraw: the main loop's Scroll Lock step takes it after every key.
void TakeColourUnderCursor(Editor& editor);
void PickUpColour(Editor& editor);
void ToggleBlinkMode(Editor& editor);

}  // namespace vx
