/*
 * Runs the tab ruler that Alt+T opens and checks its drawing, its movement, the stops it edits and
 * whether they reach the settings file. OnRuler queues the keys and looks at the screen while the
 * ruler waits; RulerMarks and Indicator turn that screen into text, which is compared with the row
 * Stops builds. Tests that look while keys are still queued, or answer a message after the ruler
 * closes, install their own onWait hook. The stops live on in the editor's config, so later steps
 * of a test build on the changes of earlier ones.
 */
#include "tools/tab_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::TestEditor;

// The bar shows capitals, but two of these are small letters, so a ruler that matched capitals
// alone would fail.
const uint16_t kSet = keys::CharacterKey('s'), kErase = keys::CharacterKey('E'), kIncrement = keys::CharacterKey('i');

// Runs Alt+T with `keys`, calling `look` while the ruler waits with none left,
// then leaves it with ESC.
void OnRuler(TestEditor& test, std::initializer_list<uint16_t> keys, const std::function<void()>& look = [] {}) {
  test.platform.keyboard.Push(keys::Alt('t'));
  test.platform.keyboard.Push(keys);
  EXPECT_TRUE(testing::LookWhenKeysAreUsedUp(test, [&] { RunLoopPass(test.editor, 0); }, look))
      << "the ruler closed before its keys were used up";
}

// The ruler row as ♦ = 'T' and · = '.'.
std::string RulerMarks(TestEditor& test) {
  std::string marks;
  // The ruler is the bottom row, light grey on red. A character that is neither mark becomes '?',
  // so it stands out in a failed comparison.
  for (int i = 0; i < 80; ++i) {
    const Cell cell = test.ScreenCell(i, test.State().screenRows - 1);
    EXPECT_EQ(cell.attribute, 0x47);
    marks.push_back(cell.character == 0x04 ? 'T' : cell.character == 0xFA ? '.' : '?');
  }
  return marks;
}

// Builds the row expected for default stops, one at every eighth canvas column. `from` is the
// canvas column at the left edge: with 6, the first mark is at index 2, which is canvas column 8.
// A non-empty `every8` is returned unchanged.
std::string Stops(const std::string& every8, int from = 0) {
  std::string marks(80, '.');
  for (size_t i = 0; i < marks.size(); ++i) {
    if ((i + from) % 8 == 0) marks[i] = 'T';
  }
  return every8.empty() ? marks : every8;
}

std::string Indicator(TestEditor& test) {
  const std::string bar = test.ScreenText(test.State().screenRows - 2);
  // Without a ')' find gives npos, and npos + 1 wraps to 0, so the result is an empty string that
  // matches no indicator.
  return bar.substr(0, bar.find(')') + 1);
}

TEST(TabRuler, ShowsTheDefaultStopsTheBarWithItsKeysAndTheMarker) {
  TestEditor test;
  // The ruler starts at column 1 wherever the editor's cursor is, and leaving it puts that cursor
  // back. State columns count from 0 and screen columns from 1, so 30 and 31 below are the same
  // place.
  test.Place(30, 5, 0, 0);
  OnRuler(test, {}, [&] {
    EXPECT_EQ(RulerMarks(test), Stops(""));
    EXPECT_EQ(Indicator(test), "(1)");
    const std::string bar = test.ScreenText(test.State().screenRows - 2);
    EXPECT_NE(bar.find("[S] Set/Clear  [E] Erase  [I] Increment"), std::string::npos) << bar;
    EXPECT_EQ(test.platform.screen.CursorColumn(), 1);
    EXPECT_EQ(test.platform.screen.CursorRow(), test.State().screenRows);
  });
  EXPECT_EQ(test.State().cursorColumn, 30);
  EXPECT_EQ(test.platform.screen.CursorColumn(), 31);
  EXPECT_NE(test.ScreenText(test.State().screenRows - 1).find('\xFA'), 0u);
}

TEST(TabRuler, ArrowsStopAtTheCanvasEnds) {
  TestEditor test;
  OnRuler(test, {keys::kLeft, keys::kPadLeft}, [&] { EXPECT_EQ(Indicator(test), "(1)"); });
  // On an 80-column canvas, 79 presses reach the last column and the other six must do nothing.
  std::vector<uint16_t> rights(85, keys::kRight);
  test.platform.keyboard.Push(keys::Alt('t'));
  for (uint16_t key : rights) test.platform.keyboard.Push(key);
  test.platform.keyboard.Push({keys::kPadLeft, keys::kEscape});
  bool looked = false;
  // Looks when Left and ESC are still queued, which is after the last Right. `looked` limits this
  // to one check if the hook is called again at the same count, and shows afterwards that it ran.
  test.platform.keyboard.onWait = [&] {
    if (test.platform.keyboard.Pending() == 2 && !looked) {
      looked = true;
      EXPECT_EQ(Indicator(test), "(80)") << "Right on the last column does nothing";
      EXPECT_EQ(test.platform.screen.CursorColumn(), 80);
      EXPECT_EQ(test.State().leftColumn, 0);
    }
  };
  RunLoopPass(test.editor, 0);
  // The hook refers to local variables, so it is removed before they go out of scope.
  test.platform.keyboard.onWait = nullptr;
  EXPECT_TRUE(looked);
}

TEST(TabRuler, ScrollsAWideCanvasAndPutsTheViewBack) {
  TestEditor test({.configure = testing::WideCanvas});
  CellAt(test.editor, 85, 0) = Cell{'Z', 0x0E};
  test.Place(5, 0, 0, 0);
  // From canvas column 0, not the cursor's 5, 85 steps reach column 85, which fits on the screen
  // once the view starts at 6. Left then goes to 84, shown as (85), at screen column 84 - 6 + 1 =
  // 79.
  std::vector<uint16_t> keys(85, keys::kRight);
  keys.push_back(keys::kLeft);
  test.platform.keyboard.Push(keys::Alt('t'));
  for (uint16_t key : keys) test.platform.keyboard.Push(key);
  test.platform.keyboard.onWait = [&] {
    if (test.platform.keyboard.Pending() != 0) return;
    EXPECT_EQ(test.State().leftColumn, 6) << "six columns scrolled, none back";
    EXPECT_EQ(Indicator(test), "(85)");
    EXPECT_EQ(test.platform.screen.CursorColumn(), 79);
    EXPECT_EQ(RulerMarks(test), Stops("", 6));
    // Screen index 79 plus the scroll of 6 is canvas column 85, where the 'Z' was put.
    EXPECT_EQ(test.ScreenCell(79, 1).character, 'Z') << "the picture scrolled with the ruler";
    test.platform.keyboard.Push(keys::kEscape);
    test.platform.keyboard.onWait = nullptr;
  };
  RunLoopPass(test.editor, 0);
  EXPECT_EQ(test.State().leftColumn, 0);
  EXPECT_NE(test.ScreenCell(79, 1).character, 'Z');
  EXPECT_TRUE(testing::InvariantsHold(test.State()));
}

// S toggles the stop at the ruler's position. Tab and Shift+Tab are pressed between visits to show
// that the editor moves by the changed stops.
TEST(TabRuler, SetClearEraseAndIncrementChangeTheStopsTabUses) {
  TestEditor test;
  // Set at column 4 (0-based 3), clear the default at 9 (0-based 8).
  OnRuler(test, {keys::kRight, keys::kRight, keys::kRight, kSet, keys::kRight, keys::kRight, keys::kRight,
                 keys::kRight, keys::kRight, kSet},
          [&] {
            std::string expected = Stops("");
            expected[3] = 'T';
            expected[8] = '.';
            EXPECT_EQ(RulerMarks(test), expected);
          });
  test.Press({keys::kTab});
  EXPECT_EQ(test.State().cursorColumn, 3);
  test.Press({keys::kTab});
  EXPECT_EQ(test.State().cursorColumn, 16) << "the cleared stop at 8 is passed";

  OnRuler(test, {kErase}, [&] { EXPECT_EQ(RulerMarks(test), std::string(80, '.')); });
  // With no stops left, Shift+Tab goes from 16 to the start of the line, which is also where the
  // last two Tabs need to begin.
  test.Press({keys::kShiftTab});
  EXPECT_EQ(test.State().cursorColumn, 0);

  // Increment 5 from column 3 (0-based 2): stops at 2, 7, ..., 77.
  OnRuler(test, {keys::kRight, keys::kRight, kIncrement, keys::CharacterKey('5'), keys::kEnter}, [&] {
    std::string expected(80, '.');
    for (int c = 2; c < 80; c += 5) expected[c] = 'T';
    EXPECT_EQ(RulerMarks(test), expected);
    EXPECT_EQ(Indicator(test), "(3)") << "the bar comes back after the question";
  });
  // The first Tab reaches the stop at 2 and the second 2 + 5 = 7.
  test.Press({keys::kTab, keys::kTab});
  EXPECT_EQ(test.State().cursorColumn, 7);
}

// Enter does nothing on the ruler but ends the step question, and ESC in the question drops the 3
// and returns to the ruler. The last Enter answers without a digit, which changes no stops.
TEST(TabRuler, OtherKeysAndACancelledIncrementChangeNothing) {
  TestEditor test;
  OnRuler(test, {keys::CharacterKey('x'), keys::kEnter, keys::F(1), keys::kUp, kIncrement, keys::CharacterKey('3'),
                 keys::kEscape, kIncrement, keys::kEnter},
          [&] { EXPECT_EQ(RulerMarks(test), Stops("")); });
  EXPECT_EQ(test.State().cursorColumn, 0);
}

TEST(TabRuler, TheStepTakesOnlyDigitsAndIsKeptWithinOneTo159) {
  struct Case {
    std::initializer_list<uint16_t> keys;
    int value;
  };
  auto digit = [](char d) { return keys::CharacterKey(static_cast<uint8_t>(d)); };
  // An empty entry gives 0, unlike a typed 0, which is raised to 1; 9999 is held at 159. Letters
  // and arrows are skipped, so 1, a, Left, 2 reads as 12. The second Backspace meets an empty
  // entry and changes nothing.
  const Case cases[] = {
      {{}, 0},
      {{digit('0')}, 1},
      {{digit('9'), digit('9'), digit('9'), digit('9')}, 159},
      {{digit('1'), keys::CharacterKey('a'), keys::kLeft, digit('2')}, 12},
      {{digit('4'), keys::kBackspace, keys::kBackspace, digit('6')}, 6},
  };
  for (const Case& c : cases) {
    StepEntry entry;
    for (uint16_t key : c.keys) EXPECT_EQ(TakeStepKey(entry, key), StepKey::Continue);
    EXPECT_EQ(StepValue(entry), c.value);
  }
}

TEST(TabRuler, ChangedStopsAreWrittenWhenTheSettingsAskForIt) {
  TestEditor test({.configure = [](ConfigRecord& record) { record.writeTabSetup = 1; }});
  OnRuler(test, {kErase});
  ConfigRecord stored;
  // A new ConfigFile given just the path makes the comparison use what is on disk, not the
  // editor's own record.
  ConfigFile file{test.editor.configFile.programPath};
  ReadConfig(stored, file);
  ASSERT_TRUE(file.configFound);
  EXPECT_EQ(stored.tabStops, test.editor.config.tabStops);
  // The default stops include column 0, so a 0 here shows that the erased stops were stored and
  // not that two default tables agree.
  EXPECT_EQ(stored.tabStops[0], 0);

  TestEditor quiet;
  OnRuler(quiet, {kErase});
  EXPECT_FALSE(std::filesystem::exists(quiet.editor.configFile.programPath)) << "not asked for: nothing written";
  EXPECT_EQ(quiet.editor.config.tabStops[0], 0) << "but the stops are kept while the program runs";
}

TEST(TabRuler, ASettingsFileThatCannotBeWrittenIsReportedAndTheStopsStay) {
  TestEditor test({.configure = [](ConfigRecord& record) { record.writeTabSetup = 1; }});
  // A folder in the path that is a file: the settings file cannot be written.
  const std::filesystem::path notAFolder = test.folder.Path() / "file";
  // The temporary stream is closed at the end of the statement, so the file exists before the path
  // below it is tried.
  std::ofstream(notAFolder) << "x";
  test.editor.configFile.programPath = (notAFolder / "vellumax.cfg").string();
  std::string message;
  test.platform.keyboard.Push({keys::Alt('t'), kSet, keys::kEscape});
  // With ESC used up, the ruler has closed and the report is waiting for a key. The hook keeps the
  // text of the bottom row, then sends a key to dismiss it; the test for an empty `message` makes
  // it do so once.
  test.platform.keyboard.onWait = [&] {
    if (test.platform.keyboard.Pending() == 0 && message.empty()) {
      message = test.ScreenText(test.State().screenRows - 1);
      test.platform.keyboard.Push(keys::CharacterKey('x'));
    }
  };
  RunLoopPass(test.editor, 0);
  test.platform.keyboard.onWait = nullptr;
  EXPECT_NE(message.find("not written"), std::string::npos) << message;
  // S on column 0 cleared the default stop there, and the failed write does not bring it back.
  EXPECT_EQ(test.editor.config.tabStops[0], 0);
  EXPECT_FALSE(test.State().quitRequested);
}

}  // namespace
}  // namespace vx
