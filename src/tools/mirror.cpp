#include "tools/mirror.h"

#include "platform/cp437.h"

namespace vx {

void PutCell(Editor& editor, int column, int line, Cell cell) {
  CellAt(editor, column, line) = cell;
  if (editor.state.mirrorMode) {
    CellAt(editor, editor.state.canvasWidth - 1 - column, line) = Cell{MirrorHorizontally(cell.character), cell.attribute};
  }
}

}  // namespace vx
