#include "app/command_wrappers.h"

#include "core/dialog_scope.h"
#include "core/refresh.h"
#include "core/view.h"
#include "core/widgets.h"
#include "dialogs/help.h"
#include "dialogs/setup_screen.h"
#include "load/load_picture.h"
#include "save/save.h"
#include "tools/colour_picker.h"
#include "viewer/viewer.h"

namespace vx {

void ViewerWrapper(Editor& editor) {
  if (!editor.state.vgaPresent) return;
  DialogScope dialog(editor, {.lines = DialogFrame::Lines::SetAgain});
  if (dialog.Open()) RunViewer(editor);
}

void LoadWrapper(Editor& editor) {
  // Cancelled, or the save failed: the page stays as it is.
  if (!ConfirmUnsavedPage(editor)) return;
  {
    DialogScope dialog(editor, {.lines = DialogFrame::Lines::TwentyFive});
    if (!dialog.Open()) return;
    if (RunLoad(editor)) {
      EditorState& state = editor.state;
      state.topLine = state.leftColumn = state.cursorColumn = state.cursorLine = 0;
      UpdateScreenPosition(state);
      editor.CurrentPageInfo().modified = 0;
    }
  }
  editor.Keys().FlushKeys();
}

void ColourPickerWrapper(Editor& editor) {
  DialogScope dialog(editor, {.lines = DialogFrame::Lines::TwentyFive});
  if (dialog.Open()) RunColourPicker(editor);
}

void SetupWrapper(Editor& editor) {
  // Changed settings empty every page, so every page's work is offered for
  // saving; a cancelled question or a failed save keeps the pages as they are.
  if (!ConfirmUnsavedPages(editor)) return;
  DialogScope dialog(editor, {.lines = DialogFrame::Lines::SetAgain});
  if (!dialog.Open() || !RunSetupScreen(editor)) return;
  // Set-up draws the editor afresh for the new settings.
  dialog.PutNothingBack();
  WriteConfig(editor.config, editor.configFile);
  ReleasePages(editor.pages, editor.platform.xms);
  if (!SetUp(editor)) editor.state.quitRequested = true;
}

void HelpWrapper(Editor& editor) {
  DialogScope dialog(editor, {.lines = DialogFrame::Lines::TwentyFive});
  if (!dialog.Open()) return;
  editor.Screen().SetCursorShape(TextScreen::kCursorHidden);
  ShowHelpPages(editor);
}

bool AskExit(Editor& editor) {
  Beep(editor.platform.speaker);
  if (AskYesNo(editor, "Exit Vellumax? ( / ) ", 16)) return ConfirmUnsavedPages(editor);
  RestoreTopRow(editor);
  return false;
}

void ExitKey(Editor& editor) { editor.state.quitRequested = AskExit(editor); }

}  // namespace vx
