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

void SetScreenColumn(EditorState& state) {
  state.screenColumn = static_cast<uint16_t>(state.cursorColumn - state.leftColumn + 1);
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
  if (Width(editor) == 160) {
    state.leftColumn = state.cursorColumn >= 80 ? 80 : 0;
    RefreshPicture(editor);
  }
  SetScreenColumn(state);
}

}  // namespace

void CursorUp(Editor& editor) {
  EditorState& state = editor.state;
  if (state.cursorLine == 0) return;
  --state.cursorLine;
  if (state.screenRow > state.statusRows + 1) {
    --state.screenRow;
    RefreshIfBlockMode(editor);
  } else {
    --state.topLine;
    RefreshPicture(editor);
  }
  DrawStatusLine(editor);
}

void CursorDown(Editor& editor) {
  EditorState& state = editor.state;
  if (state.cursorLine >= LastLine(editor)) return;
  ++state.cursorLine;
  if (state.screenRow < state.screenRows) {
    ++state.screenRow;
    RefreshIfBlockMode(editor);
  } else {
    ++state.topLine;
    state.screenRow = state.screenRows;
    RefreshPicture(editor);
  }
  DrawStatusLine(editor);
}

void CursorLeft(Editor& editor) {
  EditorState& state = editor.state;
  if (state.screenColumn == 1 && state.leftColumn == 0) return;
  --state.cursorColumn;
  if (state.screenColumn > 1) {
    --state.screenColumn;
    RefreshIfBlockMode(editor);
  } else {
    --state.leftColumn;
    RefreshPicture(editor);
  }
  DrawStatusLine(editor);
}

void CursorRight(Editor& editor) {
  EditorState& state = editor.state;
  if (state.cursorColumn == Width(editor) - 1) return;
  ++state.cursorColumn;
  if (state.screenColumn < 80) {
    ++state.screenColumn;
    RefreshIfBlockMode(editor);
  } else {
    ++state.leftColumn;
    RefreshPicture(editor);
  }
  DrawStatusLine(editor);
}

void PageDown(Editor& editor) {
  EditorState& state = editor.state;
  const int last = LastLine(editor), rows = state.pictureRows;
  if (state.cursorLine >= last) return;
  const auto lastTop = static_cast<uint16_t>(last - rows + 1);
  auto toTheEnd = [&] {
    state.topLine = lastTop;
    state.cursorLine = static_cast<uint16_t>(last);
    state.screenRow = state.screenRows;
  };
  if (state.topLine >= last - rows) {
    const bool scrolls = state.topLine != lastTop;
    toTheEnd();
    if (scrolls) {
      RefreshPicture(editor);
    } else {
      RefreshIfBlockMode(editor);
    }
  } else {
    state.topLine = static_cast<uint16_t>(state.topLine + rows);
    state.cursorLine = static_cast<uint16_t>(state.cursorLine + rows);
    if (state.topLine >= last - rows) toTheEnd();
    RefreshPicture(editor);
  }
  DrawStatusLine(editor);
}

void PageUp(Editor& editor) {
  EditorState& state = editor.state;
  const int rows = state.pictureRows;
  if (state.cursorLine == 0) return;
  if (state.topLine == 0) {
    state.cursorLine = 0;
    state.screenRow = static_cast<uint16_t>(state.statusRows + 1);
    RefreshIfBlockMode(editor);
  } else if (state.topLine > rows) {
    state.topLine = static_cast<uint16_t>(state.topLine - rows);
    state.cursorLine = static_cast<uint16_t>(state.cursorLine - rows);
    RefreshPicture(editor);
  } else {
    state.topLine = 0;
    state.cursorLine = static_cast<uint16_t>(state.screenRow - state.statusRows - 1);
    RefreshPicture(editor);
  }
  DrawStatusLine(editor);
}

void LineStart(Editor& editor) {
  EditorState& state = editor.state;
  if (state.cursorColumn == 0) return;
  if (Width(editor) == 80) {
    state.cursorColumn = 0;
    state.screenColumn = 1;
    RefreshIfBlockMode(editor);
  } else if (state.leftColumn == 80 && state.cursorColumn != 80) {
    // On a wide canvas Home first goes to the edge of the visible half.
    state.cursorColumn = 80;
    state.screenColumn = 1;
    RefreshIfBlockMode(editor);
  } else {
    state.leftColumn = 0;
    state.cursorColumn = 0;
    state.screenColumn = 1;
    RefreshPicture(editor);
  }
  DrawStatusLine(editor);
}

void LineEnd(Editor& editor) {
  EditorState& state = editor.state;
  if (state.leftColumn == 0 && state.cursorColumn != 79) {
    state.cursorColumn = 79;
    state.screenColumn = 80;
    RefreshIfBlockMode(editor);
  } else if (Width(editor) == 160 && state.leftColumn == 80) {
    state.cursorColumn = 159;
    state.screenColumn = 80;
    RefreshIfBlockMode(editor);
  } else if (Width(editor) == 160) {
    state.leftColumn = 80;
    state.cursorColumn = 159;
    state.screenColumn = 80;
    RefreshPicture(editor);
  } else {
    return;
  }
  DrawStatusLine(editor);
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
  // The screen column first: a block mode's marks are drawn at it.
  SetScreenColumn(state);
  if (scrolls) {
    RefreshPicture(editor);
  } else {
    RefreshIfBlockMode(editor);
  }
  DrawStatusLine(editor);
}

void PreviousTabStop(Editor& editor) {
  EditorState& state = editor.state;
  if (state.cursorColumn == 0) return;
  int column = state.cursorColumn - 1;
  while (column > 0 && editor.config.tabStops[column] == 0) --column;
  state.cursorColumn = static_cast<uint16_t>(column);
  const bool scrolls = column < state.leftColumn;
  if (scrolls) state.leftColumn = static_cast<uint16_t>(column);
  // The screen column first: a block mode's marks are drawn at it.
  SetScreenColumn(state);
  if (scrolls) {
    RefreshPicture(editor);
  } else {
    RefreshIfBlockMode(editor);
  }
  DrawStatusLine(editor);
}

void NewLine(Editor& editor) {
  EditorState& state = editor.state;
  state.cursorColumn = 0;
  state.screenColumn = 1;
  bool refresh = false;
  if (state.leftColumn != 0) {
    state.leftColumn = 0;
    refresh = true;
  }
  // On the last line Enter only returns to column 0: there is no line below.
  if (state.cursorLine < LastLine(editor)) {
    ++state.cursorLine;
    if (state.screenRow < state.screenRows) {
      ++state.screenRow;
    } else {
      ++state.topLine;
      refresh = true;
    }
  }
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
  if (state.screenColumn == 1) {
    --state.leftColumn;
    RefreshPicture(editor);
  } else {
    --state.screenColumn;
  }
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
