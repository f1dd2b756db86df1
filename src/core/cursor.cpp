// Cursor movement over the canvas and the line and column editing commands. The
// window follows the cursor a line or a column at a time at its edges and by
// whole pages with PgUp and PgDn; lines never wrap.
#include <algorithm>

#include "core/cursor.h"
#include "core/refresh.h"

namespace vx {

namespace {

int Width(const Editor& editor) { return editor.state.canvasWidth; }
int LastLine(const Editor& editor) { return editor.state.lastLine; }

// The tail of every cursor move: the screen position follows the cursor and
// the view; the picture is redrawn whole when the view moved, else only where a
// block mode draws around the cursor.
void FollowCursor(Editor& editor, bool viewMoved) {
  UpdateScreenPosition(editor.state);
  if (viewMoved) {
    RefreshPicture(editor);
  } else {
    RefreshIfBlockMode(editor);
  }
  DrawStatusLine(editor);
}

bool IsEmptyCell(Cell cell) { return IsBlankGlyph(cell.character); }

// Line editing changes cells beside the cursor: only the cursor's row is redrawn.
void DeleteAtCursor(Editor& editor) {
  EditorState& state = editor.state;
  // At the last column nothing is left to move in: the cell only blanks.
  ShiftLeft(LineAt(editor, state.cursorLine), state.cursorColumn + 1, Width(editor));
  DrawCursorRow(editor);
  MarkModified(editor);
}

void ShowHalfOfWideCanvas(Editor& editor) {
  EditorState& state = editor.state;
  if (Width(editor) == 160) state.leftColumn = state.cursorColumn >= 80 ? 80 : 0;
  UpdateScreenPosition(state);
  if (Width(editor) == 160) RefreshPicture(editor);
}

}  // namespace

void CursorUp(Editor& editor) {
  EditorState& state = editor.state;
  if (state.cursorLine == 0) return;
  --state.cursorLine;
  const bool scrolls = state.cursorLine < state.topLine;
  if (scrolls) --state.topLine;
  FollowCursor(editor, scrolls);
}

void CursorDown(Editor& editor) {
  EditorState& state = editor.state;
  if (state.cursorLine >= LastLine(editor)) return;
  ++state.cursorLine;
  const bool scrolls = state.cursorLine >= state.topLine + state.pictureRows;
  if (scrolls) ++state.topLine;
  FollowCursor(editor, scrolls);
}

void CursorLeft(Editor& editor) {
  EditorState& state = editor.state;
  if (state.cursorColumn == 0) return;
  --state.cursorColumn;
  const bool scrolls = state.cursorColumn < state.leftColumn;
  if (scrolls) --state.leftColumn;
  FollowCursor(editor, scrolls);
}

void CursorRight(Editor& editor) {
  EditorState& state = editor.state;
  if (state.cursorColumn == Width(editor) - 1) return;
  ++state.cursorColumn;
  const bool scrolls = state.cursorColumn >= state.leftColumn + 80;
  if (scrolls) ++state.leftColumn;
  FollowCursor(editor, scrolls);
}

// A page down moves view and cursor a picture's height together; near the end
// the view stops at the last page and the cursor goes to the last line.
void PageDown(Editor& editor) {
  EditorState& state = editor.state;
  const int last = LastLine(editor), rows = state.pictureRows;
  if (state.cursorLine >= last) return;
  const auto lastTop = static_cast<uint16_t>(last - rows + 1);
  const uint16_t oldTop = state.topLine;
  if (state.topLine >= last - rows) {
    state.topLine = lastTop;
    state.cursorLine = static_cast<uint16_t>(last);
  } else {
    state.topLine = static_cast<uint16_t>(state.topLine + rows);
    state.cursorLine = static_cast<uint16_t>(state.cursorLine + rows);
    if (state.topLine >= last - rows) {
      state.topLine = lastTop;
      state.cursorLine = static_cast<uint16_t>(last);
    }
  }
  FollowCursor(editor, state.topLine != oldTop || oldTop < last - rows);
}

void PageUp(Editor& editor) {
  EditorState& state = editor.state;
  const int rows = state.pictureRows;
  if (state.cursorLine == 0) return;
  const bool scrolls = state.topLine != 0;
  if (!scrolls) {
    state.cursorLine = 0;
  } else if (state.topLine > rows) {
    state.topLine = static_cast<uint16_t>(state.topLine - rows);
    state.cursorLine = static_cast<uint16_t>(state.cursorLine - rows);
  } else {
    // The cursor keeps its screen row.
    state.cursorLine = static_cast<uint16_t>(state.cursorLine - state.topLine);
    state.topLine = 0;
  }
  FollowCursor(editor, scrolls);
}

void LineStart(Editor& editor) {
  EditorState& state = editor.state;
  if (state.cursorColumn == 0) return;
  const uint16_t oldLeft = state.leftColumn;
  if (Width(editor) == 160 && state.leftColumn == 80 && state.cursorColumn != 80) {
    // On a wide canvas Home first goes to the edge of the visible half.
    state.cursorColumn = 80;
  } else {
    state.leftColumn = 0;
    state.cursorColumn = 0;
  }
  FollowCursor(editor, state.leftColumn != oldLeft || (Width(editor) == 160 && state.cursorColumn == 0));
}

void LineEnd(Editor& editor) {
  EditorState& state = editor.state;
  const uint16_t oldLeft = state.leftColumn;
  if (state.leftColumn == 0 && state.cursorColumn != 79) {
    state.cursorColumn = 79;
  } else if (Width(editor) == 160) {
    state.leftColumn = 80;
    state.cursorColumn = 159;
  } else {
    return;
  }
  FollowCursor(editor, state.leftColumn != oldLeft);
}

void FirstNonBlank(Editor& editor) {
  EditorState& state = editor.state;
  const Cell* line = LineAt(editor, state.cursorLine);
  const Cell* found = std::find_if_not(line, line + Width(editor), IsEmptyCell);
  if (found == line + Width(editor)) return;
  state.cursorColumn = static_cast<uint16_t>(found - line);
  ShowHalfOfWideCanvas(editor);
  DrawStatusLine(editor);
}

void LastNonBlank(Editor& editor) {
  EditorState& state = editor.state;
  const Cell* line = LineAt(editor, state.cursorLine);
  int column = Width(editor) - 1;
  while (column >= 0 && IsEmptyCell(line[column])) --column;
  if (column < 0) return;
  state.cursorColumn = static_cast<uint16_t>(column);
  ShowHalfOfWideCanvas(editor);
  DrawStatusLine(editor);
}

void NextTabStop(Editor& editor) {
  EditorState& state = editor.state;
  const int width = Width(editor);
  if (state.cursorColumn == width - 1) return;
  int column = state.cursorColumn + 1;
  while (column < width - 1 && editor.config.tabStops[column] == 0) ++column;
  state.cursorColumn = static_cast<uint16_t>(column);
  const bool scrolls = column > state.leftColumn + 79;
  if (scrolls) state.leftColumn = static_cast<uint16_t>(column - 79);
  FollowCursor(editor, scrolls);
}

void PreviousTabStop(Editor& editor) {
  EditorState& state = editor.state;
  if (state.cursorColumn == 0) return;
  int column = state.cursorColumn - 1;
  while (column > 0 && editor.config.tabStops[column] == 0) --column;
  state.cursorColumn = static_cast<uint16_t>(column);
  const bool scrolls = column < state.leftColumn;
  if (scrolls) state.leftColumn = static_cast<uint16_t>(column);
  FollowCursor(editor, scrolls);
}

void NewLine(Editor& editor) {
  EditorState& state = editor.state;
  state.cursorColumn = 0;
  bool refresh = false;
  if (state.leftColumn != 0) {
    state.leftColumn = 0;
    refresh = true;
  }
  // On the last line Enter only returns to column 0: there is no line below.
  if (state.cursorLine < LastLine(editor)) {
    ++state.cursorLine;
    if (state.cursorLine >= state.topLine + state.pictureRows) {
      ++state.topLine;
      refresh = true;
    }
  }
  UpdateScreenPosition(state);
  if (refresh) RefreshPicture(editor);
  DrawStatusLine(editor);
}

void ToggleInsertMode(Editor& editor) {
  editor.state.insertMode = !editor.state.insertMode;
  DrawStatusLine(editor);
}

void DeleteCharacter(Editor& editor) {
  editor.state.undoValid = false;
  DeleteAtCursor(editor);
  DrawStatusLine(editor);
}

void DeleteCharacterLeft(Editor& editor) {
  EditorState& state = editor.state;
  if (state.cursorColumn == 0) return;
  state.undoValid = false;
  --state.cursorColumn;
  const bool scrolls = state.cursorColumn < state.leftColumn;
  if (scrolls) --state.leftColumn;
  UpdateScreenPosition(state);
  if (scrolls) RefreshPicture(editor);
  DeleteAtCursor(editor);
  DrawStatusLine(editor);
}

void DeleteLine(Editor& editor) {
  TakeSnapshot(editor);
  auto& lines = editor.pages.workingLines.lines;
  const int cursor = editor.state.cursorLine, last = LastLine(editor);
  // The line buffers trade places; the deleted one comes back blank at the end.
  std::rotate(lines.begin() + cursor, lines.begin() + cursor + 1, lines.begin() + last + 1);
  std::fill_n(lines[last].get(), Width(editor), kBlankCell);
  MarkModified(editor);
  RefreshPicture(editor);
  PlaceCursor(editor);
}

void InsertLine(Editor& editor) {
  TakeSnapshot(editor);
  auto& lines = editor.pages.workingLines.lines;
  const int cursor = editor.state.cursorLine, last = LastLine(editor);
  std::rotate(lines.begin() + cursor, lines.begin() + last, lines.begin() + last + 1);
  std::fill_n(lines[cursor].get(), Width(editor), kBlankCell);
  MarkModified(editor);
  RefreshPicture(editor);
  PlaceCursor(editor);
}

void DeleteColumn(Editor& editor) {
  TakeSnapshot(editor);
  MarkModified(editor);
  const int column = editor.state.cursorColumn, width = Width(editor);
  for (int line = 0; line <= LastLine(editor); ++line) ShiftLeft(LineAt(editor, line), column + 1, width);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

void InsertColumn(Editor& editor) {
  TakeSnapshot(editor);
  const int column = editor.state.cursorColumn, width = Width(editor);
  if (column == width - 1) return;
  for (int line = 0; line <= LastLine(editor); ++line) ShiftRight(LineAt(editor, line), column, width);
  MarkModified(editor);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

void Undo(Editor& editor) {
  if (!editor.state.undoValid) {
    ErrorBeep(editor.platform.speaker);
    return;
  }
  RestoreSnapshot(editor);
  editor.state.undoValid = false;
  RefreshPicture(editor);
}

}  // namespace vx
