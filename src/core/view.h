#pragma once

#include "core/editor.h"

namespace vx {

// Whether a switch to 25 lines records the user's choice or only serves a dialog
// that will switch back.
enum class KeepChoice : bool { No, Yes };

// Sets the 25- or 50-line text mode and everything derived from it.
void SetTextLines(Editor& editor, bool lines50, KeepChoice keep = KeepChoice::No);
// Brings the view back inside the canvas and the cursor back onto the screen
// after the picture area changed size, keeping the cursor on its canvas line;
// the screen position follows (UpdateScreenPosition).
void FitViewToPicture(Editor& editor);

// After a picture or a block is loaded: the cursor and the view go to the
// picture's top left corner, the screen position with them. Nothing is redrawn.
void ViewFromTop(Editor& editor);

// Makes page `page` (1-based) the working page and shows it: the working page
// goes to its extended-memory slot and the other comes from its own. The cursor
// and the view keep their coordinates; the undo snapshot belonged to the page
// left, so it is given up.
void ShowPage(Editor& editor, int page);

// The commands of the key table for pages and views.
void SwitchPage(Editor& editor);
void ClearPageCommand(Editor& editor);
void ToggleLines50(Editor& editor);
void ToggleFullScreen(Editor& editor);

}  // namespace vx
