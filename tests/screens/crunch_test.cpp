#include "screens/crunch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "screens/screen_art.h"
#include "screens/uncrunch.h"

namespace vx {
namespace {

// Cells drawn from a small set of characters and colours, so that runs, blanks
// and colour changes all occur.
std::vector<Cell> RandomPicture(std::mt19937& random, int rows) {
  const uint8_t characters[] = {' ', ' ', 0, 1, 31, 'A', 0xB0, 0xDB, 0xDB, 0xFF};
  std::vector<Cell> cells(static_cast<size_t>(rows) * 80);
  Cell current{' ', 0x07};
  for (Cell& cell : cells) {
    if (random() % 4 == 0) current.character = characters[random() % std::size(characters)];
    if (random() % 6 == 0) current.attribute = static_cast<uint8_t>(random() % 256);
    cell = current;
  }
  return cells;
}

TEST(Crunch, DecodesToWhatWasDrawn) {
  std::mt19937 random(1995);
  for (int trial = 0; trial < 200; ++trial) {
    const int rows = trial % 2 == 0 ? 25 : 1 + trial % 50;
    const ScreenClearing clearing = trial % 3 == 0 ? ScreenClearing::Kept : ScreenClearing::Cleared;
    const std::vector<Cell> picture = RandomPicture(random, rows);
    const std::vector<uint8_t> stream = Crunch(picture, rows, clearing);

    std::vector<Cell> screen(TextScreen::kCells, Cell{0, 0});
    const UncrunchEnd end = Uncrunch(stream, screen);
    ASSERT_TRUE(end.complete);
    EXPECT_EQ(end.rowStart, static_cast<size_t>(rows) * 80);
    for (size_t i = 0; i < picture.size(); ++i) {
      ASSERT_TRUE(SameLook(screen[i], picture[i]))
          << "trial " << trial << ", cell " << i << ": drawn " << picture[i] << ", decoded " << screen[i];
    }
    for (size_t i = picture.size(); i < screen.size(); ++i) ASSERT_EQ(screen[i], (Cell{0, 0})) << i;
  }
}

TEST(Crunch, UsesTheShortForms) {
  // A row of 80 full blocks is one run and the new row; a blank row on a cleared
  // screen is only the new row; a blank row on a kept screen is one space run.
  std::vector<Cell> picture(160, Cell{' ', 0x07});
  for (int i = 0; i < 80; ++i) picture[static_cast<size_t>(i)] = Cell{0xDB, 0x0F};
  EXPECT_EQ(Crunch(picture, 2, ScreenClearing::Cleared), (std::vector<uint8_t>{15, 26, 79, 0xDB, 24, 24}));
  EXPECT_EQ(Crunch(picture, 2, ScreenClearing::Kept), (std::vector<uint8_t>{15, 26, 79, 0xDB, 24, 25, 79, 24}));
}

TEST(ScreenArt, ReadsTheThreeLayers) {
  const std::string blank(80, ' ');
  std::string glyphs = "\xE2\x96\x88\xE2\x95\x90" + std::string(78, 'x');  // full block, double line
  const std::string text = "# a picture\nrows 1\ncleared no\n[characters]\n|" + glyphs + "|\n[foreground]\n|" +
                           "F9" + std::string(78, '7') + "|\n[background]\n|" + "1A" + std::string(78, '0') + "|\n";
  ScreenArt art;
  std::string error;
  ASSERT_TRUE(ParseScreenArt(text, art, error)) << error;
  EXPECT_EQ(art.rows, 1);
  EXPECT_EQ(art.clearing, ScreenClearing::Kept);
  ASSERT_EQ(art.cells.size(), 80u);
  EXPECT_EQ(art.cells[0], (Cell{0xDB, 0x1F}));
  EXPECT_EQ(art.cells[1], (Cell{0xCD, 0xA9}));
  EXPECT_EQ(art.cells[2], (Cell{'x', 0x07}));
}

TEST(ScreenArt, RefusesBrokenPictures) {
  const std::string row = "|" + std::string(80, ' ') + "|\n";
  const std::string colours = "|" + std::string(80, '0') + "|\n";
  auto picture = [&](const std::string& characters, const std::string& foreground, const std::string& background) {
    return "rows 1\ncleared yes\n[characters]\n" + characters + "[foreground]\n" + foreground + "[background]\n" + background;
  };
  const std::string broken[] = {
      picture("|" + std::string(79, ' ') + "|\n", colours, colours),            // a row too short
      picture("|" + std::string(81, ' ') + "|\n", colours, colours),            // a row too long
      picture(row, "|" + std::string(79, '0') + "G|\n", colours),               // not a hex digit
      picture(row, colours, ""),                                                  // a layer missing
      picture(row + row, colours, colours),                                       // more rows than said
      picture("|\xE2\x82\xAC" + std::string(79, ' ') + "|\n", colours, colours),  // not in code page 437
      picture("|\xE2\x82" + std::string(79, ' ') + "|\n", colours, colours),      // broken UTF-8
      "rows 0\n",
      "cleared maybe\n",
      "[characters]\n" + row,
  };
  for (const std::string& text : broken) {
    ScreenArt art;
    std::string error;
    EXPECT_FALSE(ParseScreenArt(text, art, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace vx
