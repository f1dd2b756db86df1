#include "app/main_loop.h"

#include <algorithm>

#include "app/command_line.h"
#include "app/key_bindings.h"
#include "app/recovery.h"
#include "app/session.h"
#include "blocks/blocks.h"
#include "core/colours.h"
#include "core/undo_history.h"
#include "load/load_picture.h"
#include "tools/mouse.h"

namespace vx {

namespace {

// The cursor flash of the idle step: the cell under the cursor shows its
// complement for a moment, then its own attribute again.
constexpr int kFlashMilliseconds = 120;

// Waits for input while the cursor cell flashes.
InputEvent FlashCursorCell(Editor& editor) {
  Cell& cell = editor.Screen().At(editor.state.screenColumn - 1, editor.state.screenRow - 1);
  const uint8_t saved = cell.attribute;
  cell.attribute = static_cast<uint8_t>(saved ^ 0xFF);
  const InputEvent event = editor.Keys().WaitForInput(kFlashMilliseconds);
  cell.attribute = saved;
  return event;
}

// How long a pass of the loop waits for input. The flashing cursor needs the
// loop to come round a few times a second, and a pointer resting on an edge
// of the picture a score of times; else only input has anything to do (the
// keyboard's wait redraws blinking cells itself), so an idle editor sleeps
// until then.
int IdleWait(const Editor& editor) {
  constexpr int kFlashCycleMilliseconds = 250;
  const int flash = editor.config.flashingCursor != 0 ? kFlashCycleMilliseconds : Keyboard::kWaitWithoutLimit;
  const int mouse = MouseRepeatWait(editor);
  if (flash == Keyboard::kWaitWithoutLimit) return mouse;
  if (mouse == Keyboard::kWaitWithoutLimit) return flash;
  return std::min(flash, mouse);
}

}  // namespace

// The mouse step comes after the wait, so that a mouse change is acted on in
// the pass it wakes, before the next wait; it also runs when the wait ends
// without input, as the loop comes round by itself.
void RunLoopPass(Editor& editor, int waitMilliseconds, MouseStepFunction mouseStep) {
  Keyboard& keyboard = editor.Keys();
  InputEvent event;
  if (editor.config.flashingCursor != 0) event = FlashCursorCell(editor);
  if (event.kind == InputEvent::Kind::Timeout) event = keyboard.WaitForInput(waitMilliseconds);
  // Cells written between passes, by whatever drives the editor besides its
  // keys and its mouse, are where the history goes on from.
  AdoptOutsideChanges(editor);
  if (editor.state.mousePresent) mouseStep(editor, event);
  if (event.IsKey()) {
    editor.state.lastKey = event.key;
    DispatchKey(editor, editor.state.lastKey);
    if (keyboard.ScrollLock()) TakeColourUnderCursor(editor);
  } else if (event.IsPaste()) {
    PastePicture(editor, event.text);
  }
  // Whatever the pass changed on the page is one step of its history.
  RecordChanges(editor);
  // A key or the mouse may have changed the file name or a page's record.
  if (event.kind != InputEvent::Kind::Timeout) KeepRecoveryPlan(editor);
}

int RunEditor(Editor& editor, const CommandLine& commandLine) {
  editor.state.xmsPresent = editor.platform.xms.Detect();
  StartupReport(editor);
  ReadSettingsAtStartUp(editor);
  if (const auto ended = HandleCommandLine(editor, commandLine)) return *ended;
  std::optional<StartFile> startFile = OpenStartFile(editor, commandLine);
  ReportRecoveredWork(editor);
  editor.platform.host.EnterEditorScreen();
  if (!SetUp(editor)) {
    editor.platform.host.LeaveEditorScreen();
    ReportSetUpFailure(editor);
    return 0;
  }
  StartRecovery(editor);
  if (startFile && startFile->source) {
    LoadStartFile(editor, *startFile->source, startFile->path);
    // The picture the editor starts with is where its history begins.
    StartPageHistoryAfresh(editor);
    KeepRecoveryPlan(editor);
  }
  editor.state.quitRequested = false;
  while (!editor.state.quitRequested) RunLoopPass(editor, IdleWait(editor));
  Shutdown(editor);
  return 0;
}

}  // namespace vx
