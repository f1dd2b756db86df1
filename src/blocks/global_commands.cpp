// Alt+G: the commands on the whole working page, fill and the copy of the page
// into another page.
#include <algorithm>
#include <string>
#include <vector>

#include "blocks/blocks.h"
#include "core/bars.h"
#include "core/refresh.h"
#include "core/widgets.h"
#include "platform/key_codes.h"

namespace vx {

namespace {

uint8_t ReadCharacter(Editor& editor) { return keys::CharacterCode(NextKey(editor)); }

bool FloatingMode(const EditorState& state) {
  return state.editMode == EditMode::BlockCopy || state.editMode == EditMode::BlockMove;
}

// The floating block's source cells, kept across a new snapshot: the fill
// changes the page under a floating block, not the block itself, so a move
// cancelled afterwards still puts back what it lifted.
std::vector<Cell> FloatingSource(Editor& editor) {
  const EditorState& state = editor.state;
  std::vector<Cell> cells;
  if (!FloatingMode(state)) return cells;
  for (int row = 0; row < state.floatHeight; ++row) {
    const Cell* source = UndoLineAt(editor, state.blockTop + row) + state.blockLeft;
    cells.insert(cells.end(), source, source + state.floatWidth);
  }
  return cells;
}

void PutFloatingSource(Editor& editor, const std::vector<Cell>& cells) {
  const EditorState& state = editor.state;
  if (cells.empty()) return;
  for (int row = 0; row < state.floatHeight; ++row) {
    std::copy_n(cells.begin() + row * state.floatWidth, state.floatWidth,
                UndoLineAt(editor, state.blockTop + row) + state.blockLeft);
  }
}

void FillPage(Editor& editor) {
  const EditorState& state = editor.state;
  const std::vector<Cell> floating = FloatingSource(editor);
  TakeSnapshot(editor);
  PutFloatingSource(editor, floating);
  PaintBar(editor, BarId::FillBar, state.screenRows);
  FillArea(editor, Region{0, 0, static_cast<uint16_t>(state.canvasWidth - 1), state.lastLine});
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

void CopyPageToAnother(Editor& editor) {
  PageStore& pages = editor.pages;
  TextScreen& screen = editor.Screen();
  screen.FillCells(0, 0, TextScreen::kColumns, kBlankCell);
  screen.MoveCursor(1, 1);
  screen.WriteText(0, 0, 0x0F, "Copy Current Page to (1-" + std::to_string(pages.pageCount) + ") :");
  for (;;) {
    const uint8_t character = ReadCharacter(editor);
    if (character == keys::kEscapeCharacter) break;
    const int page = character - '0';
    if (page < 1 || page > pages.pageCount) continue;
    if (page != pages.currentPage) {
      SavePageToXms(pages, editor.platform.xms, page);
      PageInfo& copy = editor.pageInfo[page - 1];
      copy.modified = 1;
      // The cells are drawn for the colours and font they came with.
      copy.palette = editor.CurrentPageInfo().palette;
      copy.font = editor.CurrentPageInfo().font;
    }
    break;
  }
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

}  // namespace

void GlobalCommands(Editor& editor) {
  PaintBar(editor, BarId::GlobalBar, editor.state.screenRows);
  for (;;) {
    switch (LowerCase(ReadCharacter(editor))) {
      case 'f':
        // While a loaded block is placed the snapshot holds the page from
        // before the load: a new one would lose that page.
        if (editor.state.editMode == EditMode::BlockLoad) {
          ErrorBeep(editor.platform.speaker);
          continue;
        }
        FillPage(editor);
        return;
      case 'c':
        if (editor.pages.pageCount < 2) {
          ErrorBeep(editor.platform.speaker);
          continue;
        }
        CopyPageToAnother(editor);
        return;
      case keys::kEscapeCharacter:
        RefreshPicture(editor);
        DrawStatusLine(editor);
        return;
      default:
        break;
    }
  }
}

}  // namespace vx
