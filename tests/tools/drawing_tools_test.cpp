// The drawing tools driven by keys: pixel mode's painting and movement, flood
// fill of cells and of pixels, and mirror drawing with each of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/block_test_support.h"
#include "app/main_loop.h"
#include "core/colours.h"
#include "platform/cp437.h"
#include "tools/half_blocks.h"
#include "tools/mirror.h"

namespace vx {
namespace {

using namespace vx::testing;
using namespace vx::keys;

void SetColours(TestEditor& test, int foreground, int background, bool blinkMode = true) {
  EditorState& state = test.State();
  state.blinkMode = blinkMode;
  state.foreground = static_cast<uint16_t>(foreground);
  state.background = static_cast<uint16_t>(background);
  state.blink = 0;
  state.attribute = ComposeAttribute(state);
}

// The position text of the status line: column, line (the pixel row in pixel mode).
std::string Position(TestEditor& test) { return test.ScreenText(0).substr(1, 8); }
std::string ColourWord(TestEditor& test, int length) { return test.ScreenText(0).substr(11, length); }

struct PaintCase {
  const char* name;
  Cell before;
  int half;  // the cursor's half
  uint16_t key;
  int foreground, background;
  bool blinkMode;
  Cell after;
};

TEST(PixelMode, SpaceDelAndBackspacePaintTheCursorsHalfCell) {
  const PaintCase cases[] = {
      {"upper on a blank cell", {0, 0x07}, 0, kSpace, 4, 0, true, {223, 0x04}},
      {"lower under a painted upper half", {223, 0x04}, 1, kSpace, 4, 0, true, {219, 0x04}},
      {"lower of a space in its background", {' ', 0x30}, 0, kSpace, 3, 0, true, {219, 0x03}},
      {"background on a full block", {219, 0x0C}, 0, kDelete, 1, 1, true, {220, 0x1C}},
      {"backspace over a letter", {'A', 0x25}, 1, kBackspace, 7, 5, true, {220, 0x25}},
      {"bright on bright in blink mode: the other half dims", {220, 0x1C}, 0, kSpace, 9, 0, true, {223, 0x69}},
      {"bright on bright in iCE mode: both kept", {220, 0x1C}, 0, kSpace, 9, 0, false, {223, 0xC9}},
      {"bright background of iCE mode", {223, 0x04}, 1, kDelete, 4, 12, false, {220, 0x4C}},
      {"bright upper, dim lower in blink mode", {0, 0x07}, 1, kSpace, 2, 0, true, {220, 0x02}},
      {"dim painted, bright kept as foreground", {223, 0x0E}, 1, kSpace, 1, 0, true, {223, 0x1E}},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test;
    SetColours(test, c.foreground, c.background, c.blinkMode);
    CellAt(test.editor, 5, 3) = c.before;
    test.Place(5, 3, 0, 0);
    test.Press({Alt('p')});
    if (c.half == 1) test.Press({kDown});
    test.Press({c.key});
    EXPECT_EQ(test.PageCell(5, 3), c.after);
    // Painting moves nothing and touches no other cell.
    EXPECT_EQ(test.State().cursorColumn, 5);
    EXPECT_EQ(test.State().pixelHalf, c.half);
    EXPECT_EQ(test.PageCell(6, 3), kBlankCell);
  }
}

TEST(PixelMode, UpAndDownMoveByHalfACellAndTheStatusLineShowsThePixelRow) {
  TestEditor test;
  test.Place(10, 0, 0, 0);
  test.Press({kDown});
  EXPECT_EQ(Position(test), " 11,   2");
  test.Press({Alt('p')});
  EXPECT_TRUE(test.State().pixelMode);
  EXPECT_EQ(test.State().pixelHalf, 0) << "starts on the upper half";
  EXPECT_EQ(Position(test), " 11,   3");
  EXPECT_EQ(ColourWord(test, 7), " Pixel ");
  struct Step {
    uint16_t key;
    int column, line, half;
    const char* position;
  };
  const Step steps[] = {
      {kDown, 10, 1, 1, " 11,   4"}, {kDown, 10, 2, 0, " 11,   5"}, {kUp, 10, 1, 1, " 11,   4"},
      {kUp, 10, 1, 0, " 11,   3"},   {kUp, 10, 0, 1, " 11,   2"},   {kUp, 10, 0, 0, " 11,   1"},
      {kUp, 10, 0, 0, " 11,   1"},   {kRight, 11, 0, 0, " 12,   1"}, {kDown, 11, 0, 1, " 12,   2"},
      {kLeft, 10, 0, 1, " 11,   2"},  {kEnd, 79, 0, 1, " 80,   2"},  {kHome, 0, 0, 1, "  1,   2"},
  };
  for (const Step& step : steps) {
    test.Press({step.key});
    EXPECT_EQ(test.State().cursorColumn, step.column) << step.position;
    EXPECT_EQ(test.State().cursorLine, step.line) << step.position;
    EXPECT_EQ(test.State().pixelHalf, step.half) << step.position;
    EXPECT_EQ(Position(test), step.position);
  }
  // The last pixel row is the last line's lower half; Down goes no further.
  test.Place(0, test.State().lastLine, 0, test.State().lastLine - test.State().pictureRows + 1);
  test.Press({kDown, kDown, kDown});
  EXPECT_EQ(test.State().cursorLine, test.State().lastLine);
  EXPECT_EQ(test.State().pixelHalf, 1);
  EXPECT_EQ(Position(test), "  1,2000");
  // Off again with Alt+P, or ESC; the next time it starts on the upper half.
  test.Press({Alt('p')});
  EXPECT_FALSE(test.State().pixelMode);
  EXPECT_EQ(Position(test), "  1,1000");
  EXPECT_EQ(ColourWord(test, 7), " Color ");
  test.Press({Alt('p')});
  EXPECT_EQ(test.State().pixelHalf, 0);
  test.Press({kEscape});
  EXPECT_FALSE(test.State().pixelMode);
  EXPECT_EQ(test.State().editMode, EditMode::Normal);
}

TEST(PixelMode, TheCursorShowsItsHalfInTheOppositeColour) {
  TestEditor test;
  SetColours(test, 12, 0);
  CellAt(test.editor, 3, 2) = Cell{223, 0x1E};  // yellow over blue
  test.Place(3, 2, 0, 0);
  test.Press({Alt('p')});
  const int row = 2 + test.State().statusRows;
  // Upper: yellow's opposite, blue, would fill the cell with the blue lower
  // half: it shows as 14 ^ 7 = 9 instead.
  EXPECT_EQ(test.ScreenCell(3, row), (Cell{223, 0x19}));
  test.Press({kDown});
  // Lower: blue's opposite is the yellow above, so 1 ^ 7 = 6 (brown).
  EXPECT_EQ(test.ScreenCell(3, row), (Cell{223, 0x6E}));
  EXPECT_EQ(test.PageCell(3, 2), (Cell{223, 0x1E})) << "the cursor is drawn on the screen only";
  test.Press({Alt('p')});
  EXPECT_EQ(test.ScreenCell(3, row), (Cell{223, 0x1E}));
}

// The mouse in pixel mode, readings as the terminal delivers them (screen
// cells counted from 1; the picture starts on row 2 under the status line).
struct PixelMouse {
  TestEditor test;
  PixelMouse() {
    test.State().mousePresent = true;
    SetColours(test, 12, 1);
    test.Press({Alt('p')});
  }
  void Readings(std::initializer_list<MouseReading> readings) {
    for (const MouseReading& reading : readings) test.platform.keyboard.Push(reading);
    while (test.platform.keyboard.Pending() != 0) RunLoopPass(test.editor, 0);
  }
};

TEST(PixelMouse, TheLeftButtonPaintsAGaplessStrokeUntilItsRelease) {
  PixelMouse mouse;
  // Press on (column 3, line 0, lower half), drag two reports far, release.
  mouse.Readings({{.column = 4, .row = 2, .left = true, .half = 1},
                  {.column = 8, .row = 3, .left = true, .half = 0},
                  {.column = 12, .row = 3, .left = true, .half = 1},
                  {.column = 12, .row = 3, .half = 1}});
  Editor& editor = mouse.test.editor;
  // From pixel (3, 1) to (7, 2) to (11, 3): every column between painted.
  for (int column = 3; column <= 11; ++column) {
    int painted = 0;
    for (int row = 0; row < 6; ++row) painted += PixelAt(editor, column, row) == 12;
    EXPECT_GE(painted, 1) << "column " << column;
  }
  EXPECT_EQ(PixelAt(editor, 3, 1), 12);
  EXPECT_EQ(PixelAt(editor, 3, 0), 0);
  EXPECT_EQ(PixelAt(editor, 11, 3), 12);
  EXPECT_EQ(PixelAt(editor, 11, 2), 0);
  EXPECT_EQ(mouse.test.State().pixelHalf, 1);
  EXPECT_FALSE(mouse.test.State().pixelStroke) << "the release ends the stroke";
  // The next press starts a stroke of its own: nothing joins it to the last.
  mouse.Readings({{.column = 31, .row = 10, .left = true}, {.column = 31, .row = 10}});
  EXPECT_EQ(PixelAt(editor, 30, 16), 12);
  EXPECT_EQ(PixelAt(editor, 20, 10), 0);
  EXPECT_EQ(mouse.test.State().editMode, EditMode::Normal) << "no block was begun";
}

TEST(PixelMouse, TheRightButtonPaintsTheBackgroundWhileHeld) {
  PixelMouse mouse;
  Editor& editor = mouse.test.editor;
  for (int column = 0; column < 10; ++column) PaintPixel(editor, column, 2, 12);
  mouse.Readings({{.column = 2, .row = 3, .right = true},
                  {.column = 5, .row = 3, .right = true},
                  {.column = 5, .row = 3}});
  for (int column = 0; column < 10; ++column) {
    EXPECT_EQ(PixelAt(editor, column, 2), column >= 1 && column <= 4 ? 1 : 12) << column;
  }
  EXPECT_EQ(mouse.test.ScreenText(0).substr(0, 1), "(") << "no quick palette";
}

TEST(PixelMouse, OutsidePixelModeTheButtonsDoWhatTheyDid) {
  TestEditor test;
  test.State().mousePresent = true;
  test.platform.keyboard.Push(MouseReading{.column = 3, .row = 3, .left = true, .half = 1});
  test.platform.keyboard.Push(MouseReading{.column = 6, .row = 4, .left = true, .half = 1});
  while (test.platform.keyboard.Pending() != 0) RunLoopPass(test.editor, 0);
  EXPECT_EQ(test.State().editMode, EditMode::BlockMark);
  EXPECT_EQ(test.PageCell(2, 1), kBlankCell);
}

TEST(PixelMode, OtherKeysActAsInNormalMode) {
  TestEditor test;
  test.Place(0, 0, 0, 0);
  test.Press({Alt('p')});
  test.Type("ab");
  EXPECT_EQ(PageText(test, 0, 0, 2), "ab");
  EXPECT_EQ(test.State().cursorColumn, 2);
  // Colours change as in drawing; Space then paints in the new one.
  test.Press({kCtrlUp, kSpace});
  EXPECT_EQ(test.PageCell(2, 0), (Cell{223, 0x08}));
}

// Flood fill of cells: the page is drawn from a picture of letters, each letter
// a cell of its own attribute, and the fill starts at the cursor.
struct FloodCase {
  const char* name;
  std::vector<std::string> picture;  // from the page's top left corner
  int column, line;
  std::vector<std::string> expected;  // '*' where the fill reached
};

TEST(FloodFill, FillsTheFourConnectedRegionOfEqualCells) {
  const FloodCase cases[] = {
      {"a ring's inside, not its outside",
       {"#####", "#...#", "#.#.#", "#...#", "#####"}, 1, 1,
       {"#####", "#***#", "#*#*#", "#***#", "#####"}},
      {"corners do not connect", {"..#", ".#.", "#.."}, 0, 0, {"**#", "*#.", "#.."}},
      {"a single cell", {"#.#", "###"}, 1, 0, {"#*#", "###"}},
      {"a winding path", {".####", "...##", "##.#.", "##..."}, 0, 0, {"*####", "***##", "##*#*", "##***"}},
  };
  for (const FloodCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test;
    // The rest of the page is a wall of '#'.
    for (int line = 0; line < 8; ++line) PutText(test, 0, line, std::string(12, '#'), 0x07);
    for (size_t line = 0; line < c.picture.size(); ++line) PutText(test, 0, static_cast<int>(line), c.picture[line]);
    test.Place(c.column, c.line, 0, 0);
    SetColours(test, 14, 1);
    std::string bar;
    test.platform.keyboard.onWait = [&] {
      if (test.platform.keyboard.Pending() != 0) return;
      bar = test.ScreenText(0);
      test.platform.keyboard.Push(Letter('a'));
    };
    test.Press({Alt('f')});
    EXPECT_EQ(bar.substr(0, 64), "FILL :  Character  Attribute  Fore  BacK  Both  ESC" + std::string(13, ' '));
    for (size_t line = 0; line < c.expected.size(); ++line) {
      for (size_t column = 0; column < c.expected[line].size(); ++column) {
        const bool filled = c.expected[line][column] == '*';
        const Cell cell = test.PageCell(static_cast<int>(column), static_cast<int>(line));
        EXPECT_EQ(cell.attribute, filled ? 0x1E : 0x07) << "column " << column << " line " << line;
        EXPECT_EQ(cell.character, filled ? '.' : c.picture[line][column]);
      }
    }
    EXPECT_EQ(test.PageCell(11, 7), (Cell{'#', 0x07}));
  }
}

TEST(FloodFill, TheKindsOfFillAreTheBlockFills) {
  struct KindCase {
    std::vector<uint16_t> keys;
    Cell after;
  };
  const KindCase cases[] = {
      {{Letter('a')}, {'x', 0x1E}},
      {{Letter('f')}, {'x', 0x4E}},
      {{Letter('k')}, {'x', 0x12}},
      {{Letter('c'), Letter('@')}, {'@', 0x42}},
      {{Letter('b'), Letter('@')}, {'@', 0x1E}},
      {{Letter('b'), kEscape}, {'x', 0x42}},
      {{kEscape}, {'x', 0x42}},
  };
  for (const KindCase& c : cases) {
    TestEditor test;
    for (int line = 0; line < 3; ++line) PutText(test, 0, line, "xxx", 0x42);
    CellAt(test.editor, 1, 1) = Cell{'x', 0x43};
    SetColours(test, 14, 1);
    test.Place(0, 0, 0, 0);
    test.later.insert(test.later.end(), c.keys.begin(), c.keys.end());
    test.Press({Alt('f')});
    EXPECT_EQ(test.PageCell(2, 2), c.after) << std::hex << c.keys.front();
    EXPECT_EQ(test.PageCell(1, 1), (Cell{'x', 0x43})) << "a cell of another attribute stays";
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
    EXPECT_EQ(test.ScreenText(0).substr(0, 1), "(") << "the status line is back";
  }
}

TEST(FloodFill, ReachesTheCanvasEdgesOfTheWidestPage) {
  TestEditor test(EditorOptions{.configure = WideCanvas});
  const int last = test.State().lastLine;
  test.Place(159, last, 80, last - test.State().pictureRows + 1);
  SetColours(test, 15, 4);
  test.Press({Alt('f'), Letter('a')});
  for (auto [column, line] : {std::pair{0, 0}, {159, 0}, {0, last}, {159, last}, {80, 250}}) {
    EXPECT_EQ(test.PageCell(column, line), (Cell{0, 0x4F})) << column << "," << line;
  }
}

TEST(FloodFill, InPixelModeFillsThePixelsOfOneColourWithTheForeground) {
  TestEditor test;
  // A box of red pixels, two cells wide and high inside: rows 1-4, columns 1-4.
  for (int column = 0; column < 6; ++column) {
    PaintPixel(test.editor, column, 0, 4);
    PaintPixel(test.editor, column, 5, 4);
  }
  for (int row = 0; row < 6; ++row) {
    PaintPixel(test.editor, 0, row, 4);
    PaintPixel(test.editor, 5, row, 4);
  }
  SetColours(test, 10, 0);
  test.Place(2, 1, 0, 0);
  test.Press({Alt('p'), Alt('f')});
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const bool border = row <= 5 && column <= 5 && (row == 0 || row == 5 || column == 0 || column == 5);
      const bool inside = row >= 1 && row <= 4 && column >= 1 && column <= 4;
      EXPECT_EQ(PixelAt(test.editor, column, row), border ? 4 : inside ? 10 : 0) << column << "," << row;
    }
  }
  // Inside, whole cells of one colour are full blocks.
  EXPECT_EQ(test.PageCell(2, 1), (Cell{219, 0x0A}));
  // Outside the box the black pixels are one region down to the page's end.
  test.Place(7, 3, 0, 0);
  test.Press({Alt('f')});
  EXPECT_EQ(PixelAt(test.editor, 79, test.State().lastLine * 2 + 1), 10);
  EXPECT_EQ(PixelAt(test.editor, 3, 3), 10);
  EXPECT_EQ(PixelAt(test.editor, 0, 0), 4);
}

TEST(Mirror, EveryToolDrawsAtTheMirroredColumnToo) {
  TestEditor test;
  test.Press({Alt('k')});
  EXPECT_TRUE(test.State().mirrorMode);
  EXPECT_EQ(ColourWord(test, 7), " Mirror");
  SetColours(test, 14, 1);
  test.Place(2, 0, 0, 0);
  // Typed characters, frame pieces and half blocks among them.
  test.Press({CharacterKey(0xDA), Letter('A'), CharacterKey(0xDD)});
  EXPECT_EQ(test.PageCell(2, 0), (Cell{0xDA, 0x1E}));
  EXPECT_EQ(test.PageCell(77, 0), (Cell{0xBF, 0x1E}));
  EXPECT_EQ(test.PageCell(76, 0), (Cell{'A', 0x1E}));
  EXPECT_EQ(test.PageCell(75, 0), (Cell{0xDE, 0x1E}));
  EXPECT_EQ(test.ScreenCell(77, 1), (Cell{0xBF, 0x1E})) << "the image shows at once";
  // F-keys: set 1's characters.
  test.Place(0, 1, 0, 0);
  test.Press({F(1)});
  EXPECT_EQ(test.PageCell(79, 1), MirroredCell(test.PageCell(0, 1)));
  // Pixels.
  test.Place(10, 2, 0, 0);
  test.Press({Alt('p'), kDown, kSpace, Alt('p')});
  EXPECT_EQ(test.PageCell(10, 2), (Cell{220, 0x0E}));
  EXPECT_EQ(test.PageCell(69, 2), (Cell{220, 0x0E}));
  // Flood fill: the region of blank cells on line 5, walled by letters.
  PutText(test, 0, 4, std::string(80, '#'));
  PutText(test, 0, 6, std::string(80, '#'));
  PutText(test, 30, 5, "#");
  test.Place(3, 5, 0, 0);
  test.Later({Letter('c'), Letter('\xB3')});
  test.Press({Alt('f')});
  EXPECT_EQ(test.PageCell(29, 5).character, 0xB3);
  EXPECT_EQ(test.PageCell(79, 5).character, 0xB3) << "the mirror of column 0";
  EXPECT_EQ(test.PageCell(50, 5).character, 0xB3) << "the mirror of column 29";
  EXPECT_EQ(test.PageCell(31, 5), kBlankCell) << "beyond the wall, mirrored by nothing filled";
  EXPECT_EQ(test.PageCell(49, 5), kBlankCell);
  EXPECT_EQ(test.PageCell(30, 5).character, '#');
  // Off: today's drawing, the mirrored column untouched.
  test.Press({Alt('k')});
  EXPECT_EQ(ColourWord(test, 7), " Color ");
  test.Place(5, 8, 0, 0);
  test.Type("z");
  EXPECT_EQ(test.PageCell(74, 8), kBlankCell);
}

TEST(Mirror, InsertModeShiftsTheLineAndDrawsTheImage) {
  TestEditor test;
  PutText(test, 0, 0, "abc");
  test.Place(0, 0, 0, 0);
  test.Press({kInsert, Alt('k')});
  test.Type("X");
  EXPECT_EQ(PageText(test, 0, 0, 4), "Xabc");
  EXPECT_EQ(test.PageCell(79, 0).character, 'X');
  EXPECT_EQ(test.State().cursorColumn, 1);
  EXPECT_EQ(ColourWord(test, 7), " Mirror");
}

TEST(Mirror, TheStatusLineNamesPixelAndMirrorModesTogether) {
  TestEditor test;
  test.Press({Alt('k'), Alt('p')});
  EXPECT_EQ(ColourWord(test, 7), " PixMir");
  test.Press({Alt('z')});
  EXPECT_EQ(ColourWord(test, 8), " iPixMir");
  test.Press({kEscape});
  EXPECT_EQ(ColourWord(test, 8), " iMirror");
}

}  // namespace
}  // namespace vx
