#pragma once

#include "core/editor.h"

// The commands of the key table that frame a feature's dialog: they refuse in
// the block modes, switch to 25 lines around the dialog where it needs them,
// and redraw the editor once it ends.
namespace vx {

void ViewerWrapper(Editor& editor);
// Asks the unsaved-work question in every mode, then loads only in Normal mode.
void LoadWrapper(Editor& editor);
void ColourPickerWrapper(Editor& editor);
// Asks the unsaved-work question for every page in every mode, then runs the
// setup screen only in Normal mode; changed settings are stored and set-up
// runs again.
void SetupWrapper(Editor& editor);
void HelpWrapper(Editor& editor);
// The exit question; true when the editor may end.
bool AskExit(Editor& editor);
// Alt+X: the exit question, whose yes ends the main loop.
void ExitKey(Editor& editor);

}  // namespace vx
