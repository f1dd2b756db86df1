/*
 * Leaves a block mode for normal editing, and draws over the composed picture what the current
 * mode needs, both going by state.editMode.
 */
#include "blocks/blocks.h"

#include "core/refresh.h"

namespace vx {

void CancelBlockMode(Editor& editor) {
  EditorState& state = editor.state;
  state.statusRows = state.fullScreen ? 0 : 1;
  state.pictureRows = static_cast<uint16_t>(state.screenRows - state.statusRows);
  state.screenColumn = static_cast<uint16_t>(state.cursorColumn - state.leftColumn + 1);
  state.screenRow = static_cast<uint16_t>(state.cursorLine - state.topLine + 1 + state.statusRows);
  // Taken before editMode is reset below; only a cancelled move restores the snapshot.
  const bool wasMove = state.editMode == EditMode::BlockMove;
  state.editMode = EditMode::Normal;
  RestoreFloatingOrientation(editor);
  if (wasMove) RestoreSnapshot(editor);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

void DecorateBlockModes(Editor& editor, CompositionBuffer& buffer) {
  switch (editor.state.editMode) {
    case EditMode::BlockMark:
      HighlightBlock(editor, buffer);
      break;
    case EditMode::BlockLoad:
      HighlightLoadedBlock(editor, buffer);
      break;
    case EditMode::BlockCopy:
    case EditMode::BlockMove:
      DrawFloatingBlock(editor, buffer);
      break;
    case EditMode::Normal:
      break;
  }
}

}  // namespace vx
