/*
 * Tests the setup screen at two levels. The plain functions TakeSetupKey, StepSetupValue and
 * SetupValueText are called directly on a place or a record, without any screen. The whole of
 * RunSetupScreen is run on queued keys, and the tests then read the rows it drew or the editor's
 * config it changed. Options are named by page and item, both counted from 1, and a key list has
 * to end with S or Escape or the screen would go on asking for keys.
 */
#include "dialogs/setup_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::TestEditor;

uint16_t Key(char c) { return keys::CharacterKey(static_cast<uint8_t>(c)); }

// Runs the setup screen on `keys`; `look` sees the screen when they are used up,
// before S ends it. Gives what the screen returned.
bool RunSetup(TestEditor& test, std::initializer_list<uint16_t> keys, const std::function<void()>& look = [] {},
              uint16_t last = keys::CharacterKey('S')) {
  test.platform.keyboard.Push(keys);
  bool stored = false;
  testing::LookWhenKeysAreUsedUp(test, [&] { stored = RunSetupScreen(test.editor); }, look, last);
  return stored;
}

// Takes the row as counted from 1, while ScreenText and ScreenCell count from 0.
std::string Row(TestEditor& test, int row) { return test.ScreenText(row - 1); }

TEST(SetupScreen, DrawsThePageWithLabelsValuesAndIndicator) {
  TestEditor test;
  RunSetup(test, {}, [&] {
    // The literal is split because C is a hexadecimal digit and would otherwise become part of the
    // \xF9 escape.
    EXPECT_EQ(Row(test, 9).substr(32, 15), "\xF9" "Configuration" "\xF9");
    EXPECT_EQ(Row(test, 11).substr(11, 54), "Screen Width                   :     80               ");
    EXPECT_EQ(Row(test, 16).substr(45, 5), "    2");
    EXPECT_EQ(Row(test, 18).substr(45, 5), "  *.*");
    EXPECT_EQ(Row(test, 19).substr(45, 5), "  YES");
    EXPECT_EQ(Row(test, 25).substr(62, 5), "[1/4]");
    // Column 45 of row 10 counted from 0 is column 46 of row 11 counted from 1: the first cell of
    // the selected value, where the cursor also stands.
    EXPECT_EQ(test.ScreenCell(45, 10).attribute, 0x0F);
    EXPECT_EQ(test.platform.screen.CursorColumn(), 46);
    EXPECT_EQ(test.platform.screen.CursorRow(), 11);
  });
}

TEST(SetupScreen, UpDownGoRoundThePagePgUpPgDnRoundThePages) {
  // A new place is page 1, item 1. Up from there goes round to item 10, the last one of the page,
  // and Down returns to 1. Changing the page puts the item back to 1, so the place cannot point
  // past the end of a shorter page.
  SetupPlace place;
  EXPECT_EQ(TakeSetupKey(place, keys::kUp), SetupKey::Move);
  EXPECT_EQ(place.item, 10);
  TakeSetupKey(place, keys::kPadDown);
  EXPECT_EQ(place.item, 1);
  TakeSetupKey(place, keys::kDown);
  EXPECT_EQ(TakeSetupKey(place, keys::kPageUp), SetupKey::Page);
  EXPECT_EQ(place.page, 4);
  EXPECT_EQ(place.item, 1);
  TakeSetupKey(place, keys::kUp);
  EXPECT_EQ(place.item, 3) << "page 4 has three options";
  TakeSetupKey(place, keys::kPadPageDown);
  EXPECT_EQ(place.page, 1);
  EXPECT_EQ(TakeSetupKey(place, Key('x')), SetupKey::Nothing);
  EXPECT_EQ(TakeSetupKey(place, keys::F(1)), SetupKey::Nothing);
  EXPECT_EQ(TakeSetupKey(place, keys::kEscape), SetupKey::Leave);
  EXPECT_EQ(SetupItemCount(1) + SetupItemCount(2) + SetupItemCount(3) + SetupItemCount(4), 35);
}

TEST(SetupScreen, SOnAnyPageStoresAtOnceEscLeaves) {
  for (uint16_t s : {Key('S'), Key('s')}) {
    TestEditor test;
    // S is pressed on page 3 after a move, so it need not be on the first page or the first item
    // to store.
    EXPECT_TRUE(RunSetup(test, {keys::kPageDown, keys::kPageDown, keys::kDown}, [] {}, s));
  }
  TestEditor test;
  EXPECT_FALSE(RunSetup(test, {keys::kPageDown}, [] {}, keys::kEscape));
}

TEST(SetupScreen, ListsStepRoundAndYesNoToggles) {
  ConfigRecord record;
  ResetConfig(record);
  record.defaultSaveMethod = 9;  // COM
  // The arguments are page and item: item 1 of page 2 is the save method, whose list runs from 0
  // to 9 and then starts again.
  StepSetupValue(record, 2, 1);
  EXPECT_EQ(record.defaultSaveMethod, 0) << "after COM comes ANSI";
  record.defaultSaveMethod = 5;  // C
  StepSetupValue(record, 2, 1);
  EXPECT_EQ(SetupValueText(record, 2, 1), "PCB                 ");
  std::string lengths;
  // Three steps lead through the whole list and back to the value that ResetConfig left, AUTO
  // DETECT.
  for (int i = 0; i < 3; ++i) {
    StepSetupValue(record, 2, 4);
    lengths += SetupValueText(record, 2, 4).substr(0, 15) + "|";
  }
  EXPECT_EQ(lengths, "CURSOR POSITION|ENTIRE PAGE    |AUTO DETECT    |");
  record.ansiLength = 7;
  EXPECT_EQ(SetupValueText(record, 2, 4), std::string(20, ' ')) << "a value outside the list shows empty";
  EXPECT_EQ(SetupValueText(record, 1, 2), "80x25               ");
  StepSetupValue(record, 1, 2);
  EXPECT_EQ(SetupValueText(record, 1, 2), "80x50               ") << "page 1's lists are padded to five on the left";
  EXPECT_EQ(SetupValueText(record, 1, 1), "   80               ");
  StepSetupValue(record, 1, 3);
  EXPECT_EQ(record.startFullScreen, 1);
  EXPECT_EQ(SetupValueText(record, 1, 3), "  YES               ");
  EXPECT_FALSE(StepSetupValue(record, 1, 5)) << "a number is asked for";
}

TEST(SetupScreen, NumbersAreClampedAndTakeOnlyDigits) {
  struct Case {
    const char* name;
    int page, item;
    // The arrays behind these lists live as long as the cases array that is initialized with them.
    // A Case copied to outlive it would refer to dead storage.
    std::initializer_list<uint16_t> typed;
    int expected;
  };
  // A typed number is clamped when it is stored: 300 becomes 255 and 5 becomes 32. Enter without a
  // digit stores nothing, so the 0 stays although it lies below 32. A digit beyond the field's
  // length is refused and not clamped: 1 then 2 in a one-digit field gives 1.
  const Case cases[] = {
      {"300 chars per line stores 255", 2, 3, {Key('3'), Key('0'), Key('0')}, 255},
      {"5 chars per line stores 32", 2, 3, {Key('5')}, 32},
      {"nothing typed keeps the value", 2, 3, {}, 0},
      {"9 pages stores 2", 1, 5, {Key('9')}, 2},
      {"one digit only", 1, 5, {Key('1'), Key('2')}, 1},
      {"letters are ignored", 1, 8, {Key('a'), Key('2'), Key('x'), Key('3'), Key('5')}, 23},
      {"Backspace takes a digit back", 1, 8, {Key('3'), keys::kBackspace, Key('9')}, 9},
  };
  for (const Case& c : cases) {
    TestEditor test;
    std::vector<uint16_t> keys;
    // The screen opens on page 1, item 1, so one key less than the page or item number leads
    // there.
    for (int i = 1; i < c.page; ++i) keys.push_back(keys::kPageDown);
    for (int i = 1; i < c.item; ++i) keys.push_back(keys::kDown);
    keys.push_back(keys::kEnter);
    keys.insert(keys.end(), c.typed);
    keys.push_back(keys::kEnter);
    for (uint16_t key : keys) test.platform.keyboard.Push(key);
    test.platform.keyboard.Push(Key('S'));
    EXPECT_TRUE(RunSetupScreen(test.editor));
    const ConfigRecord& r = test.editor.config;
    // Picks the field by page and item for the three options used above. A case for another option
    // needs its own branch here.
    const int stored = c.page == 2 ? r.defaultCharsPerLine : c.item == 5 ? r.maxPages : r.defaultForeground;
    EXPECT_EQ(stored, c.expected) << c.name;
  }
  TestEditor test;
  // Enter changes the editor's config at once, so the new width is there even though Escape leaves
  // the screen. The 4 is no answer to anything and is ignored, and the S stays unread.
  test.platform.keyboard.Push({keys::kEnter, Key('4'), keys::kEscape, Key('S')});
  RunSetupScreen(test.editor);
  EXPECT_EQ(test.editor.config.screenWidth, 1) << "Enter on a list steps it";
}

TEST(SetupScreen, TextsExtensionsAndTwentyCharacterFields) {
  // The three key lists form one run, each starting where the one before left off. Five Downs
  // reach item 6 of page 1, two Page Downs and two Downs item 3 of page 3, and Page Up with two
  // Ups the last item but one of page 2. Page 4 is then entered at item 1, from where Up goes
  // round to its last item.
  TestEditor test;
  // Filemask cleared and stored empty; ESC in the swap path keeps it.
  test.platform.keyboard.Push({keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kEnter,
                               keys::kBackspace, keys::kBackspace, keys::kBackspace, keys::kEnter});
  // PcBoard's extension becomes "pcx"; Binary beside it keeps "BIN".
  test.platform.keyboard.Push({keys::kPageDown, keys::kPageDown, keys::kDown, keys::kDown, keys::kEnter,
                               keys::kBackspace, keys::kBackspace, keys::kBackspace, Key('p'), Key('c'), Key('x'),
                               Key('y'), keys::kEnter});
  // The author gets "Me"; the swap path "/tmp", then an ESC'd edit keeps it.
  test.platform.keyboard.Push({keys::kPageUp, keys::kUp, keys::kUp, keys::kEnter, Key('M'), Key('e'), keys::kEnter,
                               keys::kPageDown, keys::kPageDown, keys::kUp, keys::kEnter, Key('/'), Key('t'), Key('m'),
                               Key('p'), keys::kEnter, keys::kEnter, keys::kBackspace, keys::kEscape});
  bool stored = RunSetup(test, {}, [&] {
    // The value is padded on the left to five characters, hence the blank before "/tmp", and on
    // the right to twenty.
    EXPECT_EQ(Row(test, 13).substr(45, 20), " /tmp               ");
    EXPECT_EQ(Row(test, 13).substr(11, 32), "Path For Swap File             :");
  });
  EXPECT_TRUE(stored);
  const ConfigRecord& r = test.editor.config;
  EXPECT_EQ(r.fileMask.View(), "");
  // The y typed after "pcx" is refused, since an extension holds three characters.
  EXPECT_EQ(r.Extension(ExtensionIndex::PcBoard).View(), "pcx");
  EXPECT_EQ(r.Extension(ExtensionIndex::Binary).View(), "BIN");
  // The length 3 makes the terminating zero part of the comparison.
  EXPECT_EQ(std::string(r.defaultSauceAuthor.begin(), r.defaultSauceAuthor.begin() + 3), std::string("Me\0", 3));
  EXPECT_EQ(r.swapPath.View(), "/tmp");
  ConfigRecord shown = r;
  EXPECT_EQ(SetupValueText(shown, 3, 3), ".pcx   ");
}

}  // namespace
}  // namespace vx
