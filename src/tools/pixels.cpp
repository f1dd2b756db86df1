// Pixel mode's keys, its mouse strokes and its cursor.
#include "tools/pixels.h"

#include <cstdlib>

#include "core/cursor.h"
#include "core/refresh.h"
#include "tools/half_blocks.h"

namespace vx {

namespace {

// The pixel cursor is drawn into the composed picture, so even a move of half a cell that changes
// nothing on the page needs the picture refreshed.
void Show(Editor& editor) {
  UpdateScreenPosition(editor.state);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

// The pixels of a straight line, both ends included.
template <typename Visit>
void ForEachPixelOfLine(int column0, int row0, int column1, int row1, Visit visit) {
  // Bresenham's stepping with dy kept negative, so one error value serves both axes. From (0,0) to
  // (2,1), dx is 2, dy is -1 and error starts at 1; the visits are (0,0), (1,1) and (2,1).
  const int dx = std::abs(column1 - column0), dy = -std::abs(row1 - row0);
  const int stepX = column0 < column1 ? 1 : -1, stepY = row0 < row1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    visit(column0, row0);
    // Tested after the visit, so a line whose ends coincide still visits its one pixel.
    if (column0 == column1 && row0 == row1) return;
    // Taken once, before either step changes error: both tests must judge the same value, and a
    // diagonal step passes both.
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      column0 += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      row0 += stepY;
    }
  }
}

}  // namespace

// The shapes' anchor and cursor stand on half cells too.
bool PixelKeysActive(const EditorState& state) {
  return state.pixelMode && (state.editMode == EditMode::Normal || state.editMode == EditMode::Shape);
}

void TogglePixelMode(Editor& editor) {
  EditorState& state = editor.state;
  if (state.pixelMode) {
    LeavePixelMode(editor);
    return;
  }
  state.pixelMode = true;
  state.pixelHalf = 0;
  Show(editor);
}

void LeavePixelMode(Editor& editor) {
  EditorState& state = editor.state;
  state.pixelMode = false;
  state.pixelHalf = 0;
  // A stroke left open would join its last pixel by a line to the first one painted when pixel
  // mode is next used.
  state.pixelStroke = false;
  Show(editor);
}

void PixelCursorUp(Editor& editor) {
  EditorState& state = editor.state;
  if (!PixelKeysActive(state)) {
    CursorUp(editor);
    return;
  }
  if (state.pixelHalf == 1) {
    state.pixelHalf = 0;
    Show(editor);
  } else if (state.cursorLine > 0) {
    state.pixelHalf = 1;
    CursorUp(editor);
    Show(editor);
  }
}

void PixelCursorDown(Editor& editor) {
  EditorState& state = editor.state;
  if (!PixelKeysActive(state)) {
    CursorDown(editor);
    return;
  }
  if (state.pixelHalf == 0) {
    state.pixelHalf = 1;
    Show(editor);
  } else if (state.cursorLine < state.lastLine) {
    state.pixelHalf = 0;
    CursorDown(editor);
    Show(editor);
  }
}

void PaintCursorPixel(Editor& editor, uint8_t colour) {
  EditorState& state = editor.state;
  // Painting is drawing, as typing is: the last large change can no longer be undone.
  state.undoValid = false;
  PaintPixel(editor, state.cursorColumn, CursorPixelRow(state), colour);
  MarkModified(editor);
  Show(editor);
}

void DeleteOrPaintBackground(Editor& editor) {
  if (!PixelKeysActive(editor.state)) {
    DeleteCharacter(editor);
    return;
  }
  PaintCursorPixel(editor, static_cast<uint8_t>(editor.state.background));
}

void DeleteLeftOrPaintBackground(Editor& editor) {
  if (!PixelKeysActive(editor.state)) {
    DeleteCharacterLeft(editor);
    return;
  }
  PaintCursorPixel(editor, static_cast<uint8_t>(editor.state.background));
}

bool PixelTypedCharacter(Editor& editor, uint8_t character) {
  if (!PixelKeysActive(editor.state) || character != ' ') return false;
  PaintCursorPixel(editor, static_cast<uint8_t>(editor.state.foreground));
  return true;
}

void StrokeToCursor(Editor& editor, uint8_t colour) {
  EditorState& state = editor.state;
  const int column = state.cursorColumn, row = CursorPixelRow(state);
  // The first call of a stroke starts the line at the cursor itself, so a press paints a single
  // pixel.
  if (!state.pixelStroke) {
    state.pixelStroke = true;
    state.strokeColumn = static_cast<uint16_t>(column);
    state.strokePixelRow = static_cast<uint16_t>(row);
  }
  state.undoValid = false;
  ForEachPixelOfLine(state.strokeColumn, state.strokePixelRow, column, row,
                     [&](int x, int y) { PaintPixel(editor, x, y, colour); });
  // This call's end is the next call's start, which keeps the stroke joined however far the
  // pointer jumped between passes.
  state.strokeColumn = static_cast<uint16_t>(column);
  state.strokePixelRow = static_cast<uint16_t>(row);
  MarkModified(editor);
  Show(editor);
}

// The stroke's last position may stay stale: StrokeToCursor sets it again before reading it.
void EndPixelStroke(Editor& editor) { editor.state.pixelStroke = false; }

void DrawPixelCursor(Editor& editor, CompositionBuffer& buffer, void*) {
  const EditorState& state = editor.state;
  if (!PixelKeysActive(state)) return;
  const int row = state.cursorLine - state.topLine, column = state.cursorColumn - state.leftColumn;
  // Outside the view the index below would land in another row's cell or outside the picture.
  if (row < 0 || row >= state.pictureRows || column < 0 || column >= TextScreen::kColumns) return;
  Cell& cell = buffer[row * TextScreen::kColumns + column];
  HalfColours halves = ReadHalves(CellAt(editor, state.cursorColumn, state.cursorLine), state.blinkMode);
  uint8_t& mine = state.pixelHalf == 0 ? halves.upper : halves.lower;
  const uint8_t other = state.pixelHalf == 0 ? halves.lower : halves.upper;
  // The opposite colour, unless that is the other half's: the cursor would
  // then fill the cell.
  const uint8_t own = mine;
  // Colour 1 becomes 14; if the other half is already 14, it becomes 6 instead. The two results
  // differ in bit 3, so the second cannot match the other half too.
  mine = static_cast<uint8_t>(own ^ 0x0F);
  if (mine == other) mine = static_cast<uint8_t>(own ^ 0x07);
  cell = CellOfHalves(halves, state.pixelHalf, state.blinkMode);
}

}  // namespace vx
