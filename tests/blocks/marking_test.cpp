/*
 * Exercises block marking from Alt+B to the command or ESC that ends it. The cell under the cursor
 * at Alt+B becomes the anchor and the cursor is the opposite corner, both inside the block. The
 * highlight exists on the screen only, so the tests read screen cells and page cells separately.
 * Block modes need the status line, even in full screen, and copy and move take the cursor back to
 * the anchor before the block floats.
 */
#include <gtest/gtest.h>

#include "block_test_support.h"
#include "blocks/blocks.h"
#include "core/refresh.h"

namespace vx {
namespace {

using namespace keys;
using testing::EditorOptions;
using testing::InvariantsHold;
using testing::Letter;
using testing::PutText;
using testing::TestEditor;
using testing::Times;

// With this configuration statusRows is 0 in normal editing and 1 in a block mode.
void FullScreen(ConfigRecord& record) { record.startFullScreen = 1; }

// Fills lines 0-9, columns 0-19 with letters in one colour.
void Paint(TestEditor& test, uint8_t attribute) {
  for (int line = 0; line < 10; ++line) PutText(test, 0, line, "abcdefghijklmnopqrst", attribute);
}

TEST(BlockMarking, TheHighlightRunsFromTheAnchorToTheCursorOnTheScreenOnly) {
  for (uint8_t attribute : {uint8_t{0x1E}, uint8_t{0x9F}, uint8_t{0x07}}) {
    TestEditor test;
    Paint(test, attribute);
    test.Place(2, 1, 0, 0);
    test.Press({Alt('b'), kRight, kRight, kDown, kDown});
    const EditorState& state = test.State();
    EXPECT_EQ(state.editMode, EditMode::BlockMark);
    // The anchor is 2,1; two steps right and two down give 2 + 2 = 4 and 1 + 2 = 3.
    EXPECT_EQ((Region{state.blockLeft, state.blockTop, state.blockRight, state.blockBottom}), (Region{2, 1, 4, 3}));
    EXPECT_EQ(test.ScreenText(0).substr(0, 6), "BLOCK:");
    // The loops reach past the block on all four sides, so a highlight one cell too wide or too
    // high is caught too.
    for (int line = 0; line < 6; ++line) {
      for (int column = 0; column < 7; ++column) {
        const bool inside = column >= 2 && column <= 4 && line >= 1 && line <= 3;
        const uint8_t shown = inside ? HighlightAttribute(attribute) : attribute;
        EXPECT_EQ(test.ScreenCell(column, line + 1).attribute, shown) << column << "," << line;
        EXPECT_EQ(test.PageCell(column, line).attribute, attribute);
      }
    }
  }
  EXPECT_EQ(HighlightAttribute(0x9F), 0x79);  // blink dropped, intensity kept
  // Foreground and background colours change places while the intensity bit stays in the
  // foreground: 0x1E has background 1, foreground 6 and intensity 8, which gives 0x60 + 8 + 1 =
  // 0x69.
  EXPECT_EQ(HighlightAttribute(0x1E), 0x69);
}

TEST(BlockMarking, ACursorAboveOrLeftOfTheAnchorShowsNoHighlightAndALetterCancels) {
  // Either key puts the cursor at 4 on one axis while the anchor stays at 5, so the block would
  // run backwards.
  for (uint16_t away : {kUp, kLeft}) {
    TestEditor test;
    Paint(test, 0x1E);
    test.Place(5, 5, 0, 0);
    test.Press({Alt('r')});  // nothing to undo yet
    TakeSnapshot(test.editor);
    test.Press({Alt('b'), away});
    for (int row = 1; row <= 10; ++row) {
      for (int column = 0; column < 20; ++column) ASSERT_EQ(test.ScreenCell(column, row).attribute, 0x1E);
    }
    test.Press({Letter('c')});
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
    // Although a snapshot was taken just before marking, the cancelled block leaves nothing to
    // undo.
    EXPECT_FALSE(test.State().undoValid);
    EXPECT_EQ(test.PageCell(5, 5).character, 'f');
  }
}

TEST(BlockMarking, AnAnchorAboveTheViewIsHighlightedFromTheFirstPictureRow) {
  TestEditor test;
  // More lines than one picture holds, so the rows still have text in them after Page Down.
  for (int line = 0; line < 60; ++line) PutText(test, 0, line, "xxxx", 0x1E);
  test.Place(1, 0, 0, 0);
  test.Press({Alt('b'), kPageDown, kRight});
  ASSERT_GT(test.State().topLine, 0);
  EXPECT_EQ(test.ScreenCell(1, 1).attribute, HighlightAttribute(0x1E));
  EXPECT_EQ(test.ScreenCell(0, 1).attribute, 0x1E);
  // screenRow counts from 1 and ScreenCell rows from 0, hence the - 1. The block spans columns 1
  // and 2, so column 3 must keep its colour.
  EXPECT_EQ(test.ScreenCell(2, test.State().screenRow - 1).attribute, HighlightAttribute(0x1E));
  EXPECT_EQ(test.ScreenCell(3, test.State().screenRow - 1).attribute, 0x1E);
}

// With the status line hidden, marking shows it and keeps the cursor on its
// canvas cell and on the picture; leaving the block mode hides it again.
TEST(BlockMarking, FullScreenShowsTheStatusLineWhileTheCursorKeepsItsCell) {
  struct Case {
    const char* name;
    int line, topLine;
    int topAfter, rowAfter;
  };
  const Case cases[] = {
      {"view scrolled, cursor on the first row", 10, 10, 10, 2},
      {"view at the top, cursor on the bottom row", 24, 0, 1, 25},
      {"view at the end, cursor on the bottom row", 999, 975, 976, 25},
      {"view at the top, cursor in the middle", 12, 0, 0, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test(EditorOptions{.configure = FullScreen});
    test.Place(3, c.line, 0, c.topLine);
    test.Press({Alt('b')});
    // A reference to the live state, so the checks after ESC see the new values.
    const EditorState& state = test.State();
    EXPECT_EQ(state.statusRows, 1);
    EXPECT_EQ(state.cursorLine, c.line);
    EXPECT_EQ(state.topLine, c.topAfter);
    EXPECT_EQ(state.screenRow, c.rowAfter);
    EXPECT_EQ(state.markTopLine, c.topAfter);
    EXPECT_TRUE(InvariantsHold(state));
    EXPECT_EQ(test.ScreenText(0).substr(0, 6), "BLOCK:");
    test.Press({kEscape});
    EXPECT_EQ(state.statusRows, 0);
    EXPECT_EQ(state.editMode, EditMode::Normal);
    EXPECT_EQ(state.cursorLine, c.line);
    EXPECT_TRUE(InvariantsHold(state));
  }
}

TEST(BlockMarking, AfterTextTheStatusLineStaysInFullScreen) {
  TestEditor test(EditorOptions{.configure = FullScreen});
  test.Press({Alt('b'), Letter('t'), Letter('l')});
  EXPECT_EQ(test.State().editMode, EditMode::Normal);
  EXPECT_EQ(test.State().statusRows, 1);
  EXPECT_TRUE(InvariantsHold(test.State()));
}

// Ctrl+PrtSc in a block mode would take away the row the marks are placed
// against: the status line stays until the block mode ends.
TEST(BlockMarking, FullScreenToggleWaitsForTheBlockModeToEnd) {
  // The zero character stands for marking alone; C and M test the same toggle with a floating
  // block.
  for (char command : {'\0', 'c', 'm'}) {
    TestEditor test;
    PutText(test, 0, 3, "abc", 0x1E);
    test.Place(0, 3, 0, 0);
    test.Press({Alt('b'), kRight});
    if (command != '\0') test.Press({Letter(command), kDown});
    test.Press({kCtrlPrintScreen});
    // The fullScreen flag changes at once, while statusRows follows only when ESC ends the mode.
    EXPECT_TRUE(test.State().fullScreen);
    EXPECT_EQ(test.State().statusRows, 1);
    EXPECT_TRUE(InvariantsHold(test.State()));
    EXPECT_NE(test.ScreenText(0).find("ESC"), std::string::npos);
    if (command == '\0') {
      EXPECT_EQ(test.ScreenCell(1, 4).attribute, HighlightAttribute(0x1E));
    } else {
      EXPECT_EQ(test.ScreenCell(0, 5).character, 'a');  // the floating block on line 4
    }
    test.Press({kEscape});
    EXPECT_EQ(test.State().statusRows, 0);
    EXPECT_TRUE(InvariantsHold(test.State()));
    EXPECT_EQ(test.PageCell(0, 3).character, 'a');
  }
}

TEST(BlockMarking, TabAndShiftTabMoveTheCorner) {
  TestEditor test;
  test.Place(2, 0, 0, 0);
  test.Press({Alt('b'), kTab});
  EXPECT_GT(test.State().blockRight, 2);
  const int right = test.State().blockRight;
  EXPECT_EQ(test.ScreenCell(right, 1).attribute, HighlightAttribute(0x07));
  test.Press({kShiftTab});
  EXPECT_LT(test.State().blockRight, right);
}

TEST(BlockMarking, OneCellBlocks) {
  TestEditor test;
  PutText(test, 7, 4, "Q", 0x2E);
  test.Place(7, 4, 0, 0);
  // Without a movement the anchor and the cursor are the same cell, and the width is 7 - 7 + 1 =
  // 1.
  test.Press({Alt('b'), Letter('C')});
  EXPECT_EQ(test.State().editMode, EditMode::BlockCopy);
  EXPECT_EQ(test.State().floatWidth, 1);
  EXPECT_EQ(test.State().floatHeight, 1);
  test.Press({kRight, Letter('s'), kEscape});
  EXPECT_EQ(test.PageCell(8, 4), (Cell{'Q', 0x2E}));

  // The cursor was left on the stamped copy in column 8, so one step left reaches the original,
  // and only that cell is erased.
  test.Press({kLeft, Alt('b'), Letter('e')});
  EXPECT_EQ(test.PageCell(7, 4), kBlankCell);
  EXPECT_EQ(test.PageCell(8, 4), (Cell{'Q', 0x2E}));
  EXPECT_EQ(test.State().editMode, EditMode::Normal);
}

TEST(BlockMarking, AltBOutsideNormalAndOtherLettersDoNothing) {
  TestEditor test;
  test.Place(3, 3, 0, 0);
  // C puts the cursor back on 3,3 and the next keys float the block to 4,4. If the second Alt+B
  // started a new mark, blockLeft would become 4.
  test.Press({Alt('b'), kRight, Letter('c'), kRight, kDown, Alt('b')});
  EXPECT_EQ(test.State().editMode, EditMode::BlockCopy);
  EXPECT_EQ(test.State().blockLeft, 3);
  test.Press({kEscape, Alt('b'), Letter('z'), Letter('1'), Letter(' ')});
  EXPECT_EQ(test.State().editMode, EditMode::BlockMark);
}

TEST(BlockMarking, LiftingPutsTheCursorOnTheAnchorAndTheViewWhereMarkingBegan) {
  for (char command : {'c', 'm'}) {
    TestEditor test;
    PutText(test, 10, 30, "move me");
    test.Place(10, 30, 0, 20);
    test.Press({Alt('b')});
    test.Press(Times(6, kRight));
    test.Press(Times(20, kDown));
    ASSERT_GT(test.State().topLine, 20);
    test.Press({Letter(command)});
    const EditorState& state = test.State();
    EXPECT_EQ(state.cursorColumn, 10);
    EXPECT_EQ(state.cursorLine, 30);
    EXPECT_EQ(state.topLine, 20);
    EXPECT_EQ(state.floatWidth, 7);
    EXPECT_EQ(state.floatHeight, 21);
    EXPECT_TRUE(state.undoValid);
    EXPECT_EQ(test.editor.CurrentPageInfo().modified, 1);
    // A move empties the source cells as soon as the block is lifted, while a copy leaves them as
    // they were.
    EXPECT_EQ(test.PageCell(10, 30).character, command == 'm' ? 0 : 'm');
    EXPECT_EQ(test.ScreenCell(10, 11).character, 'm');  // the floating block at the cursor
    EXPECT_TRUE(InvariantsHold(state));
  }
}

// A switch to 25 lines while marking must not leave the lifted block's anchor
// below the screen.
TEST(BlockMarking, LiftingAfterA50LineSwitchKeepsTheCursorOnThePicture) {
  TestEditor test(EditorOptions{.configure = [](ConfigRecord& r) { r.screenResolution = 1; }});
  test.Place(0, 45, 0, 0);
  test.Press({Alt('b'), kRight, Alt('m'), Letter('c')});
  EXPECT_EQ(test.State().cursorLine, 45);
  EXPECT_TRUE(InvariantsHold(test.State()));
}

}  // namespace
}  // namespace vx
