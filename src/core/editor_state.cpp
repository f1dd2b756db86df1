/*
 * Packs and splits colour attributes, copies the page to and from its undo snapshot, and brings
 * the editor to its starting state. SetUp runs in a fixed order: settings give the geometry, the
 * geometry sizes the pages, and only then are colours, cursor, page contents and screen set. The
 * cell copies take their bounds from the page store's geometry.
 */
#include "core/editor_state.h"

#include <algorithm>
#include <cstring>

#include "core/editor.h"
#include "core/refresh.h"
#include "core/undo_history.h"
#include "core/view.h"

namespace vx {

// Foreground 14, background 1 and blink 1 give 14 + 16 + 128 = 158. Outside blink mode, foreground
// 14 with background 9 gives the same byte. In blink mode the background must stay within 0-7, or
// it would run into the blink bit.
uint8_t ComposeAttribute(const EditorState& state) {
  if (state.blinkMode) return static_cast<uint8_t>(state.foreground + 16 * state.background + 128 * state.blink);
  return static_cast<uint8_t>(state.foreground + 16 * state.background);
}

// A stored 20 becomes foreground 4 with blink; 35 is out of range, so its low four bits give 3
// without blink.
SplitForeground SplitDefaultForeground(uint16_t stored) {
  if (stored >= 16 && stored <= 31) return {static_cast<uint16_t>(stored - 16), 1};
  return {static_cast<uint16_t>(stored & 15), 0};
}

void ClearLines(Editor& editor, LineTable& table) {
  const CanvasGeometry geometry = editor.pages.geometry;
  for (int line = 0; line < geometry.Lines(); ++line) {
    std::fill_n(table[line], geometry.canvasWidth, kBlankCell);
  }
}

void TakeSnapshot(Editor& editor) {
  const CanvasGeometry geometry = editor.pages.geometry;
  for (int line = 0; line < geometry.Lines(); ++line) {
    std::copy_n(LineAt(editor, line), geometry.canvasWidth, UndoLineAt(editor, line));
  }
  editor.state.undoValid = true;
}

// Neither tests nor clears undoValid: Undo does both around this call. Only cells come back, not
// the cursor or view.
void RestoreSnapshot(Editor& editor) {
  const CanvasGeometry geometry = editor.pages.geometry;
  for (int line = 0; line < geometry.Lines(); ++line) {
    std::copy_n(UndoLineAt(editor, line), geometry.canvasWidth, LineAt(editor, line));
  }
}

void MarkModified(Editor& editor) { editor.CurrentPageInfo().modified = 1; }

namespace {

void DeriveGeometry(Editor& editor) {
  EditorState& state = editor.state;
  // Without VGA the setting itself is overwritten, so lines50 below comes out false.
  if (!state.vgaPresent) editor.config.screenResolution = 0;
  state.lines50 = editor.config.screenResolution == 1;
  state.screenRows = state.lines50 ? 50 : 25;
  state.canvasWidth = editor.config.screenWidth == 1 ? 160 : 80;
  // Both shapes hold 80,000 cells: 160 x 500 or 80 x 1000.
  state.lastLine = state.canvasWidth == 160 ? 499 : 999;
  state.lineBytes = static_cast<uint16_t>(2 * state.canvasWidth);
  state.screenColumns = 80;
}

void InitialisePageInfo(Editor& editor) {
  const ConfigRecord& config = editor.config;
  for (int page = 0; page < editor.pages.pageCount; ++page) {
    PageInfo& info = editor.pageInfo[page];
    info.modified = 0;
    info.useSauce = config.autoSauce;
    auto& bytes = info.sauce.bytes;
    std::copy(config.defaultSauceAuthor.begin(), config.defaultSauceAuthor.end(),
              bytes.begin() + sauce::kAuthor);
    std::copy(config.defaultSauceGroup.begin(), config.defaultSauceGroup.end(),
              bytes.begin() + sauce::kGroup);
    std::fill_n(bytes.begin() + sauce::kTitle, sauce::kTitleSize, 0);
    // The comments, colours and font belonged to the picture the page held.
    info.sauceComments.clear();
    info.palette.reset();
    info.font.reset();
  }
}

}  // namespace

bool SetUp(Editor& editor) {
  EditorState& state = editor.state;
  ReadConfig(editor.config, editor.configFile);
  DeriveGeometry(editor);
  state.pagesInXms = editor.config.useXms != 0 && state.xmsPresent && editor.config.maxPages >= 2;

  const CanvasGeometry geometry{state.canvasWidth, state.lastLine};
  // The pages go; without new ones the history has nothing to look at.
  editor.history.Clear();
  uint16_t maxPages = editor.config.maxPages;
  const AllocationResult allocation =
      AllocatePages(editor.pages, editor.platform.xms, geometry, state.pagesInXms, state.startMemory, maxPages);
  // Stored before the failure check, so the count and the missing bytes are up to date even when
  // SetUp returns false.
  editor.config.maxPages = maxPages;
  editor.missingMemory = allocation.missingBytes;
  if (!allocation.allocated) return false;

  const SplitForeground split = SplitDefaultForeground(editor.config.defaultForeground);
  state.foreground = split.foreground;
  state.blink = split.blink;
  // Set-up starts in blink mode, which has eight backgrounds: a stored 12 becomes 4.
  state.background = static_cast<uint16_t>(editor.config.defaultBackground & 7);
  state.blankCell = kBlankCell.Word();
  state.editMode = EditMode::Normal;
  state.undoValid = false;
  state.blinkMode = true;
  editor.Screen().SetBlink(true);
  state.foregroundMask = 0x8F;
  state.backgroundMask = 0x70;
  state.attribute = ComposeAttribute(state);

  state.fullScreen = editor.config.startFullScreen != 0;
  state.statusRows = state.fullScreen ? 0 : 1;

  editor.pages.currentPage = 1;
  state.cursorColumn = 0;
  state.cursorLine = 0;
  state.topLine = 0;
  state.leftColumn = 0;
  UpdateScreenPosition(state);
  if (state.mousePresent) editor.platform.mouse.SetPosition(state.screenColumn, state.screenRow);

  ClearLines(editor, editor.pages.workingLines);
  ClearLines(editor, editor.pages.undoLines);
  if (state.pagesInXms) {
    // Comes after the clearing above, so that the stored pages start blank too.
    for (int page = 1; page <= editor.pages.xmsPageCount; ++page) {
      SavePageToXms(editor.pages, editor.platform.xms, page);
    }
  }
  InitialisePageInfo(editor);
  ResetUndoHistory(editor);
  state.currentSet = 0;
  state.insertMode = false;

  // The screen is touched last, once state and pages agree, because the refresh draws from both.
  SetTextLines(editor, state.lines50);
  SetCursorShape(editor, TextScreen::kCursorNormal);
  RefreshPicture(editor);
  DrawStatusLine(editor);
  editor.Keys().FlushKeys();
  return true;
}

}  // namespace vx
