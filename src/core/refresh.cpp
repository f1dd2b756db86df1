/*
 * Turns the editor's state and the current page's cells into what the text screen shows: the
 * picture area, the top row and the hardware cursor. A full refresh composes rows in a buffer,
 * lets the registered overlays draw over them in order, and then copies the result to the screen
 * below the status rows. The cell and row shortcuts copy straight from the page and bypass the
 * overlays. Screen positions are read from the state as they stand, so UpdateScreenPosition must
 * have run after any move of the cursor or view.
 */
#include "core/refresh.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "core/bars.h"
#include "core/character_sets.h"
#include "platform/key_codes.h"
#include "platform/vga_palette.h"

namespace vx {

namespace {

// Text that would pass column 79 is cut off, so a long value cannot write beyond the row.
void WriteAt(std::array<Cell, 80>& line, int column, uint8_t attribute, std::string_view text) {
  for (char c : text) {
    if (column >= 80) break;
    line[column++] = Cell{static_cast<uint8_t>(c), attribute};
  }
}

BarId BlockModeBar(const EditorState& state) {
  const bool under = state.blockFlags.under;
  switch (state.editMode) {
    case EditMode::BlockCopy:
      return under ? BarId::CopyUnderBar : BarId::CopyOverBar;
    case EditMode::BlockMove:
      return under ? BarId::MoveUnderBar : BarId::MoveOverBar;
    case EditMode::BlockLoad:
      return BarId::BlockLoadBar;
    case EditMode::Shape:
      return ShapeBar(state.shapeKind);
    default:
      return BarId::BlockBar;
  }
}

// The colour sample's word names the drawing modes that are on, in as many
// cells as the word it stands for.
std::string_view ColourLabel(const EditorState& state) {
  // The iCE words below are one cell longer: from column 11 they end at 18, just before "Ins" at
  // 19.
  const bool pixels = state.pixelMode, mirror = state.mirrorMode;
  if (state.blinkMode) {
    if (pixels && mirror) return " PixMir";
    if (pixels) return " Pixel ";
    if (mirror) return " Mirror";
    return " Color ";
  }
  if (pixels && mirror) return " iPixMir";
  if (pixels) return " iPixel ";
  if (mirror) return " iMirror";
  return " iColor ";
}

}  // namespace

std::string PositionText(const EditorState& state) {
  char text[16];
  // In pixel mode's drawing and shapes the line is the pixel's row, counted from 1 (up to 2,000).
  const bool pixels = state.pixelMode && (state.editMode == EditMode::Normal || state.editMode == EditMode::Shape);
  const unsigned row = pixels ? state.cursorLine * 2u + state.pixelHalf + 1 : state.cursorLine + 1u;
  std::snprintf(text, sizeof text, "%3u,%4u", static_cast<unsigned>(state.cursorColumn + 1), row);
  return text;
}

void RefreshPicture(Editor& editor) {
  const EditorState& state = editor.state;
  // The page is shown in its own colours, as the DAC is loaded with them.
  const PageInfo& page = editor.CurrentPageInfo();
  editor.Screen().SetColours(page.palette ? page.palette->colours : kVgaColours);
  CompositionBuffer buffer;
  for (int row = 0; row < state.pictureRows; ++row) {
    const int line = state.topLine + row;
    Cell* out = &buffer[row * TextScreen::kColumns];
    if (line <= state.lastLine) {
      // Always reads 80 cells, so leftColumn + 80 must not exceed the canvas width.
      std::copy_n(LineAt(editor, line) + state.leftColumn, TextScreen::kColumns, out);
    } else {
      std::fill_n(out, TextScreen::kColumns, kBlankCell);
    }
  }
  // Overlays change the buffer, not the page's cells, so a highlight or floating block leaves no
  // trace once it is no longer drawn.
  for (int index = 0; index < editor.overlayCount; ++index) {
    const Overlay& overlay = editor.overlays[index];
    overlay.draw(editor, buffer, overlay.context);
  }
  // With one status row the copy starts at screen cell 80, leaving row 0 alone; in full screen it
  // starts at cell 0.
  std::copy_n(buffer.begin(), state.pictureRows * TextScreen::kColumns,
              editor.Screen().Cells().begin() + state.statusRows * TextScreen::kColumns);
}

void AddOverlay(Editor& editor, Overlay overlay) {
  assert(editor.overlayCount < static_cast<int>(editor.overlays.size()));
  // Where assert is compiled out, this test keeps the write below inside the array.
  if (editor.overlayCount == static_cast<int>(editor.overlays.size())) return;
  editor.overlays[editor.overlayCount++] = overlay;
}

void RemoveOverlay(Editor& editor, Overlay overlay) {
  const auto begin = editor.overlays.begin();
  // Every entry equal to the given one goes; with no match the count stays the same. Entries left
  // past the new count are ignored.
  const auto end = std::remove(begin, begin + editor.overlayCount, overlay);
  editor.overlayCount = static_cast<int>(end - begin);
}

void RefreshIfBlockMode(Editor& editor) {
  if (InModeWithBar(editor) || editor.state.pixelMode) RefreshPicture(editor);
}

void DrawStatusLine(Editor& editor) {
  const EditorState& state = editor.state;
  if (!InModeWithBar(editor)) {
    std::array<Cell, 80> line;
    line.fill(Cell{0, 0});
    WriteAt(line, 0, 0x0F, "(        )");
    // The eight characters of the position fill columns 1 to 8, between the brackets at 0 and 9.
    WriteAt(line, 1, 0x07, PositionText(state));
    WriteAt(line, 11, static_cast<uint8_t>(state.attribute), ColourLabel(state));
    if (state.insertMode) WriteAt(line, 19, 0x03, "Ins");
    WriteAt(line, 23, 0x01, "Page:" + std::to_string(editor.pages.currentPage));
    WriteAt(line, 31, 0x08, "Set : " + std::to_string(state.currentSet + 1));
    const auto& set = kCharacterSets[state.currentSet];
    for (int k = 0; k < 9; ++k) {
      // Each key takes four cells: for k = 8 the label " 9=" covers 71 to 73 and its character
      // stands at 74, so " 10=" can begin at 75.
      WriteAt(line, 39 + 4 * k, 0x48, std::string(" ") + static_cast<char>('1' + k) + "=");
      line[42 + 4 * k] = Cell{set[k], 0x4F};
    }
    WriteAt(line, 75, 0x48, " 10=");
    line[79] = Cell{set[9], 0x4F};
    // In full screen the picture owns row 0, so the composed line is dropped; the cursor is still
    // updated below.
    if (state.statusRows == 1) std::copy(line.begin(), line.end(), editor.Screen().Row(0).begin());
  } else {
    PaintBar(editor, BlockModeBar(state), state.screenRows);
    editor.Screen().WriteText(70, 0, 0x0F, "(        )");
    editor.Screen().WriteText(71, 0, 0x07, PositionText(state));
  }
  // The pixel cursor is drawn in the picture (tools/pixels.h): the terminal's
  // own cursor cannot stand on half a cell.
  if (state.pixelMode && (state.editMode == EditMode::Normal || state.editMode == EditMode::Shape)) {
    SetCursorShape(editor, TextScreen::kCursorHidden);
  } else {
    SetCursorShape(editor, state.insertMode ? TextScreen::kCursorInsert : TextScreen::kCursorNormal);
  }
  PlaceCursor(editor);
}

void DrawCell(Editor& editor) {
  const EditorState& state = editor.state;
  // The screen position counts from 1, while At and Row count from 0.
  editor.Screen().At(state.screenColumn - 1, state.screenRow - 1) =
      CellAt(editor, state.cursorColumn, state.cursorLine);
}

void DrawCursorRow(Editor& editor) {
  const EditorState& state = editor.state;
  std::copy_n(LineAt(editor, state.cursorLine) + state.leftColumn, TextScreen::kColumns,
              editor.Screen().Row(state.screenRow - 1).begin());
}

void ClearTopRow(Editor& editor) { editor.Screen().FillCells(0, 0, TextScreen::kColumns, Cell{0, 0}); }

void RestoreTopRow(Editor& editor) {
  // The status line branch also resets the cursor's shape and position; the full-screen branch
  // leaves both as they are.
  if (editor.state.statusRows == 0) {
    RefreshPicture(editor);
  } else {
    DrawStatusLine(editor);
  }
}

// A shape set here lasts until the next DrawStatusLine, which chooses it again from the modes.
void SetCursorShape(Editor& editor, uint16_t shape) {
  editor.state.cursorShape = shape;
  editor.Screen().SetCursorShape(shape);
}

void PlaceCursor(Editor& editor) { editor.Screen().MoveCursor(editor.state.screenColumn, editor.state.screenRow); }

}  // namespace vx
