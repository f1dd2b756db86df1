// The undo history through the keys: every kind of change is one step that
// Alt+R takes back and Alt+N brings again, each page has its own history, a
// held stroke is one step, the memory bound drops the oldest steps, and the
// classic undo keeps the one snapshot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_bindings.h"
#include "app/main_loop.h"
#include "blocks/block_test_support.h"
#include "formats/load_test_support.h"
#include "core/undo_history.h"

namespace vx {
namespace {

using namespace keys;
using testing::kErrorTone;
using testing::Letter;
using testing::PageCells;
using testing::PutText;
using testing::TestEditor;
using testing::Times;

// Keys pressed in groups: a group that opens a prompt or a dialog holds its
// answers.
using KeyGroups = std::vector<std::vector<uint16_t>>;

std::vector<uint16_t> Typed(std::string_view text) {
  std::vector<uint16_t> codes;
  for (char c : text) codes.push_back(Letter(c));
  return codes;
}

std::vector<uint16_t> Join(std::initializer_list<std::vector<uint16_t>> parts) {
  std::vector<uint16_t> codes;
  for (const auto& part : parts) codes.insert(codes.end(), part.begin(), part.end());
  return codes;
}

// Ten lines of picture, each cell its own, and the cursor at (2, 3).
void DrawFixture(TestEditor& test) {
  for (int line = 0; line < 10; ++line) {
    std::string text;
    for (int column = 0; column < 80; ++column) text += static_cast<char>('!' + (column + 7 * line) % 90);
    PutText(test, 0, line, text, static_cast<uint8_t>(0x10 + line));
  }
  test.Place(2, 3, 0, 0);
}

// A binary picture of six lines, 80 columns: cell (c, l) holds 'a' + l in colour c.
void WriteBinary(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  for (int line = 0; line < 6; ++line) {
    for (int column = 0; column < 80; ++column) {
      bytes.push_back(static_cast<uint8_t>('a' + line));
      bytes.push_back(static_cast<uint8_t>(column));
    }
  }
  testing::WriteFile(path, bytes);
}

size_t ErrorTones(TestEditor& test) {
  size_t count = 0;
  for (const RecordedTone& tone : test.platform.speaker.tones) count += tone == kErrorTone;
  return count;
}

// Each kind of change: one step, undone to the page before it and redone to
// the page after it, and nothing more to undo past it.
TEST(UndoHistory, EveryKindOfChangeIsOneStepUndoneAndRedoneExactly) {
  const std::vector<uint16_t> mark = {Alt('b'), kRight, kRight, kDown};
  struct Case {
    const char* name;
    KeyGroups keys;
  };
  const Case cases[] = {
      {"typing a character", {{Letter('x')}}},
      {"typing in insert mode", {{kInsert, Letter('x')}}},
      {"an F-key character", {{F(3)}}},
      {"Del", {{kDelete}}},
      {"Backspace", {{kBackspace}}},
      {"delete line", {{Alt('y')}}},
      {"insert line", {{Alt('i')}}},
      {"delete column", {{kAltLeft}}},
      {"insert column", {{kAltRight}}},
      {"a copy stamped", {Join({mark, {Letter('c')}, Times(6, kRight), {Letter('s'), kEscape}})}},
      {"a copy flipped and stamped", {Join({mark, {Letter('c'), Letter('x')}, Times(6, kDown), {Letter('s'), kEscape}})}},
      {"a move", {Join({mark, {Letter('m')}, Times(9, kRight), {Letter('s')}})}},
      {"a move stamped by a click's key", {Join({mark, {Letter('m'), Letter('w')}, Times(30, kDown), {Letter('S')}})}},
      {"a block fill", {Join({mark, {Letter('f'), Letter('c'), Letter('#')}})}},
      {"a block erase", {Join({mark, {Letter('e')}})}},
      {"a block delete", {Join({mark, {Letter('d')}})}},
      {"a block outline", {Join({mark, Times(3, kDown), {Letter('o')}})}},
      {"a global fill", {{Alt('g'), Letter('F'), Letter('a')}}},
      {"a cleared page", {{Alt('c'), kEnter}}},
      {"a load into the page", {Join({{Alt('l')}, Typed("pic.bin"), {kEnter}})}},
      {"a load into a block", {Join({mark, {Letter('l')}, Typed("pic.bin"), {kEnter}}), Times(3, kDown), {Letter('s')}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test;
    testing::InFolder inside(test.folder.Path());
    WriteBinary(test.folder.Path() / "pic.bin");
    DrawFixture(test);
    const std::vector<Cell> before = PageCells(test.editor);
    for (const std::vector<uint16_t>& group : c.keys) test.Press(group);
    ASSERT_EQ(test.State().editMode, EditMode::Normal);
    const std::vector<Cell> after = PageCells(test.editor);
    ASSERT_FALSE(after == before) << "the case changed nothing";
    ASSERT_EQ(ErrorTones(test), 0u);
    EXPECT_EQ(test.editor.history.UndoCount(1), 1u);

    test.Press({Alt('r')});
    EXPECT_TRUE(PageCells(test.editor) == before);
    EXPECT_EQ(test.editor.CurrentPageInfo().modified, 1);
    test.Press({Alt('n')});
    EXPECT_TRUE(PageCells(test.editor) == after);
    test.Press({Alt('r'), Alt('r')});
    EXPECT_TRUE(PageCells(test.editor) == before);
    EXPECT_EQ(ErrorTones(test), 1u) << "a second step to undo";
    EXPECT_TRUE(testing::InvariantsHold(test.State()));
  }
}

// Moving a block, a floating copy, marking, the colours and the views change
// no cell: no step, and Alt+R finds nothing.
TEST(UndoHistory, WhatChangesNoCellIsNoStep) {
  const KeyGroups cases[] = {
      {{Alt('b'), kRight, kDown, Letter('m'), kRight, kDown, kEscape}},
      {{Alt('b'), kRight, kDown, Letter('c'), Letter('x'), Letter('u'), kRight, kEscape}},
      {{Alt('b'), kRight, kDown, kEscape}},
      {{kCtrlUp, kCtrlRight, Alt('z'), Alt('m'), Alt('m'), kCtrlPrintScreen, kDown, kPageDown}},
      {{Alt('c'), Letter('n')}},
  };
  for (const KeyGroups& keys : cases) {
    TestEditor test;
    DrawFixture(test);
    const std::vector<Cell> before = PageCells(test.editor);
    for (const std::vector<uint16_t>& group : keys) test.Press(group);
    EXPECT_TRUE(PageCells(test.editor) == before);
    EXPECT_EQ(test.editor.history.UndoCount(1), 0u);
    test.Press({Alt('r')});
    EXPECT_EQ(ErrorTones(test), 1u);
    EXPECT_TRUE(PageCells(test.editor) == before);
  }
}

TEST(UndoHistory, TypingIsUndoneACharacterAtATimeWithTheCursorGoingBack) {
  TestEditor test;
  test.Type("abc");
  test.Press({Alt('r')});
  EXPECT_EQ(testing::PageText(test, 0, 0, 4), "ab  ");
  EXPECT_EQ(test.State().cursorColumn, 2);
  test.Press({Alt('r'), Alt('r')});
  EXPECT_EQ(testing::PageText(test, 0, 0, 4), "    ");
  EXPECT_EQ(test.State().cursorColumn, 0);
  EXPECT_EQ(ErrorTones(test), 0u);
  test.Press({Alt('r')});
  EXPECT_EQ(ErrorTones(test), 1u);
  test.Press({Alt('n'), Alt('n'), Alt('n')});
  EXPECT_EQ(testing::PageText(test, 0, 0, 4), "abc ");
  EXPECT_EQ(test.State().cursorColumn, 3);
  test.Press({Alt('n')});
  EXPECT_EQ(ErrorTones(test), 2u);
}

// The cursor goes to where the change was made, the view with it.
TEST(UndoHistory, UndoAndRedoShowWhereTheChangeWas) {
  TestEditor test(testing::EditorOptions{.configure = testing::WideCanvas});
  test.Place(150, 400, 80, 390);
  test.Type("q");
  test.Place(0, 0, 0, 0);
  test.Press({Alt('r')});
  EXPECT_EQ(test.State().cursorColumn, 150);
  EXPECT_EQ(test.State().cursorLine, 400);
  EXPECT_TRUE(testing::InvariantsHold(test.State()));
  EXPECT_EQ(test.PageCell(150, 400), kBlankCell);
  test.Place(0, 0, 0, 0);
  test.Press({Alt('n')});
  EXPECT_EQ(test.State().cursorColumn, 151);
  EXPECT_EQ(test.PageCell(150, 400).character, 'q');
  EXPECT_EQ(test.ScreenCell(150 - test.State().leftColumn, 400 - test.State().topLine + 1).character, 'q');
}

TEST(UndoHistory, ANewChangeAfterUndoingDropsTheStepsThatCouldBeRedone) {
  TestEditor test;
  test.Type("abc");
  test.Press({Alt('r'), Alt('r')});
  test.Type("x");
  EXPECT_EQ(testing::PageText(test, 0, 0, 3), "ax ");
  EXPECT_EQ(test.editor.history.RedoCount(1), 0u);
  test.Press({Alt('n')});
  EXPECT_EQ(ErrorTones(test), 1u);
  EXPECT_EQ(testing::PageText(test, 0, 0, 3), "ax ");
  test.Press({Alt('r')});
  EXPECT_EQ(testing::PageText(test, 0, 0, 3), "a  ");
}

TEST(UndoHistory, EachPageKeepsItsOwnHistoryAcrossPageSwitches) {
  TestEditor test;
  ASSERT_EQ(test.editor.pages.pageCount, 2);
  test.Type("one");
  test.Press({Alt('e'), Letter('2')});
  test.Place(0, 1, 0, 0);
  test.Type("two");
  test.Press({Alt('r')});
  EXPECT_EQ(testing::PageText(test, 0, 1, 3), "tw ");
  test.Press({Alt('e'), Letter('1')});
  EXPECT_EQ(testing::PageText(test, 0, 0, 3), "one");
  test.Press({Alt('r'), Alt('r'), Alt('r')});
  EXPECT_EQ(testing::PageText(test, 0, 0, 3), "   ");
  test.Press({Alt('r')});
  EXPECT_EQ(ErrorTones(test), 1u);
  test.Press({Alt('n')});
  test.Press({Alt('e'), Letter('2')});
  test.Press({Alt('n')});
  EXPECT_EQ(testing::PageText(test, 0, 1, 3), "two");
  test.Press({Alt('e'), Letter('1')});
  EXPECT_EQ(testing::PageText(test, 0, 0, 3), "o  ");
  EXPECT_EQ(ErrorTones(test), 1u);
}

// A page copied onto another page is a step of the page it lands on.
TEST(UndoHistory, APageCopiedOntoAnotherIsAStepOfThatPage) {
  TestEditor test;
  DrawFixture(test);
  test.Press({Alt('g'), Letter('c'), Letter('2')});
  test.Press({Alt('e'), Letter('2')});
  EXPECT_EQ(test.PageCell(0, 0).character, '!');
  test.Press({Alt('r')});
  EXPECT_TRUE(PageCells(test.editor) == std::vector<Cell>(80 * 1000, kBlankCell));
  test.Press({Alt('n')});
  EXPECT_EQ(test.PageCell(0, 0).character, '!');
}

// A move carried to the other page: the stamp is a step there, the hole it
// left a step of the page it came from.
TEST(UndoHistory, AMoveToTheOtherPageIsUndoneOnBothPages) {
  TestEditor test;
  DrawFixture(test);
  const std::vector<Cell> first = PageCells(test.editor);
  test.Press({Alt('b'), kRight, kDown, Letter('m'), Letter('p'), Letter('2'), Letter('s')});
  ASSERT_EQ(test.editor.pages.currentPage, 2);
  ASSERT_EQ(test.State().editMode, EditMode::Normal);
  ASSERT_NE(test.PageCell(2, 3), kBlankCell);
  test.Press({Alt('r')});
  EXPECT_TRUE(PageCells(test.editor) == std::vector<Cell>(80 * 1000, kBlankCell));
  test.Press({Alt('e'), Letter('1')});
  // The page the block was lifted from keeps the hole, and comes back whole.
  EXPECT_EQ(test.PageCell(2, 3), kBlankCell);
  test.Press({Alt('r')});
  EXPECT_TRUE(PageCells(test.editor) == first);
  test.Press({Alt('n')});
  EXPECT_EQ(test.PageCell(2, 3), kBlankCell);
}

// A mouse stroke, from the press to the release, is one step however many
// passes it takes; a key while the button is held ends the stroke's step.
void PaintWhileHeld(Editor& editor, const InputEvent& event) {
  if (!event.IsMouse()) return;
  editor.state.leftButton = event.mouse.left;
  if (event.mouse.left) CellAt(editor, event.mouse.column - 1, event.mouse.row - 2) = Cell{'*', 0x0C};
}

TEST(UndoHistory, AStrokeFromPressToReleaseIsOneStep) {
  TestEditor test;
  test.State().mousePresent = true;
  auto input = [&](std::initializer_list<InputEvent> events) {
    for (const InputEvent& event : events) {
      if (event.IsMouse()) {
        test.platform.keyboard.Push(event.mouse);
      } else {
        test.platform.keyboard.Push(event.key);
      }
    }
    while (test.platform.keyboard.Pending() != 0) RunLoopPass(test.editor, 0, PaintWhileHeld);
  };
  auto at = [](int column, bool left) { return InputEvent::MouseChange({.column = column, .row = 2, .left = left}); };
  input({InputEvent::KeyPress(Letter('x'))});
  input({at(3, true), at(4, true)});
  RunLoopPass(test.editor, 0, PaintWhileHeld);  // the wait ends without input while the button is held
  input({at(5, true), at(5, false)});
  EXPECT_EQ(testing::PageText(test, 0, 0, 6), "x *** ");
  EXPECT_EQ(test.editor.history.UndoCount(1), 2u);
  input({InputEvent::KeyPress(Alt('r'))});
  EXPECT_EQ(testing::PageText(test, 0, 0, 6), "x     ");
  input({InputEvent::KeyPress(Alt('n'))});
  EXPECT_EQ(testing::PageText(test, 0, 0, 6), "x *** ");

  // Alt+R while the button is still down undoes the stroke so far.
  input({at(10, true), at(11, true), InputEvent::KeyPress(Alt('r'))});
  EXPECT_EQ(testing::PageText(test, 0, 0, 12), "x ***       ");
  input({at(12, true), at(12, false)});
  input({InputEvent::KeyPress(Alt('r'))});
  EXPECT_EQ(testing::PageText(test, 0, 0, 13), "x ***        ");
  EXPECT_EQ(ErrorTones(test), 0u);
}

TEST(UndoHistory, MoreThanAThousandStepsGoBackToTheStartAndForwardToTheEnd) {
  constexpr int kLines = 20, kColumns = 60;
  TestEditor test;
  for (int line = 0; line < kLines; ++line) {
    std::string text;
    for (int column = 0; column < kColumns; ++column) text += static_cast<char>('A' + (line + column) % 26);
    test.Type(text);
    test.Press({kEnter});
  }
  const std::vector<Cell> typed = PageCells(test.editor);
  ASSERT_EQ(test.editor.history.UndoCount(1), size_t{kLines * kColumns});
  test.Press(Times(kLines * kColumns, Alt('r')));
  EXPECT_TRUE(PageCells(test.editor) == std::vector<Cell>(80 * 1000, kBlankCell));
  EXPECT_EQ(ErrorTones(test), 0u);
  test.Press({Alt('r')});
  EXPECT_EQ(ErrorTones(test), 1u);
  test.Press(Times(kLines * kColumns, Alt('n')));
  EXPECT_TRUE(PageCells(test.editor) == typed);
  EXPECT_EQ(ErrorTones(test), 1u);
}

// Over its bound the history drops its oldest steps; the newest stays however
// large it is.
TEST(UndoHistory, TheMemoryBoundDropsTheOldestSteps) {
  TestEditor test;
  test.Type("a");
  const size_t step = test.editor.history.Bytes();
  ASSERT_GT(step, 0u);
  EXPECT_EQ(test.editor.history.Limit(), size_t{64} << 20);
  test.editor.history.SetLimit(10 * step);
  test.Type("bcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(test.editor.history.UndoCount(1), 10u);
  EXPECT_LE(test.editor.history.Bytes(), 10 * step);
  test.Press(Times(11, Alt('r')));
  EXPECT_EQ(ErrorTones(test), 1u);
  EXPECT_EQ(testing::PageText(test, 0, 0, 17), "abcdefghijklmnop ");

  // A whole-page fill is larger than the bound: it alone is kept.
  const std::vector<Cell> before = PageCells(test.editor);
  test.Press({kCtrlUp, Alt('g'), Letter('F'), Letter('a')});
  EXPECT_EQ(test.PageCell(40, 999).attribute, 0x08);
  EXPECT_EQ(test.editor.history.UndoCount(1), 1u);
  test.Press({Alt('r')});
  EXPECT_TRUE(PageCells(test.editor) == before);
}

// The bound counts both pages: the older page's steps go first.
TEST(UndoHistory, TheBoundDropsTheOldestStepsOfEitherPage) {
  TestEditor test;
  test.Type("a");
  const size_t step = test.editor.history.Bytes();
  test.editor.history.SetLimit(6 * step);
  test.Type("bcd");
  test.Press({Alt('e'), Letter('2')});
  test.Type("wxyz");
  EXPECT_EQ(test.editor.history.UndoCount(1), 2u);
  EXPECT_EQ(test.editor.history.UndoCount(2), 4u);
}

TEST(UndoHistory, SetUpAndTheStartPictureBeginTheHistoryAfresh) {
  TestEditor test;
  test.Type("ab");
  ASSERT_TRUE(vx::SetUp(test.editor));
  test.Press({Alt('r')});
  EXPECT_EQ(ErrorTones(test), 1u);

  test.Type("cd");
  StartPageHistoryAfresh(test.editor);
  test.Press({Alt('r')});
  EXPECT_EQ(ErrorTones(test), 2u);
  EXPECT_EQ(testing::PageText(test, 0, 0, 2), "cd");
}

// A set-up that finds too little memory leaves no pages: the history looks at
// none, and its keys do nothing.
TEST(UndoHistory, ASetUpWithoutPagesLeavesTheHistoryIdle) {
  TestEditor test;
  test.Type("ab");
  ReleasePages(test.editor.pages, test.platform.xms);
  test.State().startMemory = 1000;
  ASSERT_FALSE(vx::SetUp(test.editor));
  EXPECT_FALSE(test.editor.history.Ready());
  RecordChanges(test.editor);
  DispatchKey(test.editor, Alt('r'));
  DispatchKey(test.editor, Alt('n'));
  EXPECT_EQ(test.editor.history.Bytes(), 0u);
}

// The classic undo: Alt+R restores the one snapshot, typing gives it up, and
// Alt+N has nothing to redo.
TEST(UndoHistory, TheClassicUndoKeepsTheOneSnapshot) {
  TestEditor test;
  test.editor.settings.classicUndo = true;
  test.Type("ab");
  test.Press({Alt('r')});
  EXPECT_EQ(ErrorTones(test), 1u);
  EXPECT_EQ(testing::PageText(test, 0, 0, 2), "ab");
  test.Press({kHome, Alt('i'), Alt('i')});
  test.Press({Alt('r')});  // back to before the second insert
  EXPECT_EQ(testing::PageText(test, 0, 0, 2), "  ");
  EXPECT_EQ(testing::PageText(test, 0, 1, 2), "ab");
  EXPECT_EQ(testing::PageText(test, 0, 2, 2), "  ");
  EXPECT_EQ(ErrorTones(test), 1u);
  const std::vector<Cell> page = PageCells(test.editor);
  test.Press({Alt('n')});
  EXPECT_EQ(ErrorTones(test), 2u);
  EXPECT_TRUE(PageCells(test.editor) == page);
  EXPECT_EQ(test.editor.history.Bytes(), 0u);
}

}  // namespace
}  // namespace vx
