/*
 * Saves the cursor when a dialog starts and restores it when the scope ends, unless the scope
 * never opened or was told to put nothing back. The text mode returns first, then the cursor, then
 * the redraw.
 */
#include "core/dialog_scope.h"

#include "core/refresh.h"
#include "core/view.h"

namespace vx {

DialogScope::DialogScope(Editor& editor, DialogFrame frame)
    : editor_(editor),
      frame_(frame),
      open_(!frame.normalModeOnly || editor.state.editMode == EditMode::Normal),
      cursorShape_(editor.state.cursorShape),
      cursorColumn_(editor.Screen().CursorColumn()),
      cursorRow_(editor.Screen().CursorRow()) {
  // The cursor was read by the initialisers, before this switch. lines50 still holds the user's
  // choice afterwards, and the destructor tests it.
  if (open_ && frame_.lines == DialogFrame::Lines::TwentyFive && editor_.state.lines50) {
    SetTextLines(editor_, false, KeepChoice::Yes);
  }
}

DialogScope::~DialogScope() {
  if (!open_ || !putBack_) return;
  EditorState& state = editor_.state;
  if (frame_.lines == DialogFrame::Lines::SetAgain || (frame_.lines == DialogFrame::Lines::TwentyFive && state.lines50)) {
    SetTextLines(editor_, state.lines50);
  }
  SetCursorShape(editor_, cursorShape_);
  editor_.Screen().MoveCursor(cursorColumn_, cursorRow_);
  switch (frame_.redraw) {
    case DialogFrame::Redraw::Picture:
      RefreshPicture(editor_);
      DrawStatusLine(editor_);
      break;
    case DialogFrame::Redraw::TopRow:
      RestoreTopRow(editor_);
      break;
    case DialogFrame::Redraw::Nothing:
      break;
  }
}

}  // namespace vx
