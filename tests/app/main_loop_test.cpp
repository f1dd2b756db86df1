/*
 * Checks how the editor starts, waits for input, asks before leaving and ends, all on a headless
 * platform. The keyboard's onWait handler runs while the code under test waits, so a test can look
 * at the screen at that moment or push the next input. The waits list records the time limits the
 * loop asked for. Tests of RunEditor pass setUp = false, because RunEditor does the set-up itself.
 */
#include <gtest/gtest.h>

#include "app/command_wrappers.h"
#include "app/main_loop.h"
#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::EditorOptions;
using testing::TestEditor;

TEST(AskExit, AsksOnTheTopRowAndTakesItsAnswerKeys) {
  struct Case {
    std::vector<uint16_t> keys;
    bool leaves;
  };
  // In the last case q and the down arrow are no answers, so the prompt has to stay up until the
  // N.
  const Case cases[] = {
      {{keys::kEnter}, true},
      {{keys::CharacterKey('Y')}, true},
      {{keys::CharacterKey('y')}, true},
      {{keys::kEscape}, false},
      {{keys::CharacterKey('n')}, false},
      {{keys::CharacterKey('q'), keys::kDown, keys::CharacterKey('N')}, false},
  };
  for (const Case& c : cases) {
    TestEditor test;
    for (uint16_t key : c.keys) test.platform.keyboard.Push(key);
    bool sawPrompt = false;
    test.platform.keyboard.onWait = [&] {
      // Checked during the wait, since declining puts the status line back. The prompt is 21 cells
      // long and the cursor counts from 1, so it stands on the closing blank.
      sawPrompt = sawPrompt || (test.ScreenText(0).starts_with("Exit Vellumax? (Y/N) ") &&
                                test.platform.screen.CursorColumn() == 21);
    };
    test.platform.speaker.tones.clear();
    EXPECT_EQ(AskExit(test.editor), c.leaves);
    EXPECT_TRUE(sawPrompt);
    EXPECT_EQ(test.platform.speaker.tones, (std::vector<RecordedTone>{{500, 100}}));
    EXPECT_EQ(test.platform.keyboard.Pending(), 0u);
  }
}

TEST(AskExit, DecliningGivesTheStatusLineBack) {
  TestEditor test;
  const std::string statusLine = test.ScreenText(0);
  test.platform.keyboard.Push(keys::CharacterKey('n'));
  EXPECT_FALSE(AskExit(test.editor));
  EXPECT_EQ(test.ScreenText(0), statusLine);
}

TEST(RunEditor, StartsShowsAnEmptyCanvasAndEndsOnAltXYes) {
  TestEditor test(EditorOptions{.setUp = false});
  HeadlessPlatform& platform = test.platform;
  // Set-up drops keys typed before it, so the keys come once the editor waits.
  bool sawEditor = false;
  platform.keyboard.onWait = [&] {
    // Later waits must not queue the keys again, or some would be left over at the end. The first
    // Alt+X is declined with n, so the loop has to go on and read the second.
    if (sawEditor || !platform.host.editorScreen) return;
    sawEditor = true;
    platform.keyboard.Push({keys::Alt('x'), keys::CharacterKey('n'), keys::Alt('x'), keys::CharacterKey('y')});
  };
  const char* arguments[] = {"vellumax"};
  EXPECT_EQ(RunEditor(test.editor, ReadCommandLine(arguments)), 0);
  EXPECT_TRUE(sawEditor);
  EXPECT_FALSE(platform.host.editorScreen);
  EXPECT_EQ(platform.keyboard.Pending(), 0u);
  EXPECT_TRUE(platform.host.console.starts_with("Vellumax v1.2\n\n"));
  EXPECT_EQ(test.editor.pages.workingLines[0], nullptr);  // page memory released
}

// An idle editor sleeps until input comes: only the flashing cursor needs the
// loop to come round by itself.
TEST(RunEditor, WaitsWithoutATimeLimitUnlessTheCursorFlashes) {
  struct Case {
    void (*configure)(ConfigRecord&);
    std::vector<int> waits;
  };
  const Case cases[] = {
      {nullptr, {Keyboard::kWaitWithoutLimit}},
      {[](ConfigRecord& record) { record.flashingCursor = 1; }, {120, 250}},
  };
  for (const Case& c : cases) {
    TestEditor test(EditorOptions{.configure = c.configure, .setUp = false});
    HeadlessKeyboard& keyboard = test.platform.keyboard;
    keyboard.onWait = [&] {
      // The current wait is already in the list when the handler runs, so the exit keys arrive
      // during the last expected wait and end it. Reading the answer to the prompt adds no entry.
      if (keyboard.waits.size() == c.waits.size()) keyboard.Push({keys::Alt('x'), keys::CharacterKey('y')});
    };
    const char* arguments[] = {"vellumax"};
    EXPECT_EQ(RunEditor(test.editor, ReadCommandLine(arguments)), 0);
    EXPECT_EQ(keyboard.waits, c.waits);
  }
}

// What the mouse step found each time the loop ran it.
std::vector<MouseReading> mouseStepReadings;
void RecordMouseStep(Editor& editor, const InputEvent&) { mouseStepReadings.push_back(editor.platform.mouse.State()); }

// A mouse change ends the loop's wait at once, and the mouse step acts on it in
// that same pass: no second wait (the flashing cursor's) comes between.
TEST(SetUp, TooLittleMemoryStopsBeforeTheEditor) {
  TestEditor test(EditorOptions{.setUp = false});
  HeadlessPlatform& platform = test.platform;
  // The message asks for 20000 bytes more, so the editor needs 320000 in all.
  platform.host.freeMemory = 300000;
  platform.keyboard.Push({keys::Alt('x'), 'y'});
  const char* arguments[] = {"vellumax"};
  EXPECT_EQ(RunEditor(test.editor, ReadCommandLine(arguments)), 0);
  EXPECT_NE(platform.host.console.find("Error Not Enough Memory! Need 20000 Bytes More!\n"), std::string::npos);
  EXPECT_FALSE(platform.host.editorScreen);
  // Both queued keys are still there: the start ended before anything read or dropped them.
  EXPECT_EQ(platform.keyboard.Pending(), 2u);
}

TEST(RunLoopPass, AMouseChangeWakesTheLoopAndTheMouseStepSeesIt) {
  struct Case {
    void (*configure)(ConfigRecord&);
    std::vector<int> waits;
  };
  const Case cases[] = {
      {nullptr, {Keyboard::kWaitWithoutLimit}},
      {[](ConfigRecord& record) { record.flashingCursor = 1; }, {120}},
  };
  const MouseReading moved{.column = 12, .row = 7, .left = true};
  for (const Case& c : cases) {
    TestEditor test(EditorOptions{.configure = c.configure});
    test.editor.state.mousePresent = true;
    HeadlessKeyboard& keyboard = test.platform.keyboard;
    keyboard.waits.clear();
    keyboard.onWait = [&] {
      // Pushes the change once, in the first wait. With the flashing cursor that is the 120 wait,
      // and the 250 one must not follow, since the pass already has its input.
      if (keyboard.waits.size() == 1 && keyboard.Pending() == 0) keyboard.Push(moved);
    };
    mouseStepReadings.clear();
    RunLoopPass(test.editor, Keyboard::kWaitWithoutLimit, RecordMouseStep);
    EXPECT_EQ(keyboard.waits, c.waits);
    EXPECT_EQ(mouseStepReadings, std::vector<MouseReading>{moved});
    EXPECT_EQ(keyboard.Pending(), 0u);
  }
}

}  // namespace
}  // namespace vx
