#include "tools/mirror.h"

#include "core/refresh.h"
#include "platform/cp437.h"

namespace vx {

Cell MirroredCell(Cell cell) { return Cell{MirrorHorizontally(cell.character), cell.attribute}; }

void ToggleMirrorMode(Editor& editor) {
  editor.state.mirrorMode = !editor.state.mirrorMode;
  DrawStatusLine(editor);
}

void PutCell(Editor& editor, int column, int line, Cell cell) {
  const EditorState& state = editor.state;
  if (column < 0 || column >= state.canvasWidth || line < 0 || line > state.lastLine) return;
  CellAt(editor, column, line) = cell;
  if (!state.mirrorMode) return;
  const int mirrored = MirroredColumn(state, column);
  // On a canvas of odd width the middle column is its own mirror: it keeps the
  // cell as drawn.
  if (mirrored != column) CellAt(editor, mirrored, line) = MirroredCell(cell);
}

}  // namespace vx
