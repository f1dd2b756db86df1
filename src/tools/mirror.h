#pragma once

#include "core/editor.h"
#include "platform/cell.h"

// Mirror drawing: while it is on, whatever a tool draws at one column is drawn
// again, flipped left for right, at the column as far from the right edge.
namespace vx {

// The column that mirrors `column` across the canvas's middle.
inline int MirroredColumn(const EditorState& state, int column) { return state.canvasWidth - 1 - column; }

// Writes `cell` at (column, line) of the working page and, while mirror mode is on
// (EditorState::mirrorMode), the cell with its character mirrored by the block flip's
// left-right table at column canvasWidth - 1 - column. Every tool draws through it.
// Cells outside the canvas are ignored.
void PutCell(Editor& editor, int column, int line, Cell cell);

// Alt+K: mirror mode on or off; the status line shows it.
void ToggleMirrorMode(Editor& editor);

// The same cell in the mirror: its character flipped left for right.
Cell MirroredCell(Cell cell);

}  // namespace vx
