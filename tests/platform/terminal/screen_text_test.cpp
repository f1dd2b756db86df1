#include "platform/terminal/screen_text.h"

#include <gtest/gtest.h>

#include "platform/terminal/terminal_modes.h"
#include "vterm_screen.h"

namespace vx {
namespace {

using testing::VtermScreen;

TEST(ScreenText, PrintsRowsWithTheirColoursForTheScrollback) {
  TextScreen screen;
  screen.WriteText(0, 0, 0x1E, "Bye");
  screen.WriteText(10, 0, 0x07, "\xB0\xDB");
  screen.WriteText(0, 1, 0xCF, "B");  // blinking white on red
  screen.WriteText(0, 3, 0x47, "x");
  const std::string text = ScreenRowsAsText(screen, 3, ColourMode::TrueColour);

  // Lines end at the last cell that shows something, with the rendition reset.
  EXPECT_EQ(text.substr(text.find('\n') - 4, 5), "\x1b[0m\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << "three rows asked for";

  VtermScreen terminal(80, 5);
  terminal.Feed(WithCarriageReturns(text));
  EXPECT_EQ(terminal.RowText(0), "Bye       ░█");
  EXPECT_EQ(terminal.RowText(1), "B");
  EXPECT_EQ(terminal.RowText(2), "");
  EXPECT_EQ(terminal.ToRgb(terminal.Foreground(0, 0)), (Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(terminal.ToRgb(terminal.Background(0, 0)), (Rgb{0x00, 0x00, 0xAA}));
  EXPECT_TRUE(terminal.Blinks(0, 1));
  EXPECT_EQ(terminal.ToRgb(terminal.Background(0, 1)), (Rgb{0xAA, 0x00, 0x00}));
  EXPECT_FALSE(terminal.Blinks(0, 0));

  // iCE colours: the same attribute is a bright background.
  screen.SetBlink(false);
  VtermScreen ice(80, 5);
  ice.Feed(WithCarriageReturns(ScreenRowsAsText(screen, 2, ColourMode::TrueColour)));
  EXPECT_FALSE(ice.Blinks(0, 1));
  EXPECT_EQ(ice.ToRgb(ice.Background(0, 1)), (Rgb{0xFF, 0x55, 0x55}));
}

}  // namespace
}  // namespace vx
