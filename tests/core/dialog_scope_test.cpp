#include "core/dialog_scope.h"

#include <gtest/gtest.h>

#include "core/view.h"
#include "platform/key_codes.h"
#include "headless_editor.h"

namespace vx {
namespace {

using testing::HeadlessEditor;

// The frame a dialog runs in: 25 lines while it runs when the user chose 50,
// the choice, the cursor and the screen given back when it ends.
TEST(DialogScope, RunsInTwentyFiveLinesAndGivesTheEditorBack) {
  HeadlessEditor test;
  ToggleLines50(test.editor);
  test.Place(5, 30, 0, 0);
  const std::string statusLine = test.ScreenText(0);
  const uint16_t shape = test.platform.screen.CursorShape();
  {
    DialogScope dialog(test.editor, {.lines = DialogFrame::Lines::TwentyFive});
    ASSERT_TRUE(dialog.Open());
    EXPECT_EQ(test.platform.screen.Rows(), 25);
    EXPECT_TRUE(test.State().lines50) << "the user's choice is kept";
    test.platform.screen.SetCursorShape(TextScreen::kCursorHidden);
    test.platform.screen.FillCells(0, 0, TextScreen::kColumns, Cell{'x', 0x07});
  }
  EXPECT_EQ(test.platform.screen.Rows(), 50);
  EXPECT_EQ(test.ScreenText(0), statusLine);
  EXPECT_EQ(test.platform.screen.CursorShape(), shape);
  EXPECT_EQ(test.platform.screen.CursorColumn(), 6);
  EXPECT_EQ(test.platform.screen.CursorRow(), 32);
}

// A dialog that acts only in Normal mode does nothing in a block mode: the
// scope is not open and puts nothing back; one that acts in every mode opens.
TEST(DialogScope, StaysClosedInABlockModeForANormalModeDialog) {
  HeadlessEditor test;
  test.State().editMode = EditMode::BlockMark;
  test.platform.screen.FillCells(0, 0, TextScreen::kColumns, Cell{'x', 0x07});
  {
    DialogScope dialog(test.editor, {});
    EXPECT_FALSE(dialog.Open());
  }
  EXPECT_EQ(test.ScreenText(0), std::string(80, 'x')) << "nothing was redrawn";
  DialogScope everyMode(test.editor, {.normalModeOnly = false});
  EXPECT_TRUE(everyMode.Open());
}

// The top-row frame redraws only the status line the question was asked on.
TEST(DialogScope, TopRowFrameRedrawsOnlyTheTopRow) {
  HeadlessEditor test;
  const std::string statusLine = test.ScreenText(0);
  {
    DialogScope dialog(test.editor, {.redraw = DialogFrame::Redraw::TopRow});
    test.platform.screen.FillCells(0, 0, TextScreen::kColumns, Cell{'q', 0x07});
    test.platform.screen.FillCells(0, 5, TextScreen::kColumns, Cell{'p', 0x07});
  }
  EXPECT_EQ(test.ScreenText(0), statusLine);
  EXPECT_EQ(test.ScreenText(5), std::string(80, 'p')) << "the picture was not redrawn";
}

}  // namespace
}  // namespace vx
