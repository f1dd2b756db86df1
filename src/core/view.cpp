#include "core/view.h"

#include "core/dialog_scope.h"
#include "core/refresh.h"
#include "core/widgets.h"
#include "platform/key_codes.h"
#include "platform/page_memory.h"

namespace vx {

void SetTextLines(Editor& editor, bool lines50, KeepChoice keep) {
  EditorState& state = editor.state;
  if (keep == KeepChoice::No) state.lines50 = lines50;
  state.screenRows = lines50 ? 50 : 25;
  editor.Screen().SetTextMode(state.screenRows);
  editor.Screen().SetBlink(state.blinkMode);
  state.pictureRows = static_cast<uint16_t>(state.screenRows - state.statusRows);
  if (state.mousePresent) editor.platform.mouse.SetVerticalRange(0, 8 * state.screenRows);
}

void FitViewToPicture(Editor& editor) {
  EditorState& state = editor.state;
  state.pictureRows = static_cast<uint16_t>(state.screenRows - state.statusRows);
  const int lastTop = state.lastLine - state.pictureRows + 1;
  if (state.topLine > lastTop) state.topLine = static_cast<uint16_t>(lastTop);
  if (state.cursorLine < state.topLine) state.topLine = state.cursorLine;
  if (state.cursorLine > state.topLine + state.pictureRows - 1) {
    state.topLine = static_cast<uint16_t>(state.cursorLine - state.pictureRows + 1);
  }
  UpdateScreenPosition(state);
}

void ViewFromTop(Editor& editor) {
  EditorState& state = editor.state;
  state.topLine = state.leftColumn = state.cursorColumn = state.cursorLine = 0;
  FitViewToPicture(editor);
}

void SwitchPage(Editor& editor) {
  PageStore& pages = editor.pages;
  // While a loaded block is placed, the page from before the load waits in the
  // snapshot to be put back: another page must not take it.
  if (pages.pageCount < 2 || editor.state.editMode == EditMode::BlockLoad) {
    ErrorBeep(editor.platform.speaker);
    return;
  }
  TextScreen& screen = editor.Screen();
  ClearTopRow(editor);
  screen.WriteText(0, 0, 0x0E, "Swap To Page (1- )?");
  screen.WriteText(14, 0, 0x0F, "1");
  screen.WriteText(16, 0, 0x0F, std::to_string(pages.pageCount));
  screen.MoveCursor(21, 1);
  // A number typed together with Alt+E answers the prompt: keys typed ahead
  // are the user's, never thrown away.
  const uint16_t key = NextKey(editor);
  int chosen = pages.currentPage;
  // Only the digits "1"-"8" of the main keyboard row count, not the keypad's.
  const uint8_t character = keys::CharacterCode(key);
  if (character >= '1' && character <= '8' && key == keys::CharacterKey(character)) chosen = character - '0';
  if (chosen != pages.currentPage && chosen <= pages.pageCount) {
    ShowPage(editor, chosen);
    return;
  }
  RestoreTopRow(editor);
}

void ShowPage(Editor& editor, int page) {
  PageStore& pages = editor.pages;
  SavePageToXms(pages, editor.platform.xms, pages.currentPage);
  LoadPageFromXms(pages, editor.platform.xms, page);
  pages.currentPage = page;
  RefreshPicture(editor);
  DrawStatusLine(editor);
  editor.state.undoValid = false;
}

void ClearPageCommand(Editor& editor) {
  DialogScope dialog(editor, {.normalModeOnly = false, .redraw = DialogFrame::Redraw::TopRow});
  if (!AskYesNo(editor, "CLEAR SCREEN? ( / ) ", 15)) return;
  ClearLines(editor, editor.pages.workingLines);
  PageInfo& info = editor.CurrentPageInfo();
  info.modified = 0;
  // A new picture starts in the VGA's colours and font.
  info.palette.reset();
  info.font.reset();
  dialog.SetRedraw(DialogFrame::Redraw::Picture);
}

void ToggleLines50(Editor& editor) {
  EditorState& state = editor.state;
  if (!state.vgaPresent) return;
  if (!state.lines50) {
    SetTextLines(editor, true);
    if (state.topLine > state.lastLine - state.pictureRows) {
      state.topLine = static_cast<uint16_t>(state.lastLine - state.pictureRows + 1);
      state.cursorLine = state.lastLine;
    }
    UpdateScreenPosition(state);
  } else {
    SetTextLines(editor, false);
    // A cursor below the 25th row keeps its canvas line: the view follows it.
    FitViewToPicture(editor);
  }
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

void ToggleFullScreen(Editor& editor) {
  EditorState& state = editor.state;
  state.fullScreen = !state.fullScreen;
  // The block modes and the shapes keep the status line (their bar, and the
  // rows their marks are placed on): the choice takes effect when the mode ends.
  if (InModeWithBar(editor)) {
    DrawStatusLine(editor);
    return;
  }
  state.statusRows = state.fullScreen ? 0 : 1;
  // The view keeps its top line where it can. At the end of the canvas the row
  // gained would show a line that does not exist, so the view moves back by it;
  // a cursor on the bottom row would leave the screen, so the view follows it.
  FitViewToPicture(editor);
  DrawStatusLine(editor);
  RefreshPicture(editor);
}

}  // namespace vx
