/*
 * Drives the block commands through key presses and checks the cells, the edit mode and the page's
 * modified mark they leave. A typical test puts text on the page, sets the current colour, marks a
 * block with Alt+B and the arrow keys, presses the command's letter, and in many cases presses
 * Alt+R to see the old cells return. Text and colour come before the marking, because once a block
 * is marked the letters are commands. Cases in a table build their own editor, so no page, colour
 * or snapshot passes from one to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_test_support.h"
#include "blocks/blocks.h"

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

// Marks the block from (column, line), `width` x `height`.
void Mark(TestEditor& test, int column, int line, int width, int height) {
  // The marked block includes the cell under the cursor, so one arrow press fewer than the size is
  // needed: 2 x 2 from (1, 1) takes one Right and one Down and ends on (2, 2). A size of 1 presses
  // no arrow in that direction.
  test.Place(column, line, 0, 0);
  test.Press({Alt('b')});
  test.Press(Times(width - 1, kRight));
  test.Press(Times(height - 1, kDown));
}

// The state holds the colour both whole and in parts, and all four fields must agree. 0x9F gives
// foreground 15, background 1 and blink 1.
void SetColour(TestEditor& test, uint8_t attribute) {
  test.State().attribute = attribute;
  test.State().foreground = attribute & 15;
  test.State().background = (attribute >> 4) & 7;
  test.State().blink = attribute >> 7;
}

// Each fill on a 2 x 2 block of 'x' in 0x2E, the current colour 0x9F.
TEST(BlockFill, EachKindOfFill) {
  struct Case {
    std::vector<uint16_t> keys;
    Cell inside;
    bool modified;
  };
  // The blink bit goes with the foreground. Fore keeps background 2 of 0x2E and takes blink and 15
  // from 0x9F, giving 0xAF; BacK takes only background 1, giving 0x1E. Character leaves the colour
  // alone, and Both replaces the whole cell. In the last case neither key names a fill, so after
  // Escape the page does not count as changed.
  const Case cases[] = {
      {{Letter('a')}, Cell{'x', 0x9F}, true},
      {{Letter('F')}, Cell{'x', 0xAF}, true},
      {{Letter('k')}, Cell{'x', 0x1E}, true},
      {{Letter('c'), Letter('#')}, Cell{'#', 0x2E}, true},
      {{Letter('b'), Letter('#')}, Cell{'#', 0x9F}, true},
      {{Letter('C'), F(1)}, Cell{0xDA, 0x2E}, true},
      // The character question cancelled: nothing filled, the page still counts as changed.
      {{Letter('c'), kEscape}, Cell{'x', 0x2E}, true},
      {{Letter('z'), Letter('1'), kEscape}, Cell{'x', 0x2E}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.size() > 1 ? static_cast<char>(c.keys[1] & 0xFF) : '-');
    TestEditor test;
    // The text is one cell larger than the block on each side, so the checks at (0, 1), (3, 2) and
    // (1, 3) catch a fill that runs over to the left, to the right or below.
    for (int line = 0; line < 4; ++line) PutText(test, 0, line, "xxxx", 0x2E);
    SetColour(test, 0x9F);
    Mark(test, 1, 1, 2, 2);
    std::vector<uint16_t> keys = {Letter('f')};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    test.Press(keys);
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
    EXPECT_EQ(test.PageCell(1, 1), c.inside);
    EXPECT_EQ(test.PageCell(2, 2), c.inside);
    EXPECT_EQ(test.PageCell(0, 1), (Cell{'x', 0x2E}));
    EXPECT_EQ(test.PageCell(3, 2), (Cell{'x', 0x2E}));
    EXPECT_EQ(test.PageCell(1, 3), (Cell{'x', 0x2E}));
    EXPECT_EQ(test.editor.CurrentPageInfo().modified, c.modified ? 1 : 0);
    test.Press({Alt('r')});
    EXPECT_EQ(test.PageCell(1, 1), (Cell{'x', 0x2E}));
  }
}

TEST(BlockFill, TheFillBarShowsWhileItWaits) {
  TestEditor test;
  std::string bar;
  // The bar has to be read while the fill question is still waiting, since Escape ends it. The row
  // is therefore taken once the typed keys are used up, before the held-back Escape is sent.
  test.platform.keyboard.onWait = [&] {
    if (test.platform.keyboard.Pending() == 0 && !test.later.empty()) bar = test.ScreenText(0);
    test.TypeLaterKey();
  };
  Mark(test, 0, 0, 1, 1);
  test.Later({kEscape});
  test.Press({Letter('f')});
  EXPECT_EQ(bar.substr(0, 51), "FILL :  Character  Attribute  Fore  BacK  Both  ESC");
}

TEST(BlockErase, BlanksTheBlockOnly) {
  TestEditor test;
  for (int line = 0; line < 4; ++line) PutText(test, 0, line, "abcd", 0x1E);
  Mark(test, 1, 1, 2, 2);
  test.Press({Letter('E')});
  // The d stays in its column: erasing leaves a gap, where delete closes it.
  EXPECT_EQ(PageText(test, 0, 1, 4), "a  d");
  EXPECT_EQ(PageText(test, 0, 2, 4), "a  d");
  EXPECT_EQ(PageText(test, 0, 3, 4), "abcd");
  EXPECT_EQ(test.PageCell(1, 1), kBlankCell);
  test.Press({Alt('r')});
  EXPECT_EQ(PageText(test, 0, 1, 4), "abcd");
}

TEST(BlockDelete, ClosesTheGap) {
  struct Case {
    const char* name;
    int left, width;
  };
  const Case cases[] = {{"columns 10-19", 10, 10}, {"ending on the last column", 75, 5}, {"one cell", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test;
    std::string line;
    // Neighbouring columns differ and the pattern repeats only after 64, so a shift by a wrong
    // amount shows.
    for (int i = 0; i < 80; ++i) line += static_cast<char>('0' + i % 64);
    for (int l = 0; l < 3; ++l) PutText(test, 0, l, line);
    Mark(test, c.left, 1, c.width, 1);
    test.Press({Letter('d')});
    // For columns 10-19, columns 20-79 move to 10-69 and 70-79 become blank. For the block ending
    // on the last column nothing is left to move, and the second part is empty.
    std::string expected = line.substr(0, c.left) + line.substr(c.left + c.width) + std::string(c.width, ' ');
    EXPECT_EQ(PageText(test, 0, 1, 80), expected);
    EXPECT_EQ(test.PageCell(79, 1), kBlankCell);
    EXPECT_EQ(PageText(test, 0, 0, 80), line);
    EXPECT_EQ(PageText(test, 0, 2, 80), line);
    test.Press({Alt('r')});
    EXPECT_EQ(PageText(test, 0, 1, 80), line);
  }
}

TEST(BlockOutline, DrawsTheFrameOfTheCurrentSet) {
  struct Case {
    int set;
    std::string top, middle, bottom;
  };
  // The two spaces in each middle row stand for the inside, which the frame must not touch. Set 5
  // is expected to draw the same frame as set 0.
  const Case cases[] = {
      {0, "\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"},
      {1, "\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"},
      {2, "\xD5\xCD\xCD\xB8", "\xB3  \xB3", "\xD4\xCD\xCD\xBE"},
      {3, "\xD6\xC4\xC4\xB7", "\xBA  \xBA", "\xD3\xC4\xC4\xBD"},
      {5, "\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    TestEditor test;
    test.State().currentSet = static_cast<uint16_t>(c.set);
    SetColour(test, 0x1B);
    PutText(test, 2, 3, "in", 0x07);
    Mark(test, 1, 2, 4, 3);
    test.Press({Letter('o')});
    EXPECT_EQ(PageText(test, 1, 2, 4), c.top);
    EXPECT_EQ(PageText(test, 1, 3, 4), c.middle.substr(0, 1) + "in" + c.middle.substr(3));
    EXPECT_EQ(PageText(test, 1, 4, 4), c.bottom);
    EXPECT_EQ(test.PageCell(1, 2).attribute, 0x1B);
    EXPECT_EQ(test.PageCell(2, 3), (Cell{'i', 0x07}));
    EXPECT_EQ(test.editor.CurrentPageInfo().modified, 1);
    test.Press({Alt('r')});
    EXPECT_EQ(test.PageCell(1, 2), kBlankCell);
  }
}

TEST(BlockOutline, ABlockOneCellWideOrHighDrawsNothing) {
  // The pairs are spelled out because a braced list in a range-for needs elements of one deducible
  // type.
  for (auto [width, height] : {std::pair{1, 4}, std::pair{4, 1}}) {
    TestEditor test;
    Mark(test, 1, 1, width, height);
    test.Press({Letter('o')});
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
    EXPECT_EQ(test.editor.CurrentPageInfo().modified, 0);
    EXPECT_TRUE(test.State().undoValid);  // the snapshot was taken all the same
    EXPECT_EQ(test.PageCell(1, 1), kBlankCell);
  }
}

TEST(BlockText, AlignsEachLine) {
  struct Case {
    const char* name;
    int width;
    const char* line;
    char key;
    const char* expected;
  };
  // Only the blanks around the text are shared out: "ab" in 9 columns leaves 7, of which 3 go left
  // and 4 right. Gaps and graphics inside the text move with it, but a line of graphics alone
  // stays put. The string after \xDB is split because b would otherwise be read as another hex
  // digit.
  const Case cases[] = {
      {"centre, even width", 10, "ab        ", 'c', "    ab    "},
      {"centre, odd width", 9, "ab       ", 'C', "   ab    "},
      {"right", 10, "ab  c     ", 'r', "     ab  c"},
      {"right, already there", 10, "     ab  c", 'R', "     ab  c"},
      {"left", 10, "   a\xDB" "b    ", 'l', "a\xDB" "b       "},
      {"graphics only", 10, "  \xDB\xDB\xB0     ", 'l', "  \xDB\xDB\xB0     "},
      {"escape", 10, "   ab     ", '\x1b', "   ab     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test;
    SetColour(test, 0x4E);
    std::string line = c.line;
    // The blanks are put as character zero, not as typed spaces, yet are compared as spaces below.
    for (char& ch : line) ch = ch == ' ' ? '\0' : ch;
    PutText(test, 0, 0, line, 0x07);
    PutText(test, 0, 1, line, 0x07);
    Mark(test, 0, 0, c.width, 2);
    test.Press({Letter('t'), c.key == '\x1b' ? kEscape : Letter(c.key)});
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
    EXPECT_EQ(PageText(test, 0, 0, c.width), c.expected);
    EXPECT_EQ(PageText(test, 0, 1, c.width), c.expected);
    test.Press({Alt('r')});
    EXPECT_EQ(PageText(test, 0, 0, c.width), PageText(test, 0, 1, c.width).substr(0, c.width));
  }
}

TEST(BlockText, VacatedCellsGetCharacterZeroInTheCurrentColour) {
  TestEditor test;
  SetColour(test, 0x4E);
  PutText(test, 0, 0, "ab", 0x07);
  Mark(test, 0, 0, 10, 1);
  test.Press({Letter('t'), Letter('r')});
  // The text moves 8 columns, from 0-1 to 8-9. Only the cells it left take the current colour;
  // column 7 never held text and stays blank.
  EXPECT_EQ(test.PageCell(0, 0), (Cell{0, 0x4E}));
  EXPECT_EQ(test.PageCell(1, 0), (Cell{0, 0x4E}));
  EXPECT_EQ(test.PageCell(8, 0), (Cell{'a', 0x07}));
  EXPECT_EQ(test.PageCell(7, 0), kBlankCell);
}

TEST(BlockClipboard, YPutsTheBlockOnTheClipboardAsUtf8TextWithItsColours) {
  TestEditor test;
  CellAt(test.editor, 2, 3) = Cell{0xDB, 0x1E};
  CellAt(test.editor, 3, 3) = Cell{'a', 0x07};
  CellAt(test.editor, 2, 4) = Cell{0xB0, 0x4F};
  test.Place(2, 3, 0, 0);
  test.Press({Alt('b'), kRight, kDown});
  test.Later({CharacterKey(' ')});
  test.Press({Letter('y')});
  // The colour bits for red and blue swap places in SGR: background 1 becomes 44 and background 4
  // becomes 41. Foreground 14 is bold plus 33, while 15 needs only bold, as 7 is the default after
  // a reset. The blank cell at (3, 4) ends its row and is not written.
  EXPECT_EQ(test.platform.host.clipboard,
            "\x1b[0m\x1b[1;33;44m\xe2\x96\x88\x1b[0ma\r\n\x1b[1;41m\xe2\x96\x91\x1b[0m\r\n");
  EXPECT_EQ(test.State().editMode, EditMode::Normal) << "the block mode ends as after a save";
  EXPECT_EQ(test.PageCell(2, 3), (Cell{0xDB, 0x1E})) << "the page is as it was";
}

// A pasted picture floats at the cursor as a copied block, and S stamps it;
// the page under it is as it was until then.
TEST(PastedPicture, FloatsAtTheCursorAndIsStampedWhereItIsPlaced) {
  TestEditor test;
  CellAt(test.editor, 0, 0) = Cell{'k', 0x07};
  test.Place(3, 2, 0, 0);
  // As tmux pastes what the clipboard got from Y: each CR LF as CR CR.
  test.platform.keyboard.Paste("\x1b[0;31mAB\x1b[0m\r\r\x1b[1;44mC\r\r");
  // The picture floats at (3, 2) and Right moves it to (4, 2), where A is expected. Its width is
  // that of the longest row, and the doubled CR must count as one line end for the height to be 2.
  test.Press({kRight});
  ASSERT_EQ(test.State().editMode, EditMode::BlockCopy);
  EXPECT_EQ(test.State().floatWidth, 2);
  EXPECT_EQ(test.State().floatHeight, 2);
  EXPECT_EQ(test.PageCell(4, 2), kBlankCell) << "nothing is drawn before the stamp";
  test.Press({Letter('s'), kEscape});
  EXPECT_EQ(test.State().editMode, EditMode::Normal);
  EXPECT_EQ(test.PageCell(4, 2), (Cell{'A', 0x04}));
  EXPECT_EQ(test.PageCell(5, 2), (Cell{'B', 0x04}));
  EXPECT_EQ(test.PageCell(4, 3), (Cell{'C', 0x1F}));
  EXPECT_EQ(test.PageCell(0, 0), (Cell{'k', 0x07}));
}

TEST(PastedPicture, OneTallerThanThePageIsRefusedAndOutsideNormalModePassedOver) {
  TestEditor test;
  std::string tall = "\x1b[0m";
  for (int line = 0; line < 1005; ++line) tall += "x\r\n";
  test.platform.keyboard.Paste(tall);
  test.Later({CharacterKey(' ')});
  test.Press({kRight});
  EXPECT_EQ(test.State().editMode, EditMode::Normal);
  EXPECT_EQ(test.PageCell(0, 0), kBlankCell);
  // While a block is marked a paste does nothing.
  test.Press({Alt('b')});
  test.platform.keyboard.Paste("\x1b[31mz");
  // Had the paste been taken, the mode would no longer be BlockMark after this key.
  test.Press({kRight});
  EXPECT_EQ(test.State().editMode, EditMode::BlockMark);
}

}  // namespace
}  // namespace vx
