/*
 * Drives the colour picker with queued keys and checks the colour it leaves in the editor state
 * and the markers and number fields it draws. Pick opens it with Alt+A and runs one pass of the
 * main loop, in which the picker reads the remaining keys; a `look` callback inspects the screen
 * while it is still open. One test skips the editor and passes keys straight to TakePickerKey on a
 * NumberEntry.
 */
#include "tools/colour_picker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::TestEditor;

constexpr uint8_t kLeftArrow = 0x1B, kRightArrow = 0x1A;

uint16_t Digit(char d) { return keys::CharacterKey(static_cast<uint8_t>(d)); }

// Recomposes the attribute as well, because the state stores it apart from its three parts and
// would otherwise hold a stale value.
void SetColour(TestEditor& test, int foreground, int background, int blink) {
  EditorState& state = test.editor.state;
  state.foreground = static_cast<uint16_t>(foreground);
  state.background = static_cast<uint16_t>(background);
  state.blink = static_cast<uint16_t>(blink);
  state.attribute = ComposeAttribute(state);
}

// Runs Alt+A with `keys`, calling `look` when the picker waits with none left
// (then ESC ends it), or running to the end when `look` is empty.
void Pick(TestEditor& test, std::initializer_list<uint16_t> keys, const std::function<void()>& look = {}) {
  test.platform.keyboard.Push(keys::Alt('a'));
  test.platform.keyboard.Push(keys);
  // An empty std::function tests false; `keys` must then close the picker by themselves, with a
  // final Enter or ESC.
  if (look) {
    EXPECT_TRUE(testing::LookWhenKeysAreUsedUp(test, [&] { RunLoopPass(test.editor, 0); }, look));
  } else {
    RunLoopPass(test.editor, 0);
  }
  // Keys left over would mean that the picker closed earlier than the test expects.
  EXPECT_EQ(test.platform.keyboard.Pending(), 0u);
}

// Takes positions counted from 1, while ScreenCell counts from 0.
Cell At(TestEditor& test, int column, int row) { return test.ScreenCell(column - 1, row - 1); }
// Three characters from column 77, counted from 1: a number of up to two digits and a blank. Row
// 17 holds the foreground, row 18 the background.
std::string Field(TestEditor& test, int row) { return test.ScreenText(row - 1).substr(76, 3); }

TEST(ColourPicker, MarkersStartAtTheCurrentColour) {
  TestEditor test;
  SetColour(test, 7, 5, 1);  // blinking light grey on magenta: foreground index 23
  Pick(test, {}, [&] {
    // Blinking foregrounds are numbered 16 higher, so 7 becomes 23. A marker's row is the index
    // modulo 16, plus 2: 23 gives 7 + 2 = 9, and background 5 gives row 7.
    EXPECT_EQ(At(test, 60, 9), (Cell{kLeftArrow, 0x0F})) << "index 23 right of the 16-31 column, row 9";
    EXPECT_EQ(At(test, 53, 7), (Cell{kRightArrow, 0x08})) << "background marker dim";
    EXPECT_EQ(At(test, 66, 17).character, 'F');
    // The field starts blank although a colour is current; the number appears once a digit is
    // typed or an arrow pressed.
    EXPECT_EQ(At(test, 77, 17), (Cell{' ', 0x3F}));
    EXPECT_EQ(test.platform.screen.CursorColumn(), 77);
    EXPECT_EQ(test.platform.screen.CursorRow(), 17);
  });
  // 1 * 128 + 5 * 16 + 7 = 0xD7, the colour set before the picker opened.
  EXPECT_EQ(test.State().attribute, 0xD7) << "ESC changes nothing";
}

TEST(ColourPicker, TypedNumbersKeepToTheMaximumAndTwoDigits) {
  struct Case {
    const char* name;
    std::initializer_list<uint16_t> keys;
    int foreground, background, blink;
  };
  const uint16_t enter = keys::kEnter, back = keys::kBackspace;
  // Each case starts from the editor's initial colour, 7 on 0 without blink. A refused digit
  // leaves the field as it was, and Enter on an empty field keeps the current value, so background
  // 8 ends as 0. Typing does not move the index: after 3, Down steps from 7 to 8, not from 3 to 4.
  const Case cases[] = {
      {"35 exceeds 31: only the 3 stays", {Digit('3'), Digit('5'), enter, enter}, 3, 0, 0},
      {"24 is 8 blinking", {Digit('2'), Digit('4'), enter, enter}, 8, 0, 1},
      {"Enter at once keeps the colour", {enter, enter}, 7, 0, 0},
      {"keypad Enter too", {keys::kPadEnter, keys::kPadEnter}, 7, 0, 0},
      {"letters and a third digit are ignored", {Digit('1'), keys::CharacterKey('x'), Digit('2'), Digit('1'), enter,
                                                 Digit('6'), enter}, 12, 6, 0},
      {"background 8 exceeds 7", {enter, Digit('8'), enter}, 7, 0, 0},
      {"Backspace takes a digit back", {Digit('3'), back, back, Digit('9'), enter, Digit('4'), enter}, 9, 4, 0},
      {"Up from 7 is 6, Right on background 0 is 1", {keys::kUp, enter, keys::kRight, enter}, 6, 1, 0},
      {"an arrow replaces the typed text by the index", {Digit('3'), keys::kPadDown, enter, enter}, 8, 0, 0},
  };
  for (const Case& c : cases) {
    TestEditor test;
    Pick(test, c.keys);
    EXPECT_EQ(test.State().foreground, c.foreground) << c.name;
    EXPECT_EQ(test.State().background, c.background) << c.name;
    EXPECT_EQ(test.State().blink, c.blink) << c.name;
    EXPECT_EQ(test.State().attribute, c.background * 16 + c.blink * 128 + c.foreground) << c.name;
  }
}

TEST(ColourPicker, ArrowsWrapAtTheLimitsOfEachMode) {
  // The fields are the current index, the highest index allowed and the typed text. Up from 0
  // wraps to that maximum: 31 with blinking numbers, 15 without.
  NumberEntry blinkForeground{0, 31, {}};
  TakePickerKey(blinkForeground, keys::kUp);
  EXPECT_EQ(blinkForeground.index, 31);
  EXPECT_EQ(blinkForeground.typed, "31");
  NumberEntry iceForeground{0, 15, {}};
  TakePickerKey(iceForeground, keys::kPadLeft);
  EXPECT_EQ(iceForeground.index, 15);
  NumberEntry blinkBackground{7, 7, {}};
  TakePickerKey(blinkBackground, keys::kRight);
  EXPECT_EQ(blinkBackground.index, 0);
  EXPECT_EQ(TakePickerKey(blinkBackground, keys::kEscape), EntryStep::Cancel);
  EXPECT_EQ(TakePickerKey(blinkBackground, keys::F(1)), EntryStep::Continue);
  // The wrap to 0 wrote this text; neither ESC nor a key the picker does not use may alter it.
  EXPECT_EQ(blinkBackground.typed, "0");
}

TEST(ColourPicker, EscInTheBackgroundFieldDropsTheForegroundToo) {
  TestEditor test;
  SetColour(test, 2, 3, 0);
  // The 9 is accepted by Enter but must not reach the state until the background is accepted too.
  Pick(test, {Digit('9'), keys::kEnter, Digit('1'), keys::kEscape});
  EXPECT_EQ(test.State().foreground, 2);
  EXPECT_EQ(test.State().background, 3);
  EXPECT_EQ(test.State().attribute, 0x32);
}

TEST(ColourPicker, TheMarkersMoveWithTheArrowsAndTheForegroundTurnsDimWhenAccepted) {
  TestEditor test;
  SetColour(test, 15, 0, 0);
  // Down from 15 goes to 16, from the foot of the first foreground column to the top of the
  // second; Enter then moves on to the background, where Down goes from 0 to 1.
  Pick(test, {keys::kDown, keys::kEnter, keys::kDown}, [&] {
    EXPECT_EQ(At(test, 56, 17), (Cell{' ', 0x0F})) << "marker left 15";
    EXPECT_EQ(At(test, 60, 2), (Cell{kLeftArrow, 0x08})) << "16 accepted, dim";
    // The marker's old place must be blanked when it moves, or two backgrounds would seem chosen.
    EXPECT_EQ(At(test, 53, 2), (Cell{' ', 0x0F}));
    EXPECT_EQ(At(test, 53, 3), (Cell{kRightArrow, 0x0F})) << "background 1, bright while chosen";
    EXPECT_EQ(Field(test, 17), "16 ");
    EXPECT_EQ(Field(test, 18), "1  ");
  });
}

TEST(ColourPicker, IceModeTakesBrightBackgroundsAndHasNoBlinkingNumbers) {
  TestEditor test;
  test.Press({keys::Alt('z')});
  // With blinking still on, the maximum would be 31 and 16 would be accepted, so the checks below
  // depend on this switch.
  ASSERT_FALSE(test.State().blinkMode);
  Pick(test, {Digit('1'), Digit('6'), Digit('5'), keys::kEnter, Digit('1'), Digit('4'), keys::kEnter});
  EXPECT_EQ(test.State().foreground, 15) << "16 exceeds 15, so 1 then 5";
  EXPECT_EQ(test.State().background, 14);
  // 14 * 16 + 15 = 0xEF: the top bit belongs to the bright background here, so the foreground
  // stays 15.
  EXPECT_EQ(test.State().attribute, 0xEF);
  Pick(test, {}, [&] {
    // These cells lie just left of the marker column for 16 to 31, in its first and last rows;
    // they stay empty because that column is not drawn in this mode.
    EXPECT_EQ(At(test, 58, 2), (Cell{0, 0}));
    EXPECT_EQ(At(test, 59, 17), (Cell{0, 0}));
  });
}

}  // namespace
}  // namespace vx
