/*
 * Checks which command a key code runs, in which modes, and what becomes of codes bound to
 * nothing. All 16 bits of a code are looked up in the table; only when no row matches does the low
 * byte count, as a character to draw or to ignore. The table tests query KeyTable and FindBinding,
 * while the behaviour tests press codes in a TestEditor. The last two cover what a loop pass does
 * besides running commands: the Scroll Lock colour pick-up and the flashing cursor.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/key_bindings.h"
#include "app/main_loop.h"
#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

TEST(KeyTable, EveryCodeAppearsOnce) {
  std::set<uint16_t> seen;
  for (const KeyBinding& row : KeyTable()) EXPECT_TRUE(seen.insert(row.code).second) << std::hex << row.code;
}

// The editor's key table as a user reads it: codes, command, and whether the
// command acts only in Normal mode.
struct Row {
  // The codes that run one command. Many keys have a second form with 0xE0 as the low byte, such
  // as 0x4800 and 0x48E0 for cursor up.
  std::vector<uint16_t> codes;
  const char* command;
  KeyModes modes;
};

TEST(KeyTable, CodesRunTheirCommandsInTheirModes) {
  constexpr auto kAny = KeyModes::Any;
  constexpr auto kNormal = KeyModes::NormalOnly;
  // The column commands also answer to 0x0004 and 0x0006, whose high byte is zero. 0x2004 ends in
  // the same 4 but is a different code and is not bound.
  const std::vector<Row> rows = {
      {{0x4800, 0x48E0}, "cursor up", kAny},
      {{0x5000, 0x50E0}, "cursor down", kAny},
      {{0x4B00, 0x4BE0}, "cursor left", kAny},
      {{0x4D00, 0x4DE0}, "cursor right", kAny},
      {{0x4900, 0x49E0}, "page up", kAny},
      {{0x5100, 0x51E0}, "page down", kAny},
      {{0x4700, 0x47E0}, "line start", kAny},
      {{0x4F00, 0x4FE0}, "line end", kAny},
      {{0x7700}, "first non-blank cell", kNormal},
      {{0x7500}, "last non-blank cell", kNormal},
      {{0x0F09}, "next tab stop", kAny},
      {{0x0F00}, "previous tab stop", kAny},
      {{0x1C0D, 0xE00D}, "new line", kNormal},
      {{0x5200, 0x52E0}, "insert mode", kNormal},
      {{0x5300, 0x53E0}, "delete character", kNormal},
      {{0x0E08}, "delete character to the left", kNormal},
      {{0x1500}, "delete line", kNormal},
      {{0x1700}, "insert line", kNormal},
      {{0x9B00, 0x0004}, "delete column", kNormal},
      {{0x9D00, 0x0006}, "insert column", kNormal},
      {{0x1300}, "undo", kAny},
      {{0x3100}, "redo", kAny},
      {{0x1900}, "pixel mode", kNormal},
      {{0x2100}, "flood fill", kNormal},
      {{0x2500}, "mirror mode", kNormal},
      {{0x3B00}, "draw character 1", kNormal},
      {{0x4400}, "draw character 10", kNormal},
      {{0x6800}, "character set 1", kAny},
      {{0x7100}, "character set 10", kAny},
      {{0x5E00}, "character set 11", kAny},
      {{0x6200}, "character set 15", kAny},
      {{0x8D00, 0x8DE0}, "next foreground", kNormal},
      {{0x9100, 0x91E0}, "previous foreground", kNormal},
      {{0x7400, 0x74E0}, "next background", kNormal},
      {{0x7300, 0x73E0}, "previous background", kNormal},
      {{0x1600}, "pick up colour", kNormal},
      {{0x2C00}, "blink / iCE mode", kAny},
      {{0x1E00}, "colour picker", kNormal},
      {{0x1200}, "switch page", kAny},
      {{0x2E00}, "clear screen", kNormal},
      {{0x3200}, "25 / 50 lines", kAny},
      {{0x7200}, "full screen", kAny},
      {{0x2F00}, "VGA view", kNormal},
      {{0x1000}, "terminal preview", kNormal},
      {{0x3000}, "block marking", kNormal},
      {{0x1100}, "lines and shapes", kNormal},
      {{0x2200}, "global commands", kAny},
      {{0x1400}, "tab setup", kNormal},
      {{0x011B}, "escape", kAny},
      {{0x1F00}, "save", kAny},
      {{0x2000}, "SAUCE setup", kNormal},
      {{0x2600}, "load", kAny},
      {{0x1800}, "setup screen", kAny},
      {{0x2300}, "help", kNormal},
      {{0x2400}, "shell", kAny},
      {{0x2D00}, "exit", kAny},
  };
  // Counts codes, not rows, because KeyTable has one entry for each code. The sum is compared with
  // the table's size, so a binding added without a row here fails the test.
  size_t codes = 0;
  for (const Row& row : rows) {
    for (uint16_t code : row.codes) {
      const KeyBinding* binding = FindBinding(code);
      ASSERT_NE(binding, nullptr) << std::hex << code;
      EXPECT_STREQ(binding->name, row.command) << std::hex << code;
      EXPECT_EQ(binding->modes, row.modes) << row.command;
      ++codes;
    }
  }
  // F2-F9, Alt+F2-F9 and Ctrl+F2-F4 lie between the rows checked above.
  EXPECT_EQ(KeyTable().size(), codes + 8 + 8 + 3);
  // The argument counts from 0: F1 carries 0 and F10 carries 9. The set keys run on across both
  // groups, Alt+F10 with 9 and Ctrl+F1 with 10, the index of the set shown as 11.
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(FindBinding(keys::F(n))->argument, n - 1);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(FindBinding(keys::AltF(n))->argument, n - 1);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(FindBinding(keys::CtrlF(n))->argument, 9 + n);
  EXPECT_EQ(FindBinding(keys::CtrlF(6)), nullptr);
}

TEST(KeyTable, CodesOutsideTheTableAreTypedOrIgnoredByTheirCharacter) {
  struct Case {
    uint16_t code;
    int drawn;  // the character drawn at the cursor, or -1 when the key is ignored
  };
  // The low byte decides: 0x1E61 ends in 0x61 and draws an a, 0x8500 ends in 0 and draws nothing.
  // Characters 6, 7, 8, 9 and 13 are ignored as well, while 3, 4 and 27 are drawn.
  const Case cases[] = {
      {0x2004, 4},     // Ctrl+D draws character 4, it is not the column delete
      {0x2106, -1},    // Ctrl+F: character 6 is ignored
      {0x2207, -1},    // Ctrl+G
      {0x2308, -1},    // Ctrl+H is not Backspace
      {0x1709, -1},    // Ctrl+I is not Tab
      {0x320D, -1},    // Ctrl+M is not Enter
      {0x8500, -1},    // F11 as a PC sends it: character 0
      {0x1E61, 'a'},   // typed letters
      {0x0003, 3},     // Alt+keypad 3
      {0x77E0, 0xE0},  // Ctrl with the grey Home key draws its 0xE0
      {0x1A1B, 27},    // Ctrl+[ is not the ESC key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.code);
    testing::TestEditor test;
    test.Press({c.code});
    if (c.drawn < 0) {
      EXPECT_EQ(test.PageCell(0, 0), kBlankCell);
      EXPECT_FALSE(test.editor.CurrentPageInfo().modified);
    } else {
      EXPECT_EQ(test.PageCell(0, 0), (Cell{static_cast<uint8_t>(c.drawn), 0x07}));
    }
  }
}

TEST(KeyTable, NormalOnlyCommandsDoNothingInTheBlockModes) {
  testing::TestEditor test;
  test.State().editMode = EditMode::BlockCopy;
  // In Normal mode Insert would change this flag, F1 would draw at the cursor and Ctrl+Up would
  // raise the attribute to 0x08. Each check below covers one of them.
  test.State().insertMode = false;
  test.Press({keys::kInsert, keys::F(1), keys::kCtrlUp});
  EXPECT_FALSE(test.State().insertMode);
  EXPECT_EQ(test.PageCell(0, 0), kBlankCell);
  EXPECT_EQ(test.State().attribute, 0x07);
}

TEST(MainLoop, ScrollLockTakesTheColourUnderTheCursorAfterEveryCommand) {
  testing::TestEditor test;
  CellAt(test.editor, 1, 0) = Cell{'x', 0x1E};
  CellAt(test.editor, 2, 0) = Cell{'y', 0x4A};
  test.platform.keyboard.SetScrollLock(true);
  // The pick-up follows the command in the same pass, so the first step right already yields the
  // colour of column 1, not that of column 0.
  test.Press({keys::kRight});
  EXPECT_EQ(test.State().attribute, 0x1E);
  test.Press({keys::kRight});
  EXPECT_EQ(test.State().attribute, 0x4A);
}

TEST(MainLoop, FlashingCursorInvertsTheCellOnlyForAMoment) {
  testing::TestEditor test;
  test.editor.config.flashingCursor = 1;
  CellAt(test.editor, 0, 0) = Cell{'x', 0x1E};
  test.Press({keys::kHome});  // redraws nothing, so put the cell on the screen by hand
  test.platform.screen.At(0, 1) = Cell{'x', 0x1E};
  std::vector<Cell> seen;
  test.platform.keyboard.onWait = [&] { seen.push_back(test.ScreenCell(0, 1)); };
  // No key is pending, so the pass goes through both of its waits: the first with the nibbles of
  // 0x1E swapped to 0xE1, the second with the cell put back.
  RunLoopPass(test.editor, 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (Cell{'x', 0xE1}));  // shown inverted while the loop waits
  EXPECT_EQ(seen[1], (Cell{'x', 0x1E}));
  EXPECT_EQ(test.ScreenCell(0, 1), (Cell{'x', 0x1E}));
}

}  // namespace
}  // namespace vx
