#include "app/command_wrappers.h"

#include "core/refresh.h"
#include "core/view.h"
#include "dialogs/help.h"
#include "dialogs/setup_screen.h"
#include "load/load_picture.h"
#include "platform/file_errors.h"
#include "save/line_input.h"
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
    state.screenColumn = 1;
    state.screenRow = static_cast<uint16_t>(state.statusRows + 1);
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

namespace {

// The settings that shape the pages: a change to one of them starts the pages
// anew; every other setting takes effect on the pages as they are.
bool ReshapesPages(const ConfigRecord& before, const ConfigRecord& after) {
  return before.screenWidth != after.screenWidth || before.screenResolution != after.screenResolution ||
         before.maxPages != after.maxPages;
}

void ShowEditorAgain(Editor& editor) {
  SetTextLines(editor, editor.state.lines50);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

}  // namespace

void SetupWrapper(Editor& editor) {
  // Stored settings may start the pages anew, so every page's work is offered
  // for saving first; a cancelled question or a failed save keeps the pages.
  if (!ConfirmUnsavedPages(editor)) return;
  if (InBlockMode(editor)) return;
  const ConfigRecord before = editor.config;
  const bool store = RunSetupScreen(editor);
  ShowEditorAgain(editor);
  if (!store) return;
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
    ShowEditorAgain(editor);
    return;
  }
  if (!reshape) return;
  ReleasePages(editor.pages, editor.platform.xms);
  if (!SetUp(editor)) editor.state.quitRequested = true;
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
