// Marking a block, its highlight, the block menu, lifting a block for a copy or
// a move, and leaving the block modes.
#include <algorithm>

#include "blocks/blocks.h"
#include "core/bars.h"
#include "core/refresh.h"
#include "core/view.h"

namespace vx {

namespace {

// Puts the cursor on a canvas cell with the view given, then keeps the view
// inside the canvas and the cursor on the picture.
void ShowCursorAt(Editor& editor, uint16_t column, uint16_t line, uint16_t leftColumn, uint16_t topLine) {
  EditorState& state = editor.state;
  state.cursorColumn = column;
  state.cursorLine = line;
  state.topLine = topLine;
  const int lastLeft = state.canvasWidth - TextScreen::kColumns;
  int left = std::clamp<int>(leftColumn, 0, lastLeft);
  left = std::clamp<int>(left, column - (TextScreen::kColumns - 1), column);
  state.leftColumn = static_cast<uint16_t>(left);
  FitViewToPicture(editor);
}

// C and M: the block becomes the floating block, its source the snapshot.
void LiftBlock(Editor& editor, EditMode mode) {
  EditorState& state = editor.state;
  state.editMode = mode;
  TakeSnapshot(editor);
  state.floatHeight = static_cast<uint16_t>(state.blockBottom - state.blockTop + 1);
  state.floatWidth = static_cast<uint16_t>(state.blockRight - state.blockLeft + 1);
  state.blockPage = static_cast<uint16_t>(editor.pages.currentPage);
  if (mode == EditMode::BlockMove) {
    for (int line = state.blockTop; line <= state.blockBottom; ++line) {
      std::fill_n(LineAt(editor, line) + state.blockLeft, state.floatWidth, kBlankCell);
    }
  }
  MarkModified(editor);
  ShowCursorAt(editor, state.blockLeft, state.blockTop, state.markLeftColumn, state.markTopLine);
  if (state.mousePresent) editor.platform.mouse.SetPosition(state.screenColumn, state.screenRow);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

// Swaps foreground and background of the composed cells in a rectangle of the
// picture rows, cut at the picture's edges.
void HighlightRectangle(const Editor& editor, CompositionBuffer& buffer, int firstRow, int lastRow, int firstColumn,
                        int lastColumn) {
  lastRow = std::min(lastRow, editor.state.pictureRows - 1);
  lastColumn = std::min(lastColumn, TextScreen::kColumns - 1);
  for (int row = std::max(firstRow, 0); row <= lastRow; ++row) {
    for (int column = std::max(firstColumn, 0); column <= lastColumn; ++column) {
      Cell& cell = buffer[row * TextScreen::kColumns + column];
      cell.attribute = HighlightAttribute(cell.attribute);
    }
  }
}

}  // namespace

bool BlockIsValid(const EditorState& state) {
  return state.blockRight >= state.blockLeft && state.blockBottom >= state.blockTop;
}

Region BlockRegion(const EditorState& state) {
  return Region{state.blockLeft, state.blockTop, state.blockRight, state.blockBottom};
}

void BeginBlock(Editor& editor) {
  EditorState& state = editor.state;
  if (state.editMode != EditMode::Normal) return;
  state.markLeftColumn = state.leftColumn;
  if (state.statusRows == 0) {
    // The status line takes the top row: the picture moves down a row, or,
    // with the cursor on the bottom row, the view scrolls a line, so the
    // cursor stays on its canvas cell and on the picture.
    state.statusRows = 1;
    FitViewToPicture(editor);
  }
  state.blockLeft = state.blockRight = state.cursorColumn;
  state.blockTop = state.blockBottom = state.cursorLine;
  state.markTopLine = state.topLine;
  state.blockFlags = BlockFlags{};
  state.editMode = EditMode::BlockMark;
  state.mouseMarked = false;
  DrawStatusLine(editor);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

void HighlightBlock(Editor& editor, CompositionBuffer& buffer) {
  EditorState& state = editor.state;
  state.blockBottom = state.cursorLine;
  state.blockRight = state.cursorColumn;
  if (!BlockIsValid(state)) return;
  const int firstRow = std::max(state.blockTop - state.topLine, 0);
  const int firstColumn = std::max(state.blockLeft - state.leftColumn, 0);
  HighlightRectangle(editor, buffer, firstRow, state.screenRow - state.statusRows - 1, firstColumn,
                     state.screenColumn - 1);
}

void HighlightLoadedBlock(Editor& editor, CompositionBuffer& buffer) {
  const EditorState& state = editor.state;
  const int firstRow = state.screenRow - state.statusRows - 1;
  const int firstColumn = state.screenColumn - 1;
  HighlightRectangle(editor, buffer, firstRow, firstRow + state.floatHeight - 1, firstColumn,
                     firstColumn + state.floatWidth - 1);
}

void CancelBlockMode(Editor& editor) {
  EditorState& state = editor.state;
  const EditMode mode = state.editMode;
  if (mode == EditMode::Normal || mode == EditMode::BlockLoad) return;
  state.statusRows = state.fullScreen ? 0 : 1;
  // A picture grown by the status row's line could show a line past the end
  // of the canvas: the view moves back by it.
  FitViewToPicture(editor);
  state.editMode = EditMode::Normal;
  if (mode == EditMode::BlockCopy || mode == EditMode::BlockMove) RestoreFloatingOrientation(editor);
  if (mode == EditMode::BlockMove) {
    // The snapshot is the page the block was lifted from: after a page switch
    // that page is shown again and gets its block back; the page shown
    // meanwhile keeps what it holds.
    if (state.blockPage != editor.pages.currentPage && state.blockPage <= editor.pages.pageCount) {
      ShowPage(editor, state.blockPage);
    }
    RestoreSnapshot(editor);
  }
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

void BlockMenuKey(Editor& editor, uint8_t character) {
  EditorState& state = editor.state;
  if (!BlockIsValid(state)) {
    state.undoValid = false;
    state.editMode = EditMode::Normal;
    RefreshPicture(editor);
    DrawStatusLine(editor);
    return;
  }
  switch (LowerCase(character)) {
    case 'c':
      LiftBlock(editor, EditMode::BlockCopy);
      break;
    case 'm':
      LiftBlock(editor, EditMode::BlockMove);
      break;
    case 'o':
      TakeSnapshot(editor);
      OutlineBlock(editor);
      CancelBlockMode(editor);
      break;
    case 'f':
      TakeSnapshot(editor);
      PaintBar(editor, BarId::FillBar, state.screenRows);
      FillArea(editor, BlockRegion(state));
      CancelBlockMode(editor);
      break;
    case 'e':
      TakeSnapshot(editor);
      EraseBlock(editor);
      CancelBlockMode(editor);
      break;
    case 'd':
      TakeSnapshot(editor);
      DeleteBlock(editor);
      CancelBlockMode(editor);
      break;
    case 'l':
      LoadBlock(editor);
      break;
    case 't':
      TakeSnapshot(editor);
      PaintBar(editor, BarId::TextBar, state.screenRows);
      AlignText(editor);
      state.editMode = EditMode::Normal;
      RefreshPicture(editor);
      DrawStatusLine(editor);
      break;
    case 's':
      SaveBlock(editor);
      CancelBlockMode(editor);
      break;
    case 'y':
      CopyBlockToClipboard(editor);
      CancelBlockMode(editor);
      break;
    default:
      break;
  }
}

void DecorateBlockModes(Editor& editor, CompositionBuffer& buffer, void* /*context*/) {
  switch (editor.state.editMode) {
    case EditMode::BlockMark:
      HighlightBlock(editor, buffer);
      break;
    case EditMode::BlockLoad:
      HighlightLoadedBlock(editor, buffer);
      break;
    case EditMode::BlockCopy:
    case EditMode::BlockMove:
      DrawFloatingBlock(editor, buffer);
      break;
    case EditMode::Normal:
    case EditMode::Shape:
      break;
  }
}

}  // namespace vx
