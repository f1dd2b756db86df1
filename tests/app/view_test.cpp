/*
 * Drives an editor built by TestEditor with key presses and checks what switching pages, clearing,
 * changing the number of text lines and hiding the status line do to its state, page cells and
 * screen. Place sets the cursor and the view first, because most expectations compare the cursor's
 * line with the top line. Rows count from 1 and include the status line, so the cursor's screen
 * row is its line minus the top line, plus the status rows, plus 1. Keys meant for a prompt are
 * queued with Later before Press sends the key that opens it.
 */
#include <gtest/gtest.h>

#include "core/view.h"
#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::EditorOptions;
using testing::InvariantsHold;
using testing::TestEditor;

TEST(SwitchPage, KeepsBothPagesAndTheCursor) {
  TestEditor test;
  test.Place(10, 40, 0, 30);
  test.Type("one");
  // Taken so that the later check of undoValid shows that switching pages drops a snapshot.
  TakeSnapshot(test.editor);
  bool prompted = false;
  // This hook runs while the editor waits for a key. It has to type the queued answer itself, and
  // it looks at the screen while the prompt still covers the status line.
  test.platform.keyboard.onWait = [&] {
    test.TypeLaterKey();
    // The prompt fills cells 0 to 19, so the cursor stands at column 21, counted from 1. Cell 14
    // is the "1" of "(1-2)", in a brighter attribute than the text.
    prompted = prompted || (test.ScreenText(0).starts_with("Swap To Page (1-2)? ") &&
                            test.ScreenCell(0, 0).attribute == 0x0E && test.ScreenCell(14, 0).attribute == 0x0F &&
                            test.platform.screen.CursorColumn() == 21);
  };
  test.Later({keys::CharacterKey('2')});
  test.Press({keys::Alt('e')});
  EXPECT_TRUE(prompted);
  EXPECT_EQ(test.editor.pages.currentPage, 2);
  EXPECT_EQ(test.PageCell(10, 40), kBlankCell);
  // Column 10 plus the three letters of "one": the cursor belongs to the view and not to the page,
  // so "two" starts at 13 on page 2.
  EXPECT_EQ(test.State().cursorColumn, 13);
  EXPECT_EQ(test.State().cursorLine, 40);
  EXPECT_EQ(test.State().topLine, 30);
  EXPECT_FALSE(test.State().undoValid);
  EXPECT_EQ(test.ScreenText(0).substr(23, 6), "Page:2");
  test.Type("two");
  test.Later({keys::CharacterKey('1')});
  test.Press({keys::Alt('e')});
  EXPECT_EQ(test.PageCell(10, 40).character, 'o');
  EXPECT_EQ(test.PageCell(12, 40).character, 'e');
  test.Later({keys::CharacterKey('2')});
  test.Press({keys::Alt('e')});
  EXPECT_EQ(test.PageCell(13, 40).character, 't');
}

TEST(SwitchPage, OtherKeysChangeNothingAndRestoreTheTopRow) {
  // Page 3 does not exist, page 1 is current already, and the plain code 0x0032 differs from
  // CharacterKey('2'), which the prompt accepts.
  for (uint16_t key : {keys::CharacterKey('3'), keys::CharacterKey('1'), uint16_t{0x0032} /* keypad 2 */,
                       keys::kEscape}) {
    TestEditor test;
    const std::string statusLine = test.ScreenText(0);
    test.Later({key});
    test.Press({keys::Alt('e')});
    EXPECT_EQ(test.editor.pages.currentPage, 1) << std::hex << key;
    EXPECT_EQ(test.ScreenText(0), statusLine);
  }
}

// Alt+E and the page number sent together (typed fast, or pasted) reach the
// prompt as they came: the number answers it and nothing is left waiting.
TEST(SwitchPage, TakesTheNumberTypedAheadOfThePrompt) {
  TestEditor test;
  test.Press({keys::Alt('e'), keys::CharacterKey('2'), keys::CharacterKey('x')});
  EXPECT_EQ(test.editor.pages.currentPage, 2);
  EXPECT_EQ(test.PageCell(0, 0).character, 'x') << "the key after the answer is typed on page 2";
  test.Press({keys::Alt('e'), keys::CharacterKey('1')});
  EXPECT_EQ(test.editor.pages.currentPage, 1);
  EXPECT_EQ(test.PageCell(0, 0), kBlankCell);
}

TEST(SwitchPage, WithOnePageOnlyBeeps) {
  TestEditor test(EditorOptions{.xmsPresent = false});
  test.Press({keys::Alt('e')});
  EXPECT_EQ(test.platform.speaker.tones, (std::vector<RecordedTone>{{100, 200}}));
  EXPECT_EQ(test.platform.keyboard.Pending(), 0u);
}

TEST(ClearScreen, ClearsOnlyWhenAnsweredYes) {
  struct Case {
    uint16_t answer;
    bool clears;
  };
  for (const Case& c : {Case{keys::kEnter, true}, Case{keys::CharacterKey('y'), true},
                        Case{keys::CharacterKey('n'), false}, Case{keys::kEscape, false}}) {
    TestEditor test;
    test.editor.settings.classicUndo = true;  // the one snapshot
    test.Type("abc");
    test.Press({keys::Alt('y'), keys::Alt('r')});  // leaves no snapshot
    test.Press({keys::Alt('i')});                   // leaves one
    test.Press({keys::Alt('c'), keys::kDown, c.answer});
    EXPECT_EQ(test.PageCell(0, 1) == kBlankCell, c.clears);
    EXPECT_EQ(test.editor.CurrentPageInfo().modified == 0, c.clears);
    EXPECT_TRUE(test.State().undoValid);
    test.Press({keys::Alt('r')});  // the snapshot taken before the clear survives it
    EXPECT_EQ(test.PageCell(0, 0).character, 'a');
  }
}

TEST(TextLines, FiftyLinesAtTheEndOfTheCanvasMovesTheViewBack) {
  TestEditor test;
  test.Place(0, 980, 0, 976);
  test.Press({keys::Alt('m')});
  EXPECT_EQ(test.State().screenRows, 50);
  // Fifty rows less the status line show 49 lines, and 999 - 49 + 1 = 951 is the last top line
  // that stays on the canvas.
  EXPECT_EQ(test.State().topLine, 951);
  EXPECT_EQ(test.State().cursorLine, 999);
  EXPECT_EQ(test.State().screenRow, 50);
  EXPECT_TRUE(InvariantsHold(test.State()));
  EXPECT_EQ(test.platform.screen.Rows(), 50);
}

TEST(TextLines, BackToTwentyFiveKeepsTheCursorOnItsLine) {
  TestEditor test(EditorOptions{.configure = [](ConfigRecord& r) { r.screenResolution = 1; }});
  test.Place(5, 45, 0, 0);
  test.Press({keys::Alt('m')});
  EXPECT_EQ(test.State().screenRows, 25);
  EXPECT_EQ(test.State().cursorLine, 45);
  EXPECT_EQ(test.State().screenRow, 25);
  EXPECT_TRUE(InvariantsHold(test.State()));
}

TEST(TextLines, WithoutVgaAltMIsIgnored) {
  TestEditor test;
  test.State().vgaPresent = false;
  test.Press({keys::Alt('m')});
  EXPECT_EQ(test.State().screenRows, 25);
}

TEST(FullScreen, TwiceReturnsToTheSameViewAndCursor) {
  TestEditor test;
  test.Place(7, 30, 0, 20);
  test.Press({keys::kCtrlPrintScreen});
  EXPECT_EQ(test.State().statusRows, 0);
  // The top line stays at 20 while the status row goes: 30 - 20 + 0 + 1 = 11.
  EXPECT_EQ(test.State().screenRow, 11);
  test.Press({keys::kCtrlPrintScreen});
  EXPECT_EQ(test.State().topLine, 20);
  EXPECT_EQ(test.State().screenRow, 12);
  EXPECT_TRUE(InvariantsHold(test.State()));
}

TEST(FullScreen, AtTheEndOfTheCanvasTheViewStaysInside) {
  TestEditor test;
  CellAt(test.editor, 0, 999) = Cell{'E', 0x0E};
  test.Place(0, 999, 0, 976);
  test.Press({keys::kCtrlPrintScreen});
  EXPECT_EQ(test.State().topLine, 975);  // the row gained shows line 975, not a line past 999
  EXPECT_EQ(test.State().cursorLine, 999);
  EXPECT_EQ(test.ScreenCell(0, 24), (Cell{'E', 0x0E}));
  EXPECT_TRUE(InvariantsHold(test.State()));

  test.Place(0, 999, 0, 975);
  test.Press({keys::kCtrlPrintScreen});  // the status line comes back over the cursor's row
  EXPECT_EQ(test.State().cursorLine, 999);
  EXPECT_EQ(test.State().screenRow, 25);
  EXPECT_TRUE(InvariantsHold(test.State()));
}

}  // namespace
}  // namespace vx
