#include "app/command_wrappers.h"

#include "core/refresh.h"
#include "core/view.h"
#include "dialogs/help.h"
#include "dialogs/setup_screen.h"
#include "load/load_picture.h"
#include "save/save.h"
#include "tools/colour_picker.h"
#include "viewer/viewer.h"

namespace vx {

void ViewerWrapper(Editor& editor) {
  if (!editor.state.vgaPresent || InBlockMode(editor)) return;
  RunViewer(editor);
  SetTextLines(editor, editor.state.lines50);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

void LoadWrapper(Editor& editor) {
  // Cancelled, or the save failed: the page stays as it is.
  if (!ConfirmUnsavedPage(editor)) return;
  if (InBlockMode(editor)) return;
  bool loaded = false;
  {
    TwentyFiveLines dialog(editor);
    loaded = RunLoad(editor);
  }
  EditorState& state = editor.state;
  if (loaded) {
    state.topLine = state.leftColumn = state.cursorColumn = state.cursorLine = 0;
    UpdateScreenPosition(state);
    editor.CurrentPageInfo().modified = 0;
  }
  RefreshPicture(editor);
  DrawStatusLine(editor);
  editor.Keys().FlushKeys();
}

void ColourPickerWrapper(Editor& editor) {
  if (InBlockMode(editor)) return;
  {
    TwentyFiveLines dialog(editor);
    RunColourPicker(editor);
  }
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

void SetupWrapper(Editor& editor) {
  // Changed settings empty every page, so every page's work is offered for
  // saving; a cancelled question or a failed save keeps the pages as they are.
  if (!ConfirmUnsavedPages(editor)) return;
  if (InBlockMode(editor)) return;
  if (RunSetupScreen(editor)) {
    WriteConfig(editor.config, editor.configFile);
    ReleasePages(editor.pages, editor.platform.xms);
    if (!SetUp(editor)) editor.state.quitRequested = true;
    return;
  }
  SetTextLines(editor, editor.state.lines50);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

void HelpWrapper(Editor& editor) {
  if (InBlockMode(editor)) return;
  {
    TwentyFiveLines dialog(editor);
    editor.Screen().SetCursorShape(TextScreen::kCursorHidden);
    ShowHelpPages(editor);
  }
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

bool AskExit(Editor& editor) {
  Beep(editor.platform.speaker);
  if (AskYesNo(editor, "Exit Vellumax? ( / ) ", 16)) return ConfirmUnsavedPages(editor);
  RestoreTopRow(editor);
  return false;
}

void ExitKey(Editor& editor) { editor.state.quitRequested = AskExit(editor); }

}  // namespace vx
