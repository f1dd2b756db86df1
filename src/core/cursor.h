#pragma once

#include "core/editor.h"

// The commands of the key table that move the cursor and edit lines and
// columns. Each acts on the editor and returns nothing: a command that cannot
// act does nothing or gives the error beep.
namespace vx {

void CursorUp(Editor& editor);
void CursorDown(Editor& editor);
void CursorLeft(Editor& editor);
void CursorRight(Editor& editor);
void PageUp(Editor& editor);
void PageDown(Editor& editor);
void LineStart(Editor& editor);
void LineEnd(Editor& editor);
void FirstNonBlank(Editor& editor);
void LastNonBlank(Editor& editor);
void NextTabStop(Editor& editor);
void PreviousTabStop(Editor& editor);
void NewLine(Editor& editor);
void ToggleInsertMode(Editor& editor);
void DeleteCharacter(Editor& editor);
void DeleteCharacterLeft(Editor& editor);
void DeleteLine(Editor& editor);
void InsertLine(Editor& editor);
void DeleteColumn(Editor& editor);
void InsertColumn(Editor& editor);
void Undo(Editor& editor);

}  // namespace vx
