/*
 * Draws the help pages with ShowScreen and reads the cells back. Page 1 is compared cell by cell
 * with a table of characters and colours; the four pages together are checked more loosely, by
 * page digit, one sample row, permitted colours and the number of rows filled. Positions come from
 * the kHelp constants, except the sample rows, which are absolute screen rows.
 */
#include "screens/help_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screen_images.h"

namespace vx {
namespace {

// Page 1 as the user sees it: the text of each 40-cell row and its colours,
// F white, 7 grey, 8 dark grey, "." a blank (grey or dark grey, not seen).
struct ExpectedRow {
  // Both strings need kHelpRowCells characters, since ExpectRow indexes them in step without
  // checking their length.
  const char* text;
  const char* colours;
};
const ExpectedRow kPage1[] = {
    {"EDITING KEYS :                          ", "F788888.8888.8.........................."},
    {"                                        ", "........................................"},
    {" ARROW KEYS         MOVE CURSOR         ", ".F7888.8888.........F788.888888........."},
    {" PGUP               SCROLL UP A PAGE    ", ".F788...............F78888.88.8.8888...."},
    {" PGDN               SCROLL DOWN A PAGE  ", ".F788...............F78888.8888.8.8888.."},
    {"   F1-F10           WRITE CHARACTER     ", "...F78888...........F7888.888888888....."},
    {" ALT-F1->F10        CHANGE TO SETS 1-10 ", ".F7888888888........F78888.88.8888.8888."},
    {" CTRL-F1->F5        CHANGE TO SETS 11-15", ".F7888888888........F78888.88.8888.88888"},
    {" TAB                MOVE CURSOR FORWARD ", ".F78................F788.888888.8888888."},
    {" SHFT-TAB           MOVE CURSOR BACKWARD", ".F7888888...........F788.888888.88888888"},
    {" ALT-RIGHT          INSERT A COLUMN     ", ".F78888888..........F78888.8.888888....."},
    {" ALT-LEFT           DELETE A COLUMN     ", ".F7888888...........F78888.8.888888....."},
    {" ALT-Y              DELETE A LINE       ", ".F7888..............F78888.8.8888......."},
    {" ALT-I              INSERT A LINE       ", ".F7888..............F78888.8.8888......."},
    {" ALT-H              THIS HELP MENU      ", ".F7888..............F788.8888.8888......"},
};

// Takes one colour letter per cell. In the PGUP row, cell 0 is '.', so a blank is expected; then
// 'P' must be 15, 'G' 7 and 'U' 8.
void ExpectRow(const TextScreen& screen, int row, const ExpectedRow& expected) {
  for (int i = 0; i < kHelpRowCells; ++i) {
    const Cell cell = screen.At(kHelpTextColumn + i, row);
    const char colour = expected.colours[i];
    SCOPED_TRACE("row " + std::to_string(row) + ", cell " + std::to_string(i + 1));
    // The text is not consulted under a dot. Character 0 and a space look the same, and so do grey
    // and dark grey without a glyph, but the background must still be black.
    if (colour == '.') {
      EXPECT_TRUE(cell.character == ' ' || cell.character == 0) << cell;
      EXPECT_TRUE(cell.attribute == 7 || cell.attribute == 8) << cell;
    } else {
      EXPECT_EQ(cell.character, static_cast<uint8_t>(expected.text[i])) << cell;
      // The whole attribute byte is compared, so a coloured background or a blink bit fails as
      // well.
      EXPECT_EQ(cell.attribute, colour == 'F' ? 15 : colour - '0') << cell;
    }
  }
}

TEST(HelpPages, PageOneCellByCell) {
  TextScreen screen;
  ShowScreen(screen, ScreenImageId::HelpPage1);
  for (int i = 0; i < 15; ++i) ExpectRow(screen, kHelpTextRow + i, kPage1[i]);
  EXPECT_EQ(screen.At(kHelpPageNumberColumn, kHelpPageNumberRow), (Cell{'1', 15}));
}

// Characters are copied as they are, so a cell holding 0 does not equal a space in a sample; the
// sampled rows must contain real spaces.
std::string AreaText(const TextScreen& screen, int row) {
  std::string text;
  for (int i = 0; i < kHelpRowCells; ++i) text.push_back(static_cast<char>(screen.At(kHelpTextColumn + i, row).character));
  return text;
}

TEST(HelpPages, EachPageFillsItsRowsAndNoMore) {
  struct Case {
    ScreenImageId id;
    char digit;
    int rows;
    // Counted from the top of the screen: ALT-H is the fifteenth row of page 1 and stands on row
    // 17, because the text starts on row 3.
    int sampleRow;
    const char* sample;
  };
  const Case cases[] = {
      {ScreenImageId::HelpPage1, '1', 15, 17, " ALT-H              THIS HELP MENU      "},
      {ScreenImageId::HelpPage2, '2', 16, 12, "   F12(SCROLL LOCK) CONTINUOUS PICK UP  "},
      {ScreenImageId::HelpPage3, '3', 17, 7, "   F1(WHILE VIEWING)TOGGLE 320x200x256  "},
      {ScreenImageId::HelpPage4, '4', 13, 14, " LEFT BUTTON & DRAG SELECT BLOCK AREA   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digit);
    TextScreen screen;
    ShowScreen(screen, c.id);
    EXPECT_EQ(screen.At(kHelpPageNumberColumn, kHelpPageNumberRow), (Cell{static_cast<uint8_t>(c.digit), 15}));
    EXPECT_EQ(AreaText(screen, c.sampleRow), c.sample);
    // Written rows are 40 grey or dark grey cells; the rows below stay as the
    // frame leaves them: blank on black.
    for (int row = kHelpTextRow; row < kHelpTextRow + 17; ++row) {
      // The loop covers 17 rows, the length of page 3. Page 4 has 13, so its last four must be
      // blank, which catches text running past the end of a page.
      const bool written = row < kHelpTextRow + c.rows;
      for (int i = 0; i < kHelpRowCells; ++i) {
        const Cell cell = screen.At(kHelpTextColumn + i, row);
        if (written) {
          EXPECT_TRUE(cell.attribute == 7 || cell.attribute == 8 || cell.attribute == 15) << row << " " << cell;
        } else {
          EXPECT_TRUE((cell.character == ' ' || cell.character == 0) && (cell.attribute & 0xF0) == 0) << row << " " << cell;
        }
      }
    }
  }
  // A starred key keeps the star in the first cell, the key's colours running on from it.
  TextScreen screen;
  ShowScreen(screen, ScreenImageId::HelpPage4);
  EXPECT_EQ(AreaText(screen, 9), "*ALT-Z              TOGGLE INTENSE/BLINK");
  EXPECT_EQ(screen.At(kHelpTextColumn, 9), (Cell{'*', 15}));
  // Without a star, cell 0 is blank and the key's first letter is white. Here the star takes the
  // white, so 'A' is already grey; the description starts afresh with white at cell 20.
  EXPECT_EQ(screen.At(kHelpTextColumn + 1, 9), (Cell{'A', 7}));
  EXPECT_EQ(screen.At(kHelpTextColumn + 20, 9), (Cell{'T', 15}));
}

}  // namespace
}  // namespace vx
