/*
 * Checks the commands behind Alt+G, which act on a whole page: C copies the current page to
 * another one, F fills the page with the current attribute (A) or with a typed character (B). The
 * tests feed the keys of the menu and its questions in one go, then compare all cells of the page,
 * the modified marks in pageInfo and the status line. The last test runs a fill while a moved
 * block floats.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_test_support.h"
#include "blocks/blocks.h"
#include "core/refresh.h"
#include "core/view.h"

namespace vx {
namespace {

using namespace keys;
using testing::EditorOptions;
using testing::kErrorTone;
using testing::Letter;
using testing::PageCells;
using testing::PageText;
using testing::PutText;
using testing::TestEditor;

void OnePage(ConfigRecord& record) { record.maxPages = 1; }

TEST(GlobalCommands, PageCopyBothWays) {
  for (int from : {1, 2}) {
    // Swaps the two page numbers: 3 - 1 = 2 and 3 - 2 = 1.
    const int to = 3 - from;
    TestEditor test;
    ASSERT_EQ(test.editor.pages.pageCount, 2);
    if (from == 2) ShowPage(test.editor, 2);
    PutText(test, 5, 7, "source", 0x1E);
    test.Press({Alt('g'), Letter('c'), Letter('0' + to)});
    EXPECT_EQ(test.editor.pages.currentPage, from);
    // Pages are numbered from 1 but pageInfo from 0. The copy has to mark its target as modified
    // although that page isn't the one shown.
    EXPECT_EQ(test.editor.pageInfo[to - 1].modified, 1);
    const std::vector<Cell> copied = PageCells(test.editor);
    test.Press({Alt('e'), Letter('0' + to)});
    EXPECT_EQ(test.editor.pages.currentPage, to);
    EXPECT_TRUE(PageCells(test.editor) == copied);
  }
}

TEST(GlobalCommands, ThePageCopyQuestion) {
  TestEditor test;
  std::string question;
  test.platform.keyboard.onWait = [&] {
    // The question stands on the top row only while the prompt waits, so it is read from inside
    // the wait. With one key left, 3, 9 and 0 have been taken already, which shows that the
    // question stayed up after them.
    if (test.platform.keyboard.Pending() == 0 && test.later.size() == 1) question = test.ScreenText(0);
    test.TypeLaterKey();
  };
  PutText(test, 0, 0, "one");
  test.Later({Letter('c'), Letter('3'), Letter('9'), Letter('0'), Letter('1')});
  test.Press({Alt('g')});
  EXPECT_EQ(question.substr(0, 29), "Copy Current Page to (1-2) : ");
  EXPECT_EQ(test.ScreenCell(0, 0).attribute, 0x0F);
  // 3, 9 and 0 were ignored; 1 is the page itself: nothing copied.
  EXPECT_EQ(test.editor.pageInfo[1].modified, 0);
  EXPECT_EQ(test.ScreenText(0).substr(1, 8), PositionText(test.State()));
  test.Press({Alt('e'), Letter('2')});
  EXPECT_EQ(PageText(test, 0, 0, 3), "   ");
}

TEST(GlobalCommands, CopyWithOnePageBeepsAndTheMenuWaits) {
  TestEditor test(EditorOptions{.configure = OnePage});
  ASSERT_EQ(test.editor.pages.pageCount, 1);
  PutText(test, 0, 0, "x");
  // C must beep instead of asking for a number, or it would swallow the F and A that follow.
  test.Press({Alt('g'), Letter('c'), Letter('f'), Letter('a')});
  ASSERT_FALSE(test.platform.speaker.tones.empty());
  EXPECT_EQ(test.platform.speaker.tones.front(), kErrorTone);
  // After the beep the menu still took F.
  EXPECT_EQ(test.PageCell(0, 0).attribute, test.State().attribute);
}

TEST(GlobalCommands, FillEveryCellOfThePage) {
  TestEditor test;
  test.State().attribute = 0x1E;
  PutText(test, 0, 0, "x", 0x07);
  // Filling with A changes colours only: "x" keeps its character and empty cells keep character 0.
  // (79, 999) is the last cell of the page, so the fill has to reach its very end.
  test.Press({Alt('g'), Letter('F'), Letter('a')});
  EXPECT_EQ(test.PageCell(0, 0), (Cell{'x', 0x1E}));
  EXPECT_EQ(test.PageCell(79, 999), (Cell{0, 0x1E}));
  EXPECT_EQ(test.PageCell(40, 500), (Cell{0, 0x1E}));
  EXPECT_EQ(test.ScreenCell(5, 5).attribute, 0x1E);
  test.Press({Alt('r')});
  EXPECT_EQ(test.PageCell(79, 999), kBlankCell);
  EXPECT_EQ(test.PageCell(0, 0), (Cell{'x', 0x07}));
}

TEST(GlobalCommands, EscapeChangesNothing) {
  // ESC is tried at the menu itself, at the page question and at the fill question. The loop takes
  // each list by value, so Alt+G can be put in front of it.
  for (std::vector<uint16_t> keys : {std::vector<uint16_t>{kEscape}, {Letter('c'), kEscape}, {Letter('f'), kEscape}}) {
    TestEditor test;
    PutText(test, 0, 0, "keep", 0x2E);
    const std::vector<Cell> before = PageCells(test.editor);
    const std::string status = test.ScreenText(0);
    keys.insert(keys.begin(), Alt('g'));
    test.Press(keys);
    EXPECT_TRUE(PageCells(test.editor) == before);
    EXPECT_EQ(test.editor.pageInfo[1].modified, 0);
    EXPECT_EQ(test.ScreenText(0), status);
  }
}

// A whole-page fill while a move floats changes the page under the block: the
// lifted block itself is kept, and ESC still puts it back (ESC of a move
// gives back the page as the last snapshot held it, from before the fill).
TEST(GlobalCommands, AFillWhileAMoveFloatsKeepsTheLiftedBlock) {
  TestEditor test;
  PutText(test, 0, 0, "lift", 0x07);
  test.Press({Alt('b'), kRight, kRight, kRight, Letter('m'), kDown});
  test.Press({Alt('g'), Letter('f'), Letter('b'), Letter('.')});
  EXPECT_EQ(test.State().editMode, EditMode::BlockMove);
  EXPECT_EQ(PageText(test, 0, 5, 4), "....");
  EXPECT_EQ(test.ScreenCell(0, 2).character, 'l');  // still floating, as lifted
  test.Press({kEscape});
  EXPECT_EQ(PageText(test, 0, 0, 4), "lift");
  // Blank means two things here: the block was not stamped where it floated, and the dots of the
  // fill are gone too.
  EXPECT_EQ(PageText(test, 0, 1, 4), "    ");
}

}  // namespace
}  // namespace vx
