/*
 * Decodes the screen images built into the program and checks them against fixed expectations:
 * their size, the rows they touch, their look beside the drawn pictures, and the places that must
 * stay blank for other code to fill. Some tests decode a stream with Uncrunch into a buffer of
 * their own, others go through ShowScreen as the program does. Where it matters which cells were
 * written, the target is first filled with a marker cell, and any cell that differs afterwards
 * counts as drawn. The layout tests instead read rows back as text and probe rectangles for blank
 * cells.
 */
#include "screens/screen_images.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screens/crunched_images.h"
#include "screens/screen_art.h"
#include "screens/uncrunch.h"
#include "test_support.h"

namespace vx {
namespace {

using testing::ScreenRowText;

// Marks cells nothing has drawn on. An image that drew this very character and attribute would
// look as if it had skipped the cell, so the value must not occur in any image.
constexpr Cell kUntouched{0xEE, 0xEE};

struct ImageCase {
  ScreenImageId id;
  const char* picture;  // file in src/screens/images
  int rows;
  bool clearedFirst;
};

// HelpPage1 stands here for the help frame. The other help pages have no entry, so the tests that
// loop over this table do not reach them.
const ImageCase kImages[] = {
    {ScreenImageId::ColourPicker, "colour_picker.screen", 25, true},
    {ScreenImageId::FileSelector, "file_selector.screen", 25, true},
    {ScreenImageId::Exit, "exit.screen", 15, false},
    {ScreenImageId::SauceSetup, "sauce_setup.screen", 25, true},
    {ScreenImageId::Setup, "setup.screen", 25, true},
    {ScreenImageId::HelpPage1, "help_frame.screen", 25, true},
};

std::string Id(ScreenImageId id) { return "image " + std::to_string(static_cast<int>(id)); }

TextScreen Untouched() {
  TextScreen screen;
  for (Cell& cell : screen.Cells()) cell = kUntouched;
  return screen;
}

// A cell another dialog may write into: blank on black.
bool IsFree(Cell cell) {
  // The mask covers the whole high half of the attribute, so the foreground may be anything: a
  // space with 0x07 is free, one with 0x17 or 0x87 is not.
  return (cell.character == 0 || cell.character == ' ') && (cell.attribute & 0xF0) == 0;
}

// Columns and rows count from 0 and the far edges are exclusive: {52, 1, 1, 16} is column 52 on
// rows 1 to 16.
struct Area {
  int column;
  int row;
  int width;
  int height;
};

void ExpectFree(const TextScreen& screen, const Area& area, const std::string& what) {
  for (int row = area.row; row < area.row + area.height; ++row) {
    for (int column = area.column; column < area.column + area.width; ++column) {
      EXPECT_TRUE(IsFree(screen.At(column, row))) << what << ": column " << column << ", row " << row << " holds "
                                                   << screen.At(column, row);
    }
  }
}

TextScreen Shown(ScreenImageId id) {
  TextScreen screen;
  ShowScreen(screen, id);
  return screen;
}

TEST(ScreenImages, EachCoversExactlyItsRows) {
  for (const ImageCase& c : kImages) {
    SCOPED_TRACE(Id(c.id));
    const CrunchedImage* image = FindScreenImage(c.id);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->rows, c.rows);
    EXPECT_EQ(image->clearing == ScreenClearing::Cleared, c.clearedFirst);

    // The buffer holds more cells than the image should fill, so a stream that runs too far shows
    // up as changed markers below the last row.
    std::vector<Cell> cells(TextScreen::kCells, kUntouched);
    const UncrunchEnd end = Uncrunch(image->stream, cells);
    EXPECT_TRUE(end.complete);
    // After the last new row the decoder stands at the first cell below the image: 2000 for 25
    // rows, 1200 for 15.
    EXPECT_EQ(end.rowStart, static_cast<size_t>(c.rows) * 80);
    for (size_t i = static_cast<size_t>(c.rows) * 80; i < cells.size(); ++i) {
      ASSERT_EQ(cells[i], kUntouched) << "cell " << i << " lies below the image";
    }
  }
}

TEST(ScreenImages, ClearTheScreenFirstExceptTheExitScreen) {
  const ScreenImageId ids[] = {ScreenImageId::ColourPicker, ScreenImageId::FileSelector, ScreenImageId::Exit,
                               ScreenImageId::SauceSetup,   ScreenImageId::Setup,        ScreenImageId::HelpPage1,
                               ScreenImageId::HelpPage2,    ScreenImageId::HelpPage3,    ScreenImageId::HelpPage4,
                               ScreenImageId::HelpPage5,    ScreenImageId::HelpPage6};
  for (ScreenImageId id : ids) {
    SCOPED_TRACE(Id(id));
    TextScreen screen = Untouched();
    ShowScreen(screen, id);
    const int drawnRows = id == ScreenImageId::Exit ? kExitScreenRows : 25;
    for (int row = 0; row < TextScreen::kMaxRows; ++row) {
      for (int column = 0; column < 80; ++column) {
        // This checks both directions: each cell of the drawn rows must change, blanks included,
        // and everything below must keep its old content.
        const bool touched = screen.At(column, row) != kUntouched;
        ASSERT_EQ(touched, row < drawnRows) << "column " << column << ", row " << row;
      }
    }
  }
}

TEST(ScreenImages, UnknownIdsDrawNothing) {
  for (int value : {0, 3, 4, 7, 8, 9, 10, 11, 19, 20, 100, 255}) {
    const auto id = static_cast<ScreenImageId>(value);
    EXPECT_EQ(FindScreenImage(id), nullptr) << value;
    TextScreen screen = Untouched();
    ShowScreen(screen, id);
    for (const Cell& cell : screen.Cells()) ASSERT_EQ(cell, kUntouched) << value;
  }
}

// The pictures in src/screens/images are what the program shows: the streams
// built from them decode to the same look, cell by cell.
TEST(ScreenImages, ShowTheirPictures) {
  // The test fails, rather than being skipped, when the variable is not set.
  const char* source = std::getenv("VX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  for (const ImageCase& c : kImages) {
    SCOPED_TRACE(c.picture);
    std::ifstream file(std::string(source) + "/src/screens/images/" + c.picture, std::ios::binary);
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    ScreenArt art;
    std::string error;
    ASSERT_TRUE(ParseScreenArt(text.str(), art, error)) << error;
    ASSERT_EQ(art.rows, c.rows);

    TextScreen screen;
    // A stream for a cleared screen may leave blank cells out, so decoding has to start from blank
    // cells.
    screen.FillCells(0, 0, TextScreen::kCells, Cell{0, 0});
    Uncrunch(FindScreenImage(c.id)->stream, screen.Cells());
    for (int i = 0; i < art.rows * 80; ++i) {
      // SameLook, not equality: a blank drawn as a space with 0x07 may be left out of the stream
      // and stay character 0 with attribute 0.
      ASSERT_TRUE(SameLook(screen.Cells()[static_cast<size_t>(i)], art.cells[static_cast<size_t>(i)]))
          << "column " << i % 80 << ", row " << i / 80 << ": drawn " << art.cells[static_cast<size_t>(i)]
          << ", shown " << screen.Cells()[static_cast<size_t>(i)];
    }
  }
}

TEST(ColourPickerImage, HoldsTheNumbersAndLabelsAndLeavesTheMarkersFree) {
  const TextScreen screen = Shown(ScreenImageId::ColourPicker);
  for (int value = 0; value < 16; ++value) {
    const int row = value + 1;
    // Pads to two characters, as the image prints them: value 9 gives " 9" and "25", both on row
    // 10.
    const auto twoWide = [](int number) { return (number < 10 ? " " : "") + std::to_string(number); };
    const std::string low = twoWide(value), high = twoWide(value + 16);
    EXPECT_EQ(ScreenRowText(screen, row, 53, 2), low) << "row " << row;
    EXPECT_EQ(ScreenRowText(screen, row, 57, 2), high) << "row " << row;
  }
  EXPECT_EQ(ScreenRowText(screen, 16, 65, 11), "Foreground:");
  EXPECT_EQ(ScreenRowText(screen, 17, 65, 11), "Background:");
  ExpectFree(screen, {52, 1, 1, 16}, "background marker");
  ExpectFree(screen, {55, 1, 1, 16}, "foreground marker 0-15");
  ExpectFree(screen, {59, 1, 1, 16}, "foreground marker 16-31");
  // Columns 76 to 78 on rows 16 and 17, directly after the two labels, which end in column 75.
  ExpectFree(screen, {76, 16, 3, 2}, "input fields");
}

TEST(FileSelectorImage, LeavesTheListInputAndFormatFree) {
  const TextScreen screen = Shown(ScreenImageId::FileSelector);
  ExpectFree(screen, {9, 3, 63, 1}, "listed folder");
  ExpectFree(screen, {10, 5, 60, 11}, "file list");
  ExpectFree(screen, {9, 16, 63, 1}, "input line");
  ExpectFree(screen, {13, 18, 7, 1}, "format label");
  // The key's label fills columns 9 to 12, so the free format label starts right behind it at
  // column 13.
  EXPECT_EQ(ScreenRowText(screen, 18, 9, 4), "F1= ");
}

TEST(SauceSetupImage, HoldsTheLabelsAndLeavesMarkerAndValuesFree) {
  const TextScreen screen = Shown(ScreenImageId::SauceSetup);
  EXPECT_EQ(ScreenRowText(screen, 12, 18, 32), "use sauce description in file  :");
  EXPECT_EQ(ScreenRowText(screen, 14, 18, 9), "author  :");
  EXPECT_EQ(ScreenRowText(screen, 16, 18, 9), "group   :");
  EXPECT_EQ(ScreenRowText(screen, 18, 18, 9), "title   :");
  EXPECT_NE(ScreenRowText(screen, 21).find(".. hit esc to return back to original screen .."), std::string::npos);
  bool heading = false;
  // The heading may stand anywhere in the first ten rows; its exact place is not fixed here.
  for (int row = 0; row < 10; ++row) heading = heading || ScreenRowText(screen, row).find("s a u c e   m e n u") != std::string::npos;
  EXPECT_TRUE(heading);
  for (int row : {12, 14, 16, 18}) ExpectFree(screen, {15, row, 1, 1}, "item marker");
  ExpectFree(screen, {53, 12, 3, 1}, "YES / NO");
  // The field editor clears from the value to the end of the row.
  for (int row : {14, 16, 18}) ExpectFree(screen, {30, row, 50, 1}, "field");
}

TEST(HelpFrameImage, HoldsHeadingAndMarkerAndLeavesTheTextAreaFree) {
  TextScreen screen;
  screen.FillCells(0, 0, 2000, Cell{0, 0});
  // Decodes the frame's stream directly, so the free areas are judged on the image alone and not
  // on anything ShowScreen may do besides.
  Uncrunch(kHelpFrameImage.stream, screen.Cells());
  EXPECT_NE(ScreenRowText(screen, 1).find("- H E L P  S C R E E N -"), std::string::npos);
  EXPECT_EQ(ScreenRowText(screen, 20, 20, 15), "[ /4] PgUp/PgDn");
  // Column 21 is the gap after the bracket in "[ /4]", where the number goes.
  ExpectFree(screen, {21, 20, 1, 1}, "page number");
  ExpectFree(screen, {19, 3, 40, 17}, "text area");
}

TEST(ExitImage, NamesTheProgramAndItsVersion) {
  TextScreen screen;
  ShowScreen(screen, ScreenImageId::Exit);
  std::string text;
  // The line break after each row keeps a search from matching text that runs from the end of one
  // row into the next.
  for (int row = 0; row < kExitScreenRows; ++row) text += ScreenRowText(screen, row) + "\n";
  EXPECT_NE(text.find("Vellumax"), std::string::npos) << text;
  EXPECT_NE(text.find("1.2"), std::string::npos) << text;
}

}  // namespace
}  // namespace vx
