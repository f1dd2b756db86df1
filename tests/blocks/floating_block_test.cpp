/*
 * Drives a whole editor with key presses to check blocks that float over the page while being
 * copied or moved. MarkAndLift marks a block and types the command that lifts it; the tests then
 * move it with the cursor keys, turn it over with letters, and stamp it with S or drop it with
 * ESC. Results are read in two places: page cells show what has been written, screen cells also
 * show the block still floating. With the status line on screen row 0 and the view at the top,
 * page line n is seen on row n + 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_test_support.h"
#include "blocks/blocks.h"
#include "platform/cp437.h"

namespace vx {
namespace {

using namespace keys;
using testing::EditorOptions;
using testing::InvariantsHold;
using testing::Letter;
using testing::PageCells;
using testing::PageText;
using testing::PutText;
using testing::TestEditor;
using testing::Times;

// Marks the block from (column, line), `width` x `height`, and types `command`.
void MarkAndLift(TestEditor& test, int column, int line, int width, int height, char command) {
  test.Place(column, line, 0, 0);
  test.Press({Alt('b')});
  // The marking includes the cell it starts on, hence one press less than the size: a 3 x 2 block
  // from (4, 2) takes two Right and one Down and ends on (6, 3).
  test.Press(Times(width - 1, kRight));
  test.Press(Times(height - 1, kDown));
  // Once lifted, the block floats with its top left corner at the cursor, which is back on
  // (column, line). Callers count their moves from there: 10 Right and 5 Down after a lift at (0,
  // 0) put the corner on (10, 5).
  test.Press({Letter(command)});
}

// The characters of a block's rows read from the page.
std::vector<std::string> Rows(TestEditor& test, int column, int line, int width, int height) {
  std::vector<std::string> rows;
  for (int row = 0; row < height; ++row) {
    std::string text;
    // The byte is taken raw, unlike in PageText: an untouched cell gives character 0, not a space,
    // so it can't pass for a typed space.
    for (int j = 0; j < width; ++j) text += static_cast<char>(test.PageCell(column + j, line + row).character);
    rows.push_back(text);
  }
  return rows;
}

TEST(FloatingBlock, ACopyFloatsAtTheCursorAndStampsAgainAndAgain) {
  TestEditor test;
  // With it a single Alt+R at the end reaches back past both stamps: (10, 5), written by the first
  // of them, is blank again.
  test.editor.settings.classicUndo = true;  // the one snapshot
  PutText(test, 0, 0, "AB", 0x1E);
  PutText(test, 0, 1, "CD", 0x2F);
  MarkAndLift(test, 0, 0, 2, 2, 'c');
  EXPECT_EQ(test.ScreenText(0).substr(0, 10), "COPY OVER ");
  test.Press(Times(10, kRight));
  test.Press(Times(5, kDown));
  // On the screen at the cursor, not in the page.
  EXPECT_EQ(test.ScreenCell(10, 6), (Cell{'A', 0x1E}));
  // Bottom right cell of the 2 x 2 block: one right and one down from its corner at screen (10,
  // 6).
  EXPECT_EQ(test.ScreenCell(11, 7), (Cell{'D', 0x2F}));
  EXPECT_EQ(test.PageCell(10, 5), kBlankCell);
  // Three steps for a block two wide leave column 12 free between the stamps at 10 and 13, so the
  // later check on (12, 5) shows that moving leaves no trail. The capital S must work like the
  // small one.
  test.Press({Letter('s'), kRight, kRight, kRight, Letter('S')});
  EXPECT_EQ(test.State().editMode, EditMode::BlockCopy);
  test.Press({kEscape});
  EXPECT_EQ(test.State().editMode, EditMode::Normal);
  for (int column : {10, 13}) {
    EXPECT_EQ(test.PageCell(column, 5), (Cell{'A', 0x1E}));
    EXPECT_EQ(test.PageCell(column + 1, 6), (Cell{'D', 0x2F}));
  }
  EXPECT_EQ(test.PageCell(0, 0), (Cell{'A', 0x1E}));
  EXPECT_EQ(test.PageCell(12, 5), kBlankCell);
  // Undo gives back the page as it was before C.
  test.Press({Alt('r')});
  EXPECT_EQ(test.PageCell(10, 5), kBlankCell);
  EXPECT_EQ(test.PageCell(0, 0), (Cell{'A', 0x1E}));
}

// Unlike a copy, a move empties its source as soon as it is lifted and returns to Normal mode
// after one stamp. One Alt+R then takes back the lift and the stamp together.
TEST(FloatingBlock, AMoveLiftsTheBlockAndEndsWithItsStamp) {
  TestEditor test;
  PutText(test, 4, 2, "move");
  MarkAndLift(test, 4, 2, 4, 1, 'm');
  EXPECT_EQ(test.ScreenText(0).substr(0, 10), "MOVE OVER ");
  EXPECT_EQ(test.PageCell(4, 2), kBlankCell);
  test.Press({kDown, Letter('s')});
  EXPECT_EQ(test.State().editMode, EditMode::Normal);
  EXPECT_EQ(PageText(test, 4, 3, 4), "move");
  EXPECT_EQ(PageText(test, 4, 2, 4), "    ");
  test.Press({Alt('r')});
  EXPECT_EQ(PageText(test, 4, 2, 4), "move");
  EXPECT_EQ(PageText(test, 4, 3, 4), "    ");
}

TEST(FloatingBlock, AMoveStampedWhereItCameFromOrCancelledLeavesThePageAsItWas) {
  for (bool cancel : {false, true}) {
    TestEditor test;
    PutText(test, 4, 2, "abcd", 0x1E);
    PutText(test, 4, 3, "efgh", 0x2E);
    const std::vector<Cell> before = PageCells(test.editor);
    // Only three of the four columns are marked, so comparing the whole page also covers the
    // neighbours "d" and "h", which must stay untouched.
    MarkAndLift(test, 4, 2, 3, 2, 'm');
    // Two Right and two Left bring the block back over its source, still mirrored both ways.
    test.Press({Letter('v'), Letter('w'), kRight, kRight, kLeft, kLeft});
    if (cancel) {
      // X leaves the block altered on purpose: ESC has to restore the cells as they were lifted,
      // not as they float now.
      test.Press({Letter('x'), kEscape});
    } else {
      // The second W and V undo the first pair, so the stamp writes the original cells.
      test.Press({Letter('w'), Letter('v'), Letter('s')});
    }
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
    EXPECT_TRUE(PageCells(test.editor) == before) << (cancel ? "ESC" : "stamp");
    // The flags must not outlive the block, or the next one lifted would start out as flipped.
    const BlockFlags flags = test.State().blockFlags;
    EXPECT_FALSE(flags.flippedX || flags.flippedY || flags.mirroredX || flags.mirroredY);
  }
}

// Frame pieces show both the order of the cells and the mirroring of the
// characters; each flip done twice gives the block back.
TEST(FloatingBlock, FlipsAndMirrors) {
  struct Case {
    const char* keys;
    std::vector<std::string> rows;
  };
  // The literals are split before "a" and "b" because both are hex digits: unsplit, the escape
  // would swallow them. The two letters have no mirror image, so they show where a cell went.
  const std::string top = "\xDA\xC4\xB4" "a", bottom = "\xC0\xCD\xBC" "b";
  // X and Y only reorder cells; V and W reorder them and mirror the characters too. For V the top
  // row DA C4 B4 a is reversed to a B4 C4 DA, then mirrored to a C3 C4 BF. In "XV" the two
  // reversals cancel and only the mirroring is left: BF C4 C3 a.
  const Case cases[] = {
      {"x", {"a\xB4\xC4\xDA", "b\xBC\xCD\xC0"}},
      {"y", {bottom, top}},
      {"v", {"a\xC3\xC4\xBF", "b\xC8\xCD\xD9"}},
      {"w", {"\xDA\xCD\xBB" "b", "\xC0\xC4\xB4" "a"}},
      {"xx", {top, bottom}},
      {"yy", {top, bottom}},
      {"vv", {top, bottom}},
      {"ww", {top, bottom}},
      {"XV", {"\xBF\xC4\xC3" "a", "\xD9\xCD\xC8" "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestEditor test;
    PutText(test, 0, 0, top, 0x1E);
    PutText(test, 0, 1, bottom, 0x2E);
    MarkAndLift(test, 0, 0, 4, 2, 'c');
    for (const char* key = c.keys; *key != '\0'; ++key) test.Press({Letter(*key)});
    test.Press({kDown, kDown, kDown, Letter('s')});
    EXPECT_EQ(Rows(test, 0, 3, 4, 2), c.rows);
    // Cells move whole: each keeps its colour.
    const int rowOfTop = c.rows[0].find('a') != std::string::npos ? 0 : 1;
    // "a" came from the row coloured 0x1E, so the colour is looked up where the letter landed: for
    // "y" that is row 1, column 3, page cell (3, 4).
    const auto columnOfA = static_cast<int>(c.rows[rowOfTop].find('a'));
    EXPECT_EQ(test.PageCell(columnOfA, 3 + rowOfTop).attribute, 0x1E);
    test.Press({kEscape});
    // The source is back as it was lifted: undo restores the page exactly.
    test.Press({Alt('r')});
    EXPECT_EQ(Rows(test, 0, 0, 4, 2), (std::vector<std::string>{top, bottom}));
    EXPECT_EQ(test.PageCell(0, 3), kBlankCell);
  }
}

TEST(FloatingBlock, OneColumnAndOneLineBlocks) {
  TestEditor test;
  PutText(test, 0, 0, "\xDA\xBF\xDD");
  MarkAndLift(test, 0, 0, 3, 1, 'c');
  // On a single line Y and W do nothing at all: the flags stay clear, and W doesn't mirror the
  // characters either, though DA has a vertical mirror image.
  test.Press({Letter('y'), Letter('w')});
  EXPECT_FALSE(test.State().blockFlags.flippedY);
  EXPECT_FALSE(test.State().blockFlags.mirroredY);
  test.Press({kDown, Letter('s'), kEscape});
  EXPECT_EQ(PageText(test, 0, 1, 3), "\xDA\xBF\xDD");

  // V on a one-column block only mirrors its characters.
  PutText(test, 10, 0, "\xDA");
  PutText(test, 10, 1, "\xDD");
  MarkAndLift(test, 10, 0, 1, 2, 'c');
  // DA becomes BF and DD becomes DE while both keep their rows; the stamp goes one column right,
  // to column 11.
  test.Press({Letter('v'), kRight, Letter('s'), kEscape});
  EXPECT_EQ(PageText(test, 11, 0, 1), "\xBF");
  EXPECT_EQ(PageText(test, 11, 1, 1), "\xDE");
}

// Each table must be its own inverse over all 256 codes, since a second V or W is what undoes the
// first. Codes with no mirror image map to themselves, as C4 and "a" do horizontally.
TEST(FloatingBlock, MirrorTablesArePairs) {
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<uint8_t>(code);
    EXPECT_EQ(MirrorHorizontally(MirrorHorizontally(c)), c) << code;
    EXPECT_EQ(MirrorVertically(MirrorVertically(c)), c) << code;
  }
  EXPECT_EQ(MirrorHorizontally(0xAE), 0xAF);
  EXPECT_EQ(MirrorHorizontally(0xA9), 0xAA);
  EXPECT_EQ(MirrorHorizontally(0xC4), 0xC4);
  EXPECT_EQ(MirrorVertically(0xDC), 0xDF);
  EXPECT_EQ(MirrorVertically(0xCF), 0xD1);
  EXPECT_EQ(MirrorVertically(0xDD), 0xDD);
  EXPECT_EQ(MirrorHorizontally('a'), 'a');
}

// Stamps near the right and bottom edges are cut at the page's edge.
TEST(FloatingBlock, StampsAreClippedAtThePagesEdges) {
  struct Case {
    const char* name;
    void (*configure)(ConfigRecord&);
    // Where the cursor stands for the stamp. The block is 5 x 3, so at column 78 of 80 only
    // columns 78 and 79 are written, on three lines.
    int column, line;
    int columns, lines;  // written
  };
  const Case cases[] = {
      {"two columns from the right", nullptr, 78, 10, 2, 3},
      {"on the last column", nullptr, 79, 10, 1, 3},
      {"two lines from the end", nullptr, 0, 998, 5, 2},
      {"in the last corner", nullptr, 79, 999, 1, 1},
      {"wide canvas, last column", testing::WideCanvas, 159, 499, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test(EditorOptions{.configure = c.configure});
    for (int line = 0; line < 3; ++line) PutText(test, 0, line, "12345", 0x1F);
    MarkAndLift(test, 0, 0, 5, 3, 'c');
    test.Press({kEnd});
    test.Press(Times(c.column >= 80 ? 1 : 0, kEnd));
    // Left walks back from where the End keys stopped. The count becomes a vector size, so the
    // cursor must be on the target column or right of it.
    test.Press(Times(test.State().cursorColumn - c.column, kLeft));
    test.Press(Times(c.line, kDown));
    ASSERT_EQ(test.State().cursorColumn, c.column);
    ASSERT_EQ(test.State().cursorLine, c.line);
    // Taken after the lift and the moves, so that the difference counts the stamp alone.
    const std::vector<Cell> before = PageCells(test.editor);
    test.Press({Letter('s')});
    EXPECT_TRUE(InvariantsHold(test.State()));
    const std::vector<Cell> after = PageCells(test.editor);
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
    // The target area was blank and every cell of the block holds a digit, so each cell written
    // counts as changed: 2 x 3 = 6 in the first case.
    EXPECT_EQ(changed, c.columns * c.lines);
    EXPECT_EQ(test.PageCell(c.column, c.line), (Cell{'1', 0x1F}));
  }
}

// The under mode lays the block only on empty cells: character 0 or 255 in any
// colour, or a space on background 0.
TEST(FloatingBlock, UnderModeFillsOnlyEmptyCells) {
  struct Case {
    Cell page;
    bool replaced;
  };
  // In 0x8F the background bits 4 to 6 are 0 and only the top bit is set, so that space counts as
  // empty; 0x17 has background 1 and is kept. Character 176 is kept even in black on black.
  const Case cases[] = {
      {Cell{' ', 0x07}, true},  {Cell{' ', 0x8F}, true},   {Cell{' ', 0x0C}, true},  {Cell{' ', 0x17}, false},
      {Cell{0, 0x47}, true},    {Cell{255, 0x70}, true},   {Cell{'x', 0x07}, false}, {Cell{176, 0x00}, false},
  };
  TestEditor test;
  PutText(test, 0, 0, "#", 0x4E);
  for (size_t i = 0; i < std::size(cases); ++i) CellAt(test.editor, 10 + static_cast<int>(i), 5) = cases[i].page;
  MarkAndLift(test, 0, 0, 1, 1, 'c');
  test.Press({Letter('u')});
  EXPECT_EQ(test.ScreenText(0).substr(0, 11), "COPY UNDER ");
  EXPECT_TRUE(test.State().blockFlags.under);
  test.Press(Times(5, kDown));
  test.Press(Times(10, kRight));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const int column = 10 + static_cast<int>(i);
    const Cell expected = cases[i].replaced ? Cell{'#', 0x4E} : cases[i].page;
    // Shown on the screen as it will be stamped.
    EXPECT_EQ(test.ScreenCell(column, 6), expected);
    // A copy stays afloat after its stamp, so one block can visit all eight cells in turn.
    test.Press({Letter('s'), kRight});
    EXPECT_EQ(test.PageCell(column, 5), expected);
  }
  test.Press({Letter('o')});
  EXPECT_FALSE(test.State().blockFlags.under);
  EXPECT_EQ(test.ScreenText(0).substr(0, 10), "COPY OVER ");
}

TEST(FloatingBlock, TheBlockIsCutAtTheScreensEdges) {
  TestEditor test;
  for (int line = 0; line < 3; ++line) PutText(test, 0, line, "12345");
  MarkAndLift(test, 0, 0, 5, 3, 'c');
  test.Press({kEnd});
  test.Press(Times(40, kDown));
  // The cursor is in the bottom right corner, so just the block's first cell fits on the screen;
  // the row above must still show the blank page.
  EXPECT_EQ(test.ScreenCell(79, 24).character, '1');
  EXPECT_EQ(test.ScreenCell(79, 23).character, 0);
  EXPECT_TRUE(InvariantsHold(test.State()));
}

// A page switch while a move floats: the block can be stamped on the other
// page; ESC shows the page it was lifted from again with the block back in
// place, and the other page keeps what it holds.
TEST(FloatingBlock, PageSwitchDuringAMove) {
  for (bool stamp : {false, true}) {
    SCOPED_TRACE(stamp ? "stamped on page 2" : "cancelled on page 2");
    TestEditor test;
    ASSERT_GE(test.editor.pages.pageCount, 2);
    PutText(test, 0, 0, "one");
    MarkAndLift(test, 0, 0, 3, 1, 'm');
    // While a block floats, P and a digit switch the page; in Normal mode the tests use Alt+E for
    // it.
    test.Press({Letter('p'), Letter('2')});
    EXPECT_EQ(test.editor.pages.currentPage, 2);
    EXPECT_EQ(test.State().editMode, EditMode::BlockMove);
    // Written straight to page 2, clear of the block, to show later that ESC doesn't roll that
    // page back.
    PutText(test, 0, 4, "two");
    test.Press({kDown, kDown, stamp ? Letter('s') : kEscape});
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
    if (stamp) {
      EXPECT_EQ(test.editor.pages.currentPage, 2);
      EXPECT_EQ(PageText(test, 0, 2, 3), "one");
      // Back on page 1 the source is empty: a stamp on another page completes the move.
      test.Press({Alt('e'), Letter('1')});
      EXPECT_EQ(PageText(test, 0, 0, 3), "   ");
    } else {
      EXPECT_EQ(test.editor.pages.currentPage, 1);
      EXPECT_EQ(PageText(test, 0, 0, 3), "one");
      // The screen is checked as well as the page, as ESC must also redraw the picture for page 1.
      EXPECT_EQ(test.ScreenCell(0, 1).character, 'o');
      test.Press({Alt('e'), Letter('2')});
      EXPECT_EQ(PageText(test, 0, 0, 3), "   ");
      EXPECT_EQ(PageText(test, 0, 4, 3), "two");
    }
  }
}

}  // namespace
}  // namespace vx
