#include "app/command_wrappers.h"

#include "core/dialog_scope.h"
#include "core/refresh.h"
#include "core/view.h"
#include "core/widgets.h"
#include "dialogs/help.h"
#include "dialogs/setup_screen.h"
#include "load/load_picture.h"
#include "platform/file_errors.h"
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
      ViewFromTop(editor);
      editor.CurrentPageInfo().modified = 0;
    }
  }
  editor.Keys().FlushKeys();
}

void ColourPickerWrapper(Editor& editor) {
  DialogScope dialog(editor, {.lines = DialogFrame::Lines::TwentyFive});
  if (dialog.Open()) RunColourPicker(editor);
}

namespace {

// The settings that shape the pages: a change to one of them starts the pages
// anew; every other setting takes effect on the pages as they are.
bool ReshapesPages(const ConfigRecord& before, const ConfigRecord& after) {
  return before.screenWidth != after.screenWidth || before.screenResolution != after.screenResolution ||
         before.maxPages != after.maxPages;
}

}  // namespace

void SetupWrapper(Editor& editor) {
  // Stored settings may start the pages anew, so every page's work is offered
  // for saving first; a cancelled question or a failed save keeps the pages.
  if (!ConfirmUnsavedPages(editor)) return;
  const ConfigRecord before = editor.config;
  {
    DialogScope dialog(editor, {.lines = DialogFrame::Lines::SetAgain});
    if (!dialog.Open() || !RunSetupScreen(editor)) return;
  }  // the editor is shown again before anything is asked or said
  const bool reshape = ReshapesPages(before, editor.config);
  // The pages are given up only now, for a new canvas: the question comes again
  // for work done since, and a cancel keeps the pages and the old settings.
  if (reshape && !ConfirmUnsavedPages(editor)) {
    editor.config = before;
    return;
  }
  if (const int error = WriteConfig(editor.config, editor.configFile); error != 0) {
    // Set-up reads the settings file, which still holds the old ones: the pages
    // stay as they are and the settings run on from memory.
    ShowFileMessage(editor, editor.configFile.programPath, " not written: " + FileErrorText(error) + ".");
    RefreshPicture(editor);
    DrawStatusLine(editor);
    return;
  }
  if (!reshape) return;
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
