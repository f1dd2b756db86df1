#include "core/drawing.h"

#include <string>

#include "core/character_sets.h"
#include "core/refresh.h"
#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace vx {

void DrawSetBar(Editor& editor) {
  TextScreen& screen = editor.Screen();
  const auto& set = kCharacterSets[editor.state.currentSet];
  // The trailing blank wipes the second digit of a higher set: "Set : 9 " fills columns 31 to 38
  // just as "Set : 10" does.
  screen.WriteText(31, 0, 0x08, "Set : " + std::to_string(editor.state.currentSet + 1) + " ");
  for (int k = 0; k < 9; ++k) {
    screen.WriteText(39 + 4 * k, 0, 0x48, std::string(" ") + static_cast<char>('1' + k) + "=");
    screen.At(42 + 4 * k, 0) = Cell{set[k], 0x4F};
  }
  screen.WriteText(75, 0, 0x48, " 10=");
  screen.At(79, 0) = Cell{set[9], 0x4F};
}

void ChooseSet(Editor& editor, int set) {
  editor.state.currentSet = static_cast<uint16_t>(set);
  // The shapes keep their bar: the shape shown takes the new set's frame.
  if (editor.state.editMode == EditMode::Shape) {
    RefreshPicture(editor);
    DrawStatusLine(editor);
    return;
  }
  DrawSetBar(editor);
}

bool SelectSet(Editor& editor, uint16_t code) {
  if (code >= keys::AltF(1) && code <= keys::AltF(10) && (code & 0xFF) == 0) {
    // Neighbouring keys lie 0x100 apart, so a difference of 0x200 chooses set 2, shown as 3.
    ChooseSet(editor, (code - keys::AltF(1)) >> 8);
    return true;
  }
  if (code >= keys::CtrlF(1) && code <= keys::CtrlF(5) && (code & 0xFF) == 0) {
    ChooseSet(editor, 10 + ((code - keys::CtrlF(1)) >> 8));
    return true;
  }
  return false;
}

void DrawSetCharacter(Editor& editor, int index) {
  PutCharacter(editor, kCharacterSets[editor.state.currentSet][index]);
}

void PutCharacter(Editor& editor, uint8_t character) {
  EditorState& state = editor.state;
  if (state.editMode != EditMode::Normal) return;
  state.undoValid = false;
  const int width = state.canvasWidth;
  Cell* line = LineAt(editor, state.cursorLine);
  const bool lastColumn = state.cursorColumn == width - 1;
  if (state.insertMode) ShiftRight(line, state.cursorColumn, width);
  line[state.cursorColumn] = Cell{character, static_cast<uint8_t>(state.attribute)};
  // Mirror mode draws the character's mirror image as far from the right edge;
  // the row is redrawn, as the image may be on the screen too.
  const int mirrored = width - 1 - state.cursorColumn;
  const bool mirroring = state.mirrorMode && mirrored != state.cursorColumn;
  if (mirroring) line[mirrored] = Cell{MirrorHorizontally(character), static_cast<uint8_t>(state.attribute)};
  if (lastColumn) {
    // The line does not wrap: further characters overwrite the last cell.
    if (mirroring) {
      DrawCursorRow(editor);
    } else {
      DrawCell(editor);
    }
  } else if (state.screenColumn == 80) {
    // Only on a wide canvas: the window scrolls one column with the cursor.
    ++state.cursorColumn;
    ++state.leftColumn;
    RefreshPicture(editor);
    DrawStatusLine(editor);
  } else {
    if (state.insertMode || mirroring) {
      DrawCursorRow(editor);
    } else {
      DrawCell(editor);
    }
    ++state.cursorColumn;
    UpdateScreenPosition(state);
    DrawStatusLine(editor);
  }
  MarkModified(editor);
}

}  // namespace vx
