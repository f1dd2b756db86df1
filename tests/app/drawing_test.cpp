#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/drawing.h"
#include "core/widgets.h"
#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::EditorOptions;
using testing::TestEditor;

// The status line as its layout prescribes it, built cell by cell.
struct ExpectedRow {
  std::array<Cell, 80> cells{};
  void Write(int column, uint8_t attribute, std::string_view text) {
    for (char c : text) cells[column++] = Cell{static_cast<uint8_t>(c), attribute};
  }
};

TEST(StatusLine, ShowsPositionColourModePageAndSetCellByCell) {
  TestEditor test(EditorOptions{.configure = testing::WideCanvas});
  // Alt+Z turns on iColor, Ctrl+Right raises the background from 0 to 1, making the drawing
  // attribute 0x17, and Ctrl+F1 selects set 11.
  test.Press({keys::kInsert, keys::Alt('z'), keys::kCtrlRight, keys::CtrlF(1)});
  test.Place(119, 344, 80, 330);
  test.Press({keys::kRight});

  ExpectedRow row;
  for (Cell& cell : row.cells) cell = Cell{0, 0};
  row.Write(0, 0x0F, "(");
  row.Write(1, 0x07, "121, 345");
  row.Write(9, 0x0F, ")");
  row.Write(11, 0x17, " iColor ");
  row.Write(19, 0x03, "Ins");
  row.Write(23, 0x01, "Page:1");
  row.Write(31, 0x08, "Set : 11");
  const uint8_t set11[] = {224, 225, 226, 229, 230, 231, 235, 236, 237, 238};
  // Keys 1 to 9 take four cells each, three of label and one of character: key 1 fills columns 39
  // to 42, key 9 columns 71 to 74. The label of key 10 is a cell longer, so it is written apart at
  // 75 to 79.
  for (int k = 0; k < 9; ++k) {
    row.Write(39 + 4 * k, 0x48, std::string(" ") + static_cast<char>('1' + k) + "=");
    row.cells[42 + 4 * k] = Cell{set11[k], 0x4F};
  }
  row.Write(75, 0x48, " 10=");
  row.cells[79] = Cell{set11[9], 0x4F};
  for (int column = 0; column < 80; ++column) {
    EXPECT_EQ(test.ScreenCell(column, 0), row.cells[column]) << "column " << column;
  }
  EXPECT_EQ(test.platform.screen.CursorShape(), TextScreen::kCursorInsert);
  // The screen cursor counts from 1: 120 - 80 + 1 = 41. Its row, 344 - 330 + 1 = 15, moves down
  // one more for the status line.
  EXPECT_EQ(test.platform.screen.CursorColumn(), 41);
  EXPECT_EQ(test.platform.screen.CursorRow(), 16);
}

TEST(StatusLine, InFullScreenTheCursorStillFollows) {
  TestEditor test(EditorOptions{.configure = [](ConfigRecord& r) { r.startFullScreen = 1; }});
  CellAt(test.editor, 0, 0) = Cell{'A', 0x1F};
  test.Place(0, 0, 0, 0);
  test.Press({keys::kDown, keys::kInsert});
  EXPECT_EQ(test.ScreenCell(0, 0), (Cell{'A', 0x1F}));
  EXPECT_EQ(test.platform.screen.CursorRow(), 2);
  EXPECT_EQ(test.platform.screen.CursorShape(), TextScreen::kCursorInsert);
}

// The core draws the features' marks only through the overlays they register:
// each over the composed rows, in every mode, after those registered before it,
// given its own context. An editor with none shows the bare page, also in a
// block mode; the blocks feature's own overlay draws nothing in Normal mode.
TEST(RefreshPicture, RegisteredOverlaysDrawOverThePictureInTheirOrder) {
  // The overlays capture nothing: the cell to draw comes in through the context pointer, so hash
  // and star have to outlive the refreshes.
  const auto firstTwoCells = [](Editor&, CompositionBuffer& buffer, void* context) {
    buffer[0] = buffer[1] = *static_cast<const Cell*>(context);
  };
  const auto secondCell = [](Editor&, CompositionBuffer& buffer, void* context) {
    buffer[1] = *static_cast<const Cell*>(context);
  };
  Cell hash{'#', 0x70};
  Cell star{'*', 0x1E};
  const Overlay first{firstTwoCells, &hash};
  const Overlay second{secondCell, &star};
  for (const EditMode mode : kEditModes) {
    SCOPED_TRACE(static_cast<int>(mode));
    TestEditor test;
    test.State().editMode = mode;
    // Drops the overlays that set-up registered, so the first refresh shows the page alone.
    test.editor.overlayCount = 0;
    RefreshPicture(test.editor);
    EXPECT_EQ(test.ScreenCell(0, 1), kBlankCell);
    AddOverlay(test.editor, first);
    AddOverlay(test.editor, second);
    RefreshPicture(test.editor);
    EXPECT_EQ(test.ScreenCell(0, 1), hash);
    EXPECT_EQ(test.ScreenCell(1, 1), star);
    RemoveOverlay(test.editor, first);
    RefreshPicture(test.editor);
    // Each refresh composes the rows anew: with first gone, cell 0 falls back to the page's blank
    // instead of keeping the old hash.
    EXPECT_EQ(test.ScreenCell(0, 1), kBlankCell);
    EXPECT_EQ(test.ScreenCell(1, 1), star);
  }
  TestEditor installed;
  RefreshPicture(installed.editor);
  EXPECT_EQ(installed.ScreenCell(0, 1), kBlankCell);
}

// Marking and the floating blocks are the block modes; Normal mode and the
// shapes are not. The block modes and the shapes show their bar.
TEST(EditMode, TheBlockModesAreToldFromTheOthers) {
  for (const EditMode mode : kEditModes) {
    EXPECT_EQ(IsBlockMode(mode), mode != EditMode::Normal && mode != EditMode::Shape) << static_cast<int>(mode);
    EXPECT_EQ(HasModeBar(mode), mode != EditMode::Normal) << static_cast<int>(mode);
  }
}

TEST(CharacterSets, KeysSelectSetsAndFunctionKeysDrawThem) {
  struct Case {
    uint16_t setKey;
    uint16_t drawKey;
    uint8_t drawn;
    int setShown;
  };
  const Case cases[] = {
      {keys::AltF(1), keys::F(1), 218, 1},   {keys::AltF(6), keys::F(4), 219, 6},
      {keys::AltF(10), keys::F(1), 227, 10}, {keys::CtrlF(1), keys::F(10), 238, 11},
      {keys::CtrlF(5), keys::F(10), 154, 15}, {keys::AltF(7), keys::F(1), 1, 7},
  };
  for (const Case& c : cases) {
    TestEditor test;
    test.Press({c.setKey});
    EXPECT_EQ(test.ScreenText(0).substr(31, 8), "Set : " + std::to_string(c.setShown) + (c.setShown < 10 ? " " : ""));
    test.Press({c.drawKey});
    EXPECT_EQ(test.PageCell(0, 0), (Cell{c.drawn, 0x07}));
    EXPECT_EQ(test.ScreenCell(0, 1), (Cell{c.drawn, 0x07}));
  }
}

TEST(CharacterSets, CtrlF6ToF10SelectNothing) {
  TestEditor test;
  test.Press({keys::AltF(3), keys::CtrlF(6), keys::CtrlF(10)});
  EXPECT_EQ(test.State().currentSet, 2);
}

TEST(CharacterSets, SetKeysWorkInBlockModesButDrawingDoesNot) {
  TestEditor test;
  test.State().editMode = EditMode::BlockMark;
  test.Press({keys::AltF(2), keys::F(1)});
  EXPECT_EQ(test.State().currentSet, 1);
  EXPECT_EQ(test.PageCell(0, 0), kBlankCell);
}

TEST(AskCharacter, ReturnsTheChosenCharacter) {
  struct Case {
    std::vector<uint16_t> keys;
    uint8_t result;
  };
  const Case cases[] = {
      {{keys::CtrlF(2), keys::F(3)}, 165},
      {{keys::CharacterKey('a')}, 'a'},
      {{keys::kEscape}, 27},
      {{keys::kPadUp, keys::kF12, keys::F(1)}, 218},  // keys without a character are passed over
      {{keys::kUp}, 0xE0},                            // a grey key's 0xE0 is a character
  };
  // AskCharacter reads the keyboard itself, so the keys are queued before the call. In the first
  // case Ctrl+F2 only switches to set 12, and F3 then returns that set's third character, 165.
  for (const Case& c : cases) {
    TestEditor test;
    for (uint16_t key : c.keys) test.platform.keyboard.Push(key);
    EXPECT_EQ(AskCharacter(test.editor), c.result);
    EXPECT_TRUE(test.ScreenText(0).starts_with("Enter Character To Use .."));
  }
}

TEST(Colours, SteppingWrapsByMode) {
  using namespace keys;
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    uint8_t attribute;
  };
  // A new editor starts at 0x07: foreground 7, background 0, no blink. In blink mode the
  // foreground and the blink bit step together through 32 values: eight ups go from 7 to 15, and
  // the ninth gives 0 with blink, 0x80. In iCE mode the background has 16 values and the
  // foreground wraps by itself.
  const Case cases[] = {
      {"blink: 15 without blink steps to 0 with blink", {kCtrlUp, kCtrlUp, kCtrlUp, kCtrlUp, kCtrlUp, kCtrlUp, kCtrlUp, kCtrlUp, kCtrlUp}, 0x80},
      {"blink: 15 with blink steps to 0 without", {kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown, kCtrlUp}, 0x00},
      {"blink: below 0 comes 15 with blink", {kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown}, 0x8F},
      {"blink: background 7 steps to 0", {kCtrlLeft, kCtrlRight}, 0x07},
      {"blink: background below 0 is 7", {kCtrlLeft}, 0x77},
      {"ice: background 7 steps to 8", {kCtrlLeft, Alt('z'), kCtrlRight}, 0x87},
      {"ice: background below 0 is 15", {Alt('z'), kCtrlLeft}, 0xF7},
      {"ice: foreground wraps without blink", {Alt('z'), kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown, kCtrlDown}, 0x0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test;
    test.Press(c.keys);
    EXPECT_EQ(test.State().attribute, c.attribute);
    EXPECT_EQ(test.ScreenCell(12, 0).attribute, c.attribute);  // the colour label
  }
}

TEST(Colours, PickUpChangesOnlyTheAttribute) {
  TestEditor test;
  CellAt(test.editor, 0, 0) = Cell{'x', 0x1E};
  test.Press({keys::Alt('u'), keys::CharacterKey('a')});
  EXPECT_EQ(test.PageCell(0, 0), (Cell{'a', 0x1E}));
  // Alt+U took 0x1E for drawing but left the stored foreground and background at 7 and 0. The step
  // starts from those, giving 0x17 and not 0x2E.
  test.Press({keys::kCtrlRight});
  EXPECT_EQ(test.State().attribute, 0x17);  // composed from foreground 7 and background 1
}

TEST(Colours, BlinkIceSwitchKeepsTheDrawingAttributeAndShowsTheMode) {
  TestEditor test;
  test.Press({keys::Alt('z')});
  EXPECT_FALSE(test.platform.screen.Blink());
  EXPECT_EQ(test.ScreenText(0).substr(11, 8), " iColor ");
  test.Press({keys::kCtrlLeft});  // background 15: bit 7 is a bright background
  EXPECT_EQ(test.State().attribute, 0xF7);
  test.Press({keys::Alt('z')});
  EXPECT_TRUE(test.platform.screen.Blink());
  EXPECT_EQ(test.State().attribute, 0xF7);  // now background 7, blinking
  EXPECT_EQ(test.State().background, 7);
  EXPECT_EQ(test.State().blink, 1);
  EXPECT_EQ(test.ScreenText(0).substr(11, 8), " Color  ");
  // Only the background steps, from 7 round to 0. The blink bit stays, so the result is 0x87 and
  // not 0x07.
  test.Press({keys::kCtrlRight});
  EXPECT_EQ(test.State().attribute, 0x87);
}

TEST(Colours, ColourKeysDoNothingInBlockModes) {
  using namespace keys;
  TestEditor test;
  CellAt(test.editor, 0, 0) = Cell{'x', 0x1E};
  test.State().editMode = EditMode::BlockMove;
  test.Press({kCtrlUp, kCtrlDown, kCtrlLeft, kCtrlRight, Alt('u')});
  EXPECT_EQ(test.State().attribute, 0x07);
}

}  // namespace
}  // namespace vx
