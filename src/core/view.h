#pragma once

#include "core/editor.h"

namespace vx {

// Whether a switch to 25 lines records the user's choice or only serves a dialog
// that will switch back.
enum class KeepChoice : bool { No, Yes };

// Sets the 25- or 50-line text mode and everything derived from it.
void SetTextLines(Editor& editor, bool lines50, KeepChoice keep = KeepChoice::No);
// Brings the view back inside the canvas and the cursor back onto the screen
// after the picture area changed size, keeping the cursor on its canvas line.
void FitViewToPicture(Editor& editor);

}  // namespace vx
