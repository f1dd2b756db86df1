// The floating block of a copy or move: its drawing over or under the picture,
// stamping, the four flips, and its keys.
#include <algorithm>

#include "blocks/blocks.h"
#include "core/refresh.h"
#include "core/view.h"
#include "platform/cp437.h"

namespace vx {

namespace {


// The floating block's source cells: its rows in the snapshot.
Cell* SourceRow(Editor& editor, int row) {
  // The source stays at the marked corner while the cursor moves. Flips therefore change the
  // snapshot itself and have to be undone before it is put back as a page.
  return UndoLineAt(editor, editor.state.blockTop + row) + editor.state.blockLeft;
}

void ReverseColumns(Editor& editor) {
  for (int row = 0; row < editor.state.floatHeight; ++row) {
    Cell* cells = SourceRow(editor, row);
    std::reverse(cells, cells + editor.state.floatWidth);
  }
}

void ReverseRows(Editor& editor) {
  const int height = editor.state.floatHeight, width = editor.state.floatWidth;
  // Swaps pairs from the outside in: of 5 rows, 0 and 4 then 1 and 3 change places, and the middle
  // one stays.
  for (int row = 0; row < height / 2; ++row) {
    std::swap_ranges(SourceRow(editor, row), SourceRow(editor, row) + width, SourceRow(editor, height - 1 - row));
  }
}

// Replaces characters only; attributes stay with their cells.
void MirrorCharacters(Editor& editor, uint8_t (*mirror)(uint8_t)) {
  for (int row = 0; row < editor.state.floatHeight; ++row) {
    Cell* cells = SourceRow(editor, row);
    for (int column = 0; column < editor.state.floatWidth; ++column) {
      cells[column].character = mirror(cells[column].character);
    }
  }
}

void AfterFlip(Editor& editor) {
  // CancelBlockMode sets Normal before it turns the source back and refreshes once itself, so the
  // flips need no redraw of their own there.
  if (InBlockMode(editor)) RefreshPicture(editor);
}

void SetUnder(Editor& editor, bool under) {
  if (editor.state.blockFlags.under == under) return;
  editor.state.blockFlags.under = under;
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

}  // namespace

bool IsEmptyForUnder(Cell cell) {
  // Characters 0 and 255 count as empty in any colour, a space only on background 0: a space with
  // 0x0F is empty, one with 0x17 is not.
  return cell.character == 0 || cell.character == 255 || (cell.character == ' ' && (cell.attribute & 0x70) == 0);
}

void DrawFloatingBlock(Editor& editor, CompositionBuffer& buffer) {
  const EditorState& state = editor.state;
  if (!BlockIsValid(state)) return;
  // Screen positions count from 1 and include the status row: with one status row, screen row 2 is
  // picture row 0.
  const int y0 = state.screenRow - state.statusRows - 1, x0 = state.screenColumn - 1;
  const int rows = std::min<int>(state.floatHeight, state.pictureRows - y0);
  // Cut at the screen edge: on 80 columns, a block 20 wide at x0 = 70 shows 10.
  const int width = std::max(1, std::min<int>(state.floatWidth, TextScreen::kColumns - x0));
  const bool under = state.blockFlags.under;
  for (int row = 0; row < rows; ++row) {
    const Cell* source = SourceRow(editor, row);
    Cell* out = &buffer[(y0 + row) * TextScreen::kColumns + x0];
    const Cell* page = LineAt(editor, state.cursorLine + row) + state.cursorColumn;
    for (int column = 0; column < width; ++column) {
      // The test reads the page, not the composed buffer, so the preview follows the same rule as
      // the stamp.
      if (!under || IsEmptyForUnder(page[column])) out[column] = source[column];
    }
  }
}

// The source is only read, so a copy can be stamped again and again. Marking the page as modified
// is left to the caller.
void StampFloatingBlock(Editor& editor) {
  const EditorState& state = editor.state;
  if (!BlockIsValid(state)) return;
  // The limit here is the canvas, not the screen, so a stamp can also write cells that lie outside
  // the view.
  const int rows = std::min<int>(state.floatHeight, state.lastLine - state.cursorLine + 1);
  const int width = std::min<int>(state.floatWidth, state.canvasWidth - state.cursorColumn);
  const bool under = state.blockFlags.under;
  for (int row = 0; row < rows; ++row) {
    const Cell* source = SourceRow(editor, row);
    Cell* page = LineAt(editor, state.cursorLine + row) + state.cursorColumn;
    for (int column = 0; column < width; ++column) {
      if (!under || IsEmptyForUnder(page[column])) page[column] = source[column];
    }
  }
}

void FlipX(Editor& editor) {
  ReverseColumns(editor);
  // The flag holds whether the number of flips is odd; a second flip clears it again.
  editor.state.blockFlags.flippedX = !editor.state.blockFlags.flippedX;
  AfterFlip(editor);
}

void FlipY(Editor& editor) {
  // A single row has nothing to swap, so the flag stays clear and no flip needs undoing.
  if (editor.state.floatHeight == 1) return;
  ReverseRows(editor);
  editor.state.blockFlags.flippedY = !editor.state.blockFlags.flippedY;
  AfterFlip(editor);
}

void FlipXMirrored(Editor& editor) {
  ReverseColumns(editor);
  MirrorCharacters(editor, MirrorHorizontally);
  editor.state.blockFlags.mirroredX = !editor.state.blockFlags.mirroredX;
  AfterFlip(editor);
}

void FlipYMirrored(Editor& editor) {
  // A single row is left entirely alone: its characters are not mirrored either.
  if (editor.state.floatHeight == 1) return;
  ReverseRows(editor);
  MirrorCharacters(editor, MirrorVertically);
  editor.state.blockFlags.mirroredY = !editor.state.blockFlags.mirroredY;
  AfterFlip(editor);
}

void RestoreFloatingOrientation(Editor& editor) {
  // Works from a copy, as each flip below toggles its flag in the state. Repeating a flip undoes
  // it, which for the mirrored ones requires mirror functions that are their own inverse.
  const BlockFlags flags = editor.state.blockFlags;
  if (flags.flippedX) FlipX(editor);
  if (flags.flippedY) FlipY(editor);
  if (flags.mirroredX) FlipXMirrored(editor);
  if (flags.mirroredY) FlipYMirrored(editor);
}

void FloatKey(Editor& editor, uint8_t character) {
  EditorState& state = editor.state;
  switch (LowerCase(character)) {
    case 's':
      StampFloatingBlock(editor);
      MarkModified(editor);
      if (state.editMode == EditMode::BlockMove) {
        // The move ends with its stamp: the page keeps it, only the flips are
        // undone on the source.
        state.editMode = EditMode::BlockCopy;
        // Under the copy mode set above, CancelBlockMode skips RestoreSnapshot, which would
        // overwrite the stamp.
        CancelBlockMode(editor);
      } else {
        RefreshPicture(editor);
      }
      break;
    case 'x':
      FlipX(editor);
      break;
    case 'y':
      FlipY(editor);
      break;
    case 'v':
      FlipXMirrored(editor);
      break;
    case 'w':
      FlipYMirrored(editor);
      break;
    case 'u':
      SetUnder(editor, true);
      break;
    case 'o':
      SetUnder(editor, false);
      break;
    case 'p':
      // The block goes on floating after the switch, and blockPage still names the page a
      // cancelled move returns to.
      SwitchPage(editor);
      break;
    default:
      break;
  }
}

}  // namespace vx
