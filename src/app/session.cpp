/*
 * Prints the start-up facts on the console, ends the session and runs the shell from inside the
 * editor. The report fills in editor state that later steps read: the start directory, the free
 * memory and whether a mouse is present. Shutdown goes back to that start directory, so the report
 * has to run before anything changes the working folder.
 */
#include "app/session.h"

#include <unistd.h>

#include <string>

#include "app/recovery.h"
#include "core/refresh.h"
#include "core/view.h"
#include "screens/screen_images.h"

namespace vx {

namespace {

std::string CurrentDirectory() {
  std::string buffer(4096, '\0');
  // Fails also when the path does not fit the buffer. The empty result then tells Shutdown that
  // there is no folder to return to.
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  buffer.resize(buffer.find('\0'));
  return buffer;
}

}  // namespace

// Expects xmsPresent and vgaPresent to be settled already; it only reports them, while the mouse
// is detected here.
void StartupReport(Editor& editor) {
  EditorState& state = editor.state;
  Host& host = editor.platform.host;
  host.ConsoleWrite(std::string("Vellumax v") + kVersionText + "\n\n");
  state.startDirectory = CurrentDirectory();
  state.programPath = editor.configFile.programPath;
  state.startMemory = host.FreeMemory();
  host.ConsoleWrite("Base memory " + std::to_string(state.startMemory) + " bytes.\n");
  if (state.xmsPresent) {
    XmsDriver& xms = editor.platform.xms;
    host.ConsoleWrite("XMS Available, v" + XmsVersionText(xms.Version()) + "  (");
    editor.xmsFreeKb = xms.QueryFree().totalKb;
    host.ConsoleWrite(std::to_string(editor.xmsFreeKb) + "K)\n");
  } else {
    host.ConsoleWrite("No XMS Available.\n");
  }
  host.ConsoleWrite(state.vgaPresent ? "VGA graphic card detected.\n" : "No VGA graphic card detected.\n");
  state.mousePresent = editor.platform.mouse.Reset();
  host.ConsoleWrite(state.mousePresent ? "Microsoft or compatable mouse detected.\n" : "No mouse detected.\n");
  editor.platform.clock.Wait(1000);
}

void ReportSetUpFailure(Editor& editor) {
  if (editor.missingMemory != 0) {
    editor.platform.host.ConsoleWrite("Error Not Enough Memory! Need " + std::to_string(editor.missingMemory) +
                                      " Bytes More!\n");
  } else {
    editor.platform.host.ConsoleWrite("Error Not Enough Memory!\n");
  }
}

void Shutdown(Editor& editor) {
  // The recovery plan watches the page store, so it must let go before the pages are released.
  StopRecovery(editor);
  ReleasePages(editor.pages, editor.platform.xms);
  // When the return fails, the exit picture is skipped. An unknown start directory skips only the
  // chdir.
  if (!editor.state.startDirectory.empty() && chdir(editor.state.startDirectory.c_str()) != 0) {
    editor.platform.host.LeaveEditorScreen();
    return;
  }
  ShowExitScreen(editor);
}

void ShowExitScreen(Editor& editor) {
  TextScreen& screen = editor.Screen();
  screen.SetTextMode(25);
  ShowScreen(screen, ScreenImageId::Exit);
  screen.MoveCursor(1, 16);
  screen.SetCursorShape(TextScreen::kCursorNormal);
  editor.platform.host.LeaveEditorScreen();
  editor.platform.host.ConsoleWriteScreen(screen, kExitScreenRows);
}

void ShellCommand(Editor& editor) {
  const std::string error = editor.platform.host.RunShell();
  SetTextLines(editor, editor.state.lines50);
  RefreshPicture(editor);
  DrawStatusLine(editor);
  // Written after the redraw, which could otherwise paint over the message.
  if (!error.empty()) {
    ClearTopRow(editor);
    editor.Screen().WriteText(0, 0, 0x07, error);
    ErrorBeep(editor.platform.speaker);
  }
}

}  // namespace vx
