/*
 * Checks where written text lands in the 80-column screen's cells and how the key helpers pack
 * their 16-bit codes. Each screen test changes a fresh TextScreen and reads cells back with
 * At(column, row); the key test keeps no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/key_codes.h"
#include "platform/text_screen.h"

namespace vx {
namespace {

TEST(TextScreen, WriteTextWritesAtMostEightyCellsAndWrapsIntoTheNextRow) {
  TextScreen screen;
  screen.WriteText(70, 3, 0x1E, std::string(100, 'x'));
  EXPECT_EQ(screen.At(79, 3), (Cell{'x', 0x1E}));
  EXPECT_EQ(screen.At(69, 4), (Cell{'x', 0x1E}));  // 80 cells: 10 on row 3, 70 on row 4
  EXPECT_EQ(screen.At(70, 4), (Cell{' ', 0x07}));
}

TEST(TextScreen, WriteTextStopsAtTheEndOfVideoMemory) {
  TextScreen screen;
  screen.WriteText(75, 49, 0x07, "abcdefghij");
  EXPECT_EQ(screen.At(79, 49).character, 'e');
}

TEST(TextScreen, TextModeSetClearsAndTurnsBlinkingBackOn) {
  TextScreen screen;
  // Blinking and one cell are moved off their defaults first, so only the mode set can bring them
  // back.
  screen.SetBlink(false);
  screen.At(5, 5) = Cell{'A', 0x4F};
  screen.SetTextMode(50);
  EXPECT_EQ(screen.Rows(), 50);
  EXPECT_TRUE(screen.Blink());
  EXPECT_EQ(screen.At(5, 5), (Cell{' ', 0x07}));
}

TEST(KeyCodes, LettersAndTypedCharactersCarryTheirScanCodes) {
  // The high byte is the scan code, the low byte the character: Ctrl('d') is 0x20 and 4, d being
  // the fourth letter.
  EXPECT_EQ(keys::Ctrl('d'), 0x2004);
  EXPECT_EQ(keys::Ctrl('F'), 0x2106);
  EXPECT_EQ(keys::Alt('x'), 0x2D00);
  EXPECT_EQ(keys::Alt('b'), 0x3000);
  EXPECT_EQ(keys::CharacterKey('1'), 0x0231);
  EXPECT_EQ(keys::CharacterKey('8'), 0x0938);
  EXPECT_EQ(keys::CharacterKey('a'), 0x1E61);
  EXPECT_EQ(keys::CharacterKey('A'), 0x1E41);
  EXPECT_EQ(keys::CharacterKey(' '), 0x3920);
  EXPECT_EQ(keys::CharacterKey('?'), 0x353F);
  EXPECT_EQ(keys::CharacterKey(200), 0x00C8);
}

}  // namespace
}  // namespace vx
