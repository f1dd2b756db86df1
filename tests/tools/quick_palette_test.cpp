/*
 * Drives the colour palette that ESC opens and checks the panel's cells, the colours its keys
 * leave in the editor state, and the mapping from clicks to colours. The screen tests build a
 * TestEditor, queue keys and let RunLoopPass use them. The palette reads its keys inside that one
 * pass, so the panel is examined from a callback that runs while it waits for more. Rows are
 * counted back from screenRows, since the panel sits at the bottom of the screen. The click test
 * needs no screen and calls ColourUnderPointer on a bare EditorState.
 */
#include "tools/quick_palette.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::TestEditor;

// Arrow glyphs of code page 437, drawn beside a swatch and pointing at it.
constexpr uint8_t kUpArrow = 0x18, kDownArrow = 0x19;

// Opens the palette with ESC and runs `look` on the screen when the palette
// waits for its first key after `keys`; then closes it with ESC.
void WithPaletteOpen(TestEditor& test, std::initializer_list<uint16_t> keys, const std::function<void()>& look) {
  test.platform.keyboard.Push(keys::kEscape);
  test.platform.keyboard.Push(keys);
  // The result must be checked: if one of the keys closed the palette early, `look` could be
  // skipped with no other sign.
  EXPECT_TRUE(testing::LookWhenKeysAreUsedUp(test, [&] { RunLoopPass(test.editor, 0); }, look))
      << "the palette closed before the keys were used up";
}

// Takes 1-based columns and rows and turns them into ScreenCell's 0-based ones. ScreenText rows
// are 0-based as well, so ScreenText(r - 7) is the row that At calls r - 6.
Cell At(TestEditor& test, int column, int row) { return test.ScreenCell(column - 1, row - 1); }

TEST(QuickPalette, BlinkModeShowsSixteenForegroundAndEightBackgroundSwatches) {
  TestEditor test;
  const int r = test.State().screenRows;
  WithPaletteOpen(test, {}, [&] {
    EXPECT_EQ(At(test, 14, r - 5), (Cell{0xB0, 0x0F})) << "colour 0 is two light shades in white";
    EXPECT_EQ(At(test, 15, r - 5), (Cell{0xB0, 0x0F}));
    EXPECT_EQ(At(test, 16, r - 5), (Cell{0xDB, 1}));
    // A swatch is two cells wide. Foreground f starts at column 14 + 2f, so 15 fills columns 44
    // and 45; background b starts at 50 + 2b, which puts 7 at 64 and 65.
    EXPECT_EQ(At(test, 45, r - 5), (Cell{0xDB, 15}));
    EXPECT_EQ(At(test, 64, r - 5), (Cell{0xDB, 7})) << "background 7, the last in blink mode";
    EXPECT_NE(At(test, 66, r - 5).character, 0xDB) << "no background 8";
    EXPECT_EQ(test.ScreenText(r - 7).substr(13, 11), "Foreground:");
    EXPECT_EQ(test.ScreenText(r - 7).substr(49, 11), "Background:");
    EXPECT_NE(test.ScreenText(r - 9).find("Quick Palette"), std::string::npos);
    // Default colour 7 on 0: the markers under foreground 7 and background 0.
    EXPECT_EQ(At(test, 28, r - 4), (Cell{kUpArrow, 4}));
    EXPECT_EQ(At(test, 29, r - 4), (Cell{kUpArrow, 4}));
    EXPECT_EQ(At(test, 50, r - 4), (Cell{kUpArrow, 4}));
    EXPECT_NE(At(test, 12, r - 5).character, 'B') << "no blink mark while blink is off";
  });
}

// Both colours share one row of swatches here: colour c starts at column 30 + 2c, and the side the
// arrow is on tells foreground from background.
TEST(QuickPalette, IceModeShowsOneRowOfSixteenWithTheMarkersAboveAndBelow) {
  TestEditor test;
  test.Press({keys::Alt('z')});
  ASSERT_FALSE(test.State().blinkMode);
  // Two different colours put the markers at different swatches, so a swapped pair would be
  // caught.
  test.editor.state.foreground = 12;
  test.editor.state.background = 9;
  const int r = test.State().screenRows;
  WithPaletteOpen(test, {}, [&] {
    EXPECT_EQ(test.ScreenText(r - 7).substr(17, 11), "Foreground:");
    EXPECT_EQ(test.ScreenText(r - 5).substr(17, 11), "Background:");
    EXPECT_EQ(At(test, 30, r - 5), (Cell{0xB0, 0x0F}));
    EXPECT_EQ(At(test, 61, r - 5), (Cell{0xDB, 15}));
    EXPECT_EQ(At(test, 30 + 24, r - 6), (Cell{kDownArrow, 4})) << "foreground 12 marked above its swatch";
    EXPECT_EQ(At(test, 31 + 24, r - 6), (Cell{kDownArrow, 4}));
    EXPECT_EQ(At(test, 30 + 18, r - 4), (Cell{kUpArrow, 4})) << "background 9 marked below";
  });
}

TEST(QuickPalette, ArrowsStepTheColoursAndTheMarkersFollow) {
  TestEditor test;
  const int r = test.State().screenRows;
  // Up from 15 with blink off gives 0 blinking (the blink mode's foreground step).
  test.editor.state.foreground = 15;
  // The attribute byte combines the colours that the state also holds in separate fields, so it is
  // set along with the foreground to start from a consistent state.
  test.editor.state.attribute = 15;
  // Both right keys step the background, 0 to 1 to 2, so its marker moves from column 50 to 50 + 2
  // * 2 = 54. Blink is bit 7 of the attribute: 0x80 for blink, 0x20 for background 2 and nothing
  // for foreground 0.
  WithPaletteOpen(test, {keys::kUp, keys::kRight, keys::Code(0x74, 0xE0)}, [&] {
    EXPECT_EQ(test.State().foreground, 0);
    EXPECT_EQ(test.State().blink, 1);
    EXPECT_EQ(test.State().background, 2);
    EXPECT_EQ(test.State().attribute, 0x80 | 0x20);
    EXPECT_EQ(At(test, 14, r - 4), (Cell{kUpArrow, 4}));
    EXPECT_EQ(At(test, 44, r - 4), (Cell{0, 0})) << "the old foreground marker is removed";
    EXPECT_EQ(At(test, 12, r - 5), (Cell{'B', 4}));
    EXPECT_EQ(At(test, 13, r - 5), (Cell{'B', 4}));
    EXPECT_EQ(At(test, 54, r - 4), (Cell{kUpArrow, 4}));
    EXPECT_EQ(At(test, 50, r - 4), (Cell{0, 0}));
  });
  // Down and Left (pad and Ctrl) step back; the colour stays after closing.
  WithPaletteOpen(test, {keys::kPadDown, keys::kCtrlLeft}, [] {});
  // Down reverses the wrap: blinking 0 goes back to steady 15. With background 1 the attribute is
  // 1 * 16 + 15 = 0x1F.
  EXPECT_EQ(test.State().foreground, 15);
  EXPECT_EQ(test.State().blink, 0);
  EXPECT_EQ(test.State().background, 1);
  EXPECT_EQ(test.State().attribute, 0x1F);
}

TEST(QuickPalette, EnterKeypadEnterAndEscCloseOtherKeysAreIgnored) {
  for (uint16_t closing : {keys::kEnter, keys::kPadEnter, keys::kEscape}) {
    TestEditor test;
    // A cursor away from the origin shows whether closing the palette puts it back.
    test.Place(40, 10, 0, 0);
    const Cell before = test.ScreenCell(20, test.State().screenRows - 4);
    // Tab is among the ignored keys because it would move the cursor if it reached the editor.
    test.platform.keyboard.Push({keys::kEscape, keys::CharacterKey('a'), keys::F(1), keys::kTab, closing});
    RunLoopPass(test.editor, 0);
    // Nothing pending means that the closing key was used up too, so it is not left for the editor
    // to act on.
    EXPECT_EQ(test.platform.keyboard.Pending(), 0u);
    EXPECT_EQ(test.State().attribute, 7) << "letters and F-keys change nothing";
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
    EXPECT_EQ(test.State().cursorColumn, 40);
    EXPECT_EQ(test.State().screenColumn, 41);
    EXPECT_EQ(test.platform.screen.CursorColumn(), 41) << "the cursor is back on its cell";
    EXPECT_EQ(test.ScreenCell(20, test.State().screenRows - 4), before) << "the panel is gone";
    EXPECT_EQ(test.PageCell(13, 20), kBlankCell) << "the picture is untouched";
  }
}

TEST(QuickPalette, TheFramesEndsLetThePictureShowThrough) {
  TestEditor test;
  const int r = test.State().screenRows;
  const int line = r - 8 - 2;  // the canvas line under the frame's top row
  CellAt(test.editor, 0, line) = Cell{'X', 0x1E};
  CellAt(test.editor, 79, line) = Cell{'Y', 0x1E};
  test.Place(0, 0, 0, 0);
  WithPaletteOpen(test, {}, [&] {
    EXPECT_EQ(At(test, 1, r - 8), (Cell{'X', 0x1E}));
    EXPECT_EQ(At(test, 80, r - 8), (Cell{'Y', 0x1E}));
    EXPECT_NE(At(test, 2, r - 8).character, 'X');
  });
}

// The clicks the palette's mouse handling turns into colours.
TEST(QuickPalette, PointerColumnsChooseColoursByMode) {
  // The expectations repeat 7 and 3 wherever a click leaves that colour alone: a click replaces
  // one part of the colour and passes on the rest.
  EditorState blink;
  blink.foreground = 7;
  blink.background = 3;
  blink.blink = 0;
  const int r = blink.screenRows;
  // An empty `expected` means that the click chooses nothing.
  struct Case {
    int column;
    int row;
    std::optional<PaletteColour> expected;
  };
  // The row has no effect in blink mode, hence rows such as 1, 2 and 3 among the cases. Either
  // column of a swatch counts, as 14 and 15 do for colour 0, and columns 12 and 13 turn blink from
  // 0 to 1. Columns 11, 46, 49 and 66 lie just outside the ranges.
  const Case blinkCases[] = {
      {14, r - 5, PaletteColour{0, 3, 0}},  {15, 3, PaletteColour{0, 3, 0}},  {45, r - 5, PaletteColour{15, 3, 0}},
      {46, r - 5, std::nullopt},            {49, r - 5, std::nullopt},        {50, 1, PaletteColour{7, 0, 0}},
      {51, r - 5, PaletteColour{7, 0, 0}},  {64, r, PaletteColour{7, 7, 0}},  {65, r - 5, PaletteColour{7, 7, 0}},
      {66, r - 5, std::nullopt},            {12, r - 5, PaletteColour{7, 3, 1}}, {13, 2, PaletteColour{7, 3, 1}},
      {11, r - 5, std::nullopt},
  };
  for (const Case& c : blinkCases) {
    const auto got = ColourUnderPointer(blink, c.column, c.row);
    // Ends the test on a mismatch, because `c.expected` is dereferenced below whenever `got` holds
    // a value.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << "column " << c.column;
    if (got) {
      EXPECT_EQ(got->foreground, c.expected->foreground) << "column " << c.column;
      EXPECT_EQ(got->background, c.expected->background) << "column " << c.column;
      EXPECT_EQ(got->blink, c.expected->blink) << "column " << c.column;
    }
  }
  EditorState ice = blink;
  ice.blinkMode = false;
  // Now the row decides: r - 6 and r - 5 choose the foreground, r - 4 and r the background. Column
  // 40 gives (40 - 30) / 2 = 5, and column 12 has no blink mark to click.
  const Case iceCases[] = {
      {30, r - 5, PaletteColour{0, 3, 0}},  {61, r - 6, PaletteColour{15, 3, 0}}, {61, r - 4, PaletteColour{7, 15, 0}},
      {40, r, PaletteColour{7, 5, 0}},      {29, r - 5, std::nullopt},            {62, r - 5, std::nullopt},
      {12, r - 5, std::nullopt},
  };
  for (const Case& c : iceCases) {
    const auto got = ColourUnderPointer(ice, c.column, c.row);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << "iCE column " << c.column;
    if (got) {
      EXPECT_EQ(got->foreground, c.expected->foreground) << "iCE column " << c.column;
      EXPECT_EQ(got->background, c.expected->background) << "iCE column " << c.column;
    }
  }
}

}  // namespace
}  // namespace vx
