// Lines and shapes drawn from an anchor to the cursor: each shape from each
// side, the one-cell and one-line shapes, the canvas's edges, pixel mode,
// mirror mode, the preview and its bar, ESC, and the mouse's drags.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/mouse_bindings.h"
#include "blocks/block_test_support.h"
#include "tools/half_blocks.h"
#include "tools/shapes.h"

namespace vx {
namespace {

using namespace vx::testing;
using namespace vx::keys;

struct At {
  int column;
  int line;
};

// The cursor from `from` to `to` by the arrow keys.
void MoveCursor(TestEditor& test, At from, At to) {
  test.Press(Times(std::abs(to.column - from.column), to.column > from.column ? kRight : kLeft));
  test.Press(Times(std::abs(to.line - from.line), to.line > from.line ? kDown : kUp));
}

// Alt+W at `from`, the cursor to `to`, then `then`.
void Shape(TestEditor& test, At from, At to, std::vector<uint16_t> then) {
  test.Place(from.column, from.line, 0, 0);
  test.Press({Alt('w')});
  MoveCursor(test, from, to);
  test.Press(then);
}

// A page cell as one letter: the frame pieces of the single and double sets
// as their shapes, the half blocks, '.' for an empty cell.
char Symbol(Cell cell) {
  switch (cell.character) {
    case 0: case ' ': return '.';
    case 0xC4: return '-';
    case 0xB3: return '|';
    case 0xDA: return 'r';
    case 0xBF: return '7';
    case 0xC0: return 'L';
    case 0xD9: return 'J';
    case 0xCD: return '=';
    case 0xBA: return 'H';
    case 0xC9: return 'R';
    case 0xBB: return 'T';
    case 0xC8: return 'l';
    case 0xBC: return 'j';
    case 0xDF: return '^';
    case 0xDC: return '_';
    case 0xDB: return '#';
    default: return static_cast<char>(cell.character);
  }
}

std::vector<std::string> Cells(TestEditor& test, int left, int top, int width, int height) {
  std::vector<std::string> rows;
  for (int line = top; line < top + height; ++line) {
    std::string row;
    for (int column = left; column < left + width; ++column) row += Symbol(test.PageCell(column, line));
    rows.push_back(row);
  }
  return rows;
}

// The pixels of a page area, each as its colour's hex digit, '.' for black.
std::vector<std::string> Pixels(TestEditor& test, int left, int topPixel, int width, int height) {
  std::vector<std::string> rows;
  for (int row = topPixel; row < topPixel + height; ++row) {
    std::string text;
    for (int column = left; column < left + width; ++column) {
      const uint8_t colour = PixelAt(test.editor, column, row);
      text += colour == 0 ? '.' : "0123456789ABCDEF"[colour];
    }
    rows.push_back(text);
  }
  return rows;
}

// The painted pixels (not black) of the page's first `lines` lines, or all.
std::set<std::pair<int, int>> PaintedPixels(TestEditor& test, int lines = 0) {
  std::set<std::pair<int, int>> painted;
  const int rows = lines > 0 ? lines * 2 : (test.State().lastLine + 1) * 2;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < test.State().canvasWidth; ++column) {
      if (PixelAt(test.editor, column, row) != 0) painted.insert({column, row});
    }
  }
  return painted;
}

// Pixel mode with the cursor on pixel (column, pixelRow), the view at the top.
void PlacePixel(TestEditor& test, int column, int pixelRow) {
  test.State().pixelMode = true;
  test.State().pixelHalf = static_cast<uint8_t>(pixelRow % 2);
  test.Place(column, pixelRow / 2, 0, 0);
}

// Alt+W on one pixel, the cursor to another, then `then`, all in pixel mode.
void PixelShape(TestEditor& test, std::pair<int, int> from, std::pair<int, int> to, std::vector<uint16_t> then) {
  PlacePixel(test, from.first, from.second);
  test.Press({Alt('w')});
  PlacePixel(test, to.first, to.second);
  test.Press(then);
}

// Whether the pixels are one piece, pixels touching at a side or a corner.
bool Connected(const std::set<std::pair<int, int>>& pixels) {
  if (pixels.empty()) return true;
  std::set<std::pair<int, int>> reached{*pixels.begin()};
  std::vector<std::pair<int, int>> todo{*pixels.begin()};
  while (!todo.empty()) {
    const auto [column, row] = todo.back();
    todo.pop_back();
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const std::pair<int, int> next{column + dx, row + dy};
        if (pixels.contains(next) && reached.insert(next).second) todo.push_back(next);
      }
    }
  }
  return reached.size() == pixels.size();
}

// Horizontal and vertical lines are frame characters of the current set,
// drawn the same from either end; one cell is a piece of horizontal line.
TEST(ShapeLine, StraightLinesAreTheSetsFrameCharactersFromEitherEnd) {
  struct Case {
    const char* name;
    At from, to;
    int set;
    std::vector<std::string> cells;  // columns 0-4, lines 0-2
  };
  const Case cases[] = {
      {"rightwards", {1, 1}, {3, 1}, 0, {".....", ".---.", "....."}},
      {"leftwards", {3, 1}, {1, 1}, 0, {".....", ".---.", "....."}},
      {"downwards", {2, 0}, {2, 2}, 0, {"..|..", "..|..", "..|.."}},
      {"upwards", {2, 2}, {2, 0}, 0, {"..|..", "..|..", "..|.."}},
      {"one cell", {2, 1}, {2, 1}, 0, {".....", "..-..", "....."}},
      {"double lines across", {0, 1}, {4, 1}, 1, {".....", "=====", "....."}},
      {"double lines down", {0, 0}, {0, 2}, 1, {"H....", "H....", "H...."}},
      {"a set without frames draws single lines", {0, 0}, {1, 0}, 7, {"--...", ".....", "....."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test;
    test.State().currentSet = static_cast<uint16_t>(c.set);
    test.State().attribute = 0x1E;
    Shape(test, c.from, c.to, {Letter('l')});
    EXPECT_EQ(Cells(test, 0, 0, 5, 3), c.cells);
    EXPECT_EQ(test.PageCell(c.to.column, c.to.line).attribute, 0x1E);
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
    EXPECT_TRUE(test.editor.CurrentPageInfo().modified);
  }
}

// A slanted line is half-block pixels in the foreground colour, from the top
// of the higher end's cell to the bottom of the lower end's, the same line
// whichever end the anchor is.
TEST(ShapeLine, SlantedLinesArePixelsFromCellTopToCellBottom) {
  struct Case {
    const char* name;
    At from, to;
    std::vector<std::string> pixels;  // columns 0-3, pixel rows 0-3
  };
  const std::vector<std::string> falling = {"C...", ".C..", "..C.", "...C"};
  const std::vector<std::string> rising = {"...C", "..C.", ".C..", "C..."};
  const Case cases[] = {
      {"down and right", {0, 0}, {3, 1}, falling},
      {"up and left", {3, 1}, {0, 0}, falling},
      {"up and right", {0, 1}, {3, 0}, rising},
      {"down and left", {3, 0}, {0, 1}, rising},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test;
    test.State().foreground = 12;
    Shape(test, c.from, c.to, {Letter('L')});
    EXPECT_EQ(Pixels(test, 0, 0, 4, 4), c.pixels);
    EXPECT_EQ(PaintedPixels(test).size(), 4u);
  }
}

// Lines of every slope: one piece, both end pixels, one pixel a step along the
// longer side, and the same pixels drawn from either end.
TEST(ShapeLine, EverySlopeIsOneUnbrokenRunOfPixels) {
  const std::pair<int, int> ends[] = {{7, 1}, {1, 7}, {12, 3}, {2, 9}, {20, 5}, {5, 5}, {3, 11}, {79, 2}};
  for (const auto& [column, line] : ends) {
    SCOPED_TRACE(std::to_string(column) + "," + std::to_string(line));
    std::set<std::pair<int, int>> drawn[2];
    for (int way = 0; way < 2; ++way) {
      TestEditor test;
      const At anchor = way == 0 ? At{0, 0} : At{column, line};
      const At cursor = way == 0 ? At{column, line} : At{0, 0};
      Shape(test, anchor, cursor, {Letter('l')});
      drawn[way] = PaintedPixels(test);
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    const int lastRow = line * 2 + 1;
    EXPECT_TRUE(drawn[0].contains({0, 0}));
    EXPECT_TRUE(drawn[0].contains({column, lastRow}));
    EXPECT_EQ(drawn[0].size(), static_cast<size_t>(std::max(column, lastRow) + 1));
    EXPECT_TRUE(Connected(drawn[0]));
  }
}

// The rectangle's frame, as the block outline draws it, from each corner; a
// rectangle one cell tall or wide is the line it is.
TEST(ShapeRectangle, TheFrameFromEachCornerAndTheThinOnes) {
  struct Case {
    const char* name;
    At from, to;
    int set;
    std::vector<std::string> cells;  // columns 0-5, lines 0-4
  };
  const std::vector<std::string> frame = {"......", ".r--7.", ".|..|.", ".L--J.", "......"};
  const Case cases[] = {
      {"from the top left", {1, 1}, {4, 3}, 0, frame},
      {"from the bottom right", {4, 3}, {1, 1}, 0, frame},
      {"from the top right", {4, 1}, {1, 3}, 0, frame},
      {"from the bottom left", {1, 3}, {4, 1}, 0, frame},
      {"double lines", {0, 0}, {2, 1}, 1, {"R=T...", "l=j...", "......", "......", "......"}},
      {"two by two", {0, 0}, {1, 1}, 0, {"r7....", "LJ....", "......", "......", "......"}},
      {"one line", {4, 2}, {1, 2}, 0, {"......", "......", ".----.", "......", "......"}},
      {"one column", {5, 3}, {5, 0}, 0, {".....|", ".....|", ".....|", ".....|", "......"}},
      {"one cell", {0, 4}, {0, 4}, 0, {"......", "......", "......", "......", "-....."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test;
    test.State().currentSet = static_cast<uint16_t>(c.set);
    Shape(test, c.from, c.to, {Letter('r')});
    EXPECT_EQ(Cells(test, 0, 0, 6, 5), c.cells);
  }
}

// The box asks the fill bar's question and fills the rectangle as the block
// fill does; the rectangle is the same from each corner, and ESC fills nothing.
TEST(ShapeBox, TheFillBarFillsTheRectangleFromEachCorner) {
  struct Case {
    const char* name;
    At from, to;
    std::vector<uint16_t> answer;
    Cell inside;
  };
  const Case cases[] = {
      {"attribute, from the top left", {1, 1}, {3, 2}, {Letter('a')}, Cell{'x', 0x9F}},
      {"foreground, from the bottom right", {3, 2}, {1, 1}, {Letter('f')}, Cell{'x', 0xAF}},
      {"background, from the top right", {3, 1}, {1, 2}, {Letter('K')}, Cell{'x', 0x1E}},
      {"character, from the bottom left", {1, 2}, {3, 1}, {Letter('c'), Letter('#')}, Cell{'#', 0x2E}},
      {"both", {1, 1}, {3, 2}, {Letter('b'), Letter('#')}, Cell{'#', 0x9F}},
      {"cancelled", {1, 1}, {3, 2}, {kEscape}, Cell{'x', 0x2E}},
      {"character cancelled", {1, 1}, {3, 2}, {Letter('c'), kEscape}, Cell{'x', 0x2E}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test;
    for (int line = 0; line < 4; ++line) PutText(test, 0, line, "xxxxx", 0x2E);
    test.State().attribute = 0x9F;
    test.State().foreground = 15;
    test.State().background = 1;
    test.later.assign(c.answer.begin(), c.answer.end());
    Shape(test, c.from, c.to, {Letter('b')});
    for (int line = 0; line < 4; ++line) {
      for (int column = 0; column < 5; ++column) {
        const bool inside = line >= 1 && line <= 2 && column >= 1 && column <= 3;
        const Cell expected = inside ? c.inside : Cell{'x', 0x2E};
        EXPECT_EQ(test.PageCell(column, line), expected) << column << "," << line;
      }
    }
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
  }
}

// The ellipse inside a rectangle of pixels: a small circle exactly, and for
// every size up to 14 x 14 pixels one unbroken outline that touches the four
// sides, is symmetric, stays inside, leaves the middle empty, and is the same
// from each corner.
TEST(ShapeEllipse, TheOutlineTouchesEverySideWithoutGaps) {
  {
    TestEditor test;
    test.State().foreground = 9;
    PixelShape(test, {0, 0}, {6, 6}, {Letter('e')});
    EXPECT_EQ(Pixels(test, 0, 0, 8, 8), (std::vector<std::string>{
                                            "..999...",
                                            ".9...9..",
                                            "9.....9.",
                                            "9.....9.",
                                            "9.....9.",
                                            ".9...9..",
                                            "..999...",
                                            "........",
                                        }));
  }
  TestEditor test;
  for (int width = 1; width <= 14; ++width) {
    for (int height = 1; height <= 14; ++height) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
      const int left = 3, top = 4, right = left + width - 1, bottom = top + height - 1;
      const std::pair<int, int> corners[4][2] = {{{left, top}, {right, bottom}},
                                                 {{right, bottom}, {left, top}},
                                                 {{right, top}, {left, bottom}},
                                                 {{left, bottom}, {right, top}}};
      std::set<std::pair<int, int>> first;
      for (const auto& [from, to] : corners) {
        for (int line = 0; line < 12; ++line) std::fill_n(LineAt(test.editor, line), 80, kBlankCell);
        PixelShape(test, from, to, {Letter('E')});
        const std::set<std::pair<int, int>> pixels = PaintedPixels(test, 12);
        if (first.empty()) first = pixels;
        ASSERT_EQ(pixels, first);
      }
      ASSERT_TRUE(Connected(first));
      bool sides[4] = {};
      for (const auto& [column, row] : first) {
        ASSERT_TRUE(column >= left && column <= right && row >= top && row <= bottom);
        ASSERT_TRUE(first.contains({left + right - column, row}));
        ASSERT_TRUE(first.contains({column, top + bottom - row}));
        sides[0] |= column == left, sides[1] |= column == right, sides[2] |= row == top, sides[3] |= row == bottom;
      }
      ASSERT_TRUE(sides[0] && sides[1] && sides[2] && sides[3]);
      if (width >= 5 && height >= 5) {
        ASSERT_FALSE(first.contains({(left + right) / 2, (top + bottom) / 2}));
      }
    }
  }
}

// Outside pixel mode the ellipse fills the rectangle of whole cells: the
// same pixels as the ellipse in the pixel rectangle from the anchor's top
// half to the cursor's bottom half.
TEST(ShapeEllipse, ACellRectangleIsTheEllipseOfItsPixels) {
  TestEditor cells;
  Shape(cells, {9, 5}, {2, 1}, {Letter('e')});
  TestEditor pixels;
  PixelShape(pixels, {2, 2}, {9, 11}, {Letter('e')});
  EXPECT_EQ(PaintedPixels(cells), PaintedPixels(pixels));
  EXPECT_FALSE(PaintedPixels(cells).empty());
}

// In pixel mode every shape is pixels of the foreground colour between the
// anchor's and the cursor's half cells, the straight lines too.
TEST(ShapePixels, EveryShapeIsPixelsBetweenHalfCells) {
  struct Case {
    const char* name;
    std::pair<int, int> from, to;
    char letter;
    std::vector<std::string> pixels;  // columns 0-4, pixel rows 0-4
  };
  const Case cases[] = {
      {"line across", {4, 1}, {0, 1}, 'l', {".....", "AAAAA", ".....", ".....", "....."}},
      {"line down", {2, 3}, {2, 0}, 'l', {"..A..", "..A..", "..A..", "..A..", "....."}},
      {"slanted line", {0, 1}, {2, 3}, 'l', {".....", "A....", ".A...", "..A..", "....."}},
      {"one pixel", {3, 2}, {3, 2}, 'l', {".....", ".....", "...A.", ".....", "....."}},
      {"rectangle", {4, 3}, {1, 1}, 'r', {".....", ".AAAA", ".A..A", ".AAAA", "....."}},
      {"box", {1, 3}, {3, 0}, 'b', {".AAA.", ".AAA.", ".AAA.", ".AAA.", "....."}},
      {"ellipse", {0, 0}, {4, 4}, 'e', {".AAA.", "A...A", "A...A", "A...A", ".AAA."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test;
    test.State().foreground = 10;
    for (int line = 0; line < 3; ++line) PutText(test, 0, line, "     ", 0x07);
    PixelShape(test, c.from, c.to, {Letter(c.letter)});
    EXPECT_EQ(Pixels(test, 0, 0, 5, 5), c.pixels);
    // The box asks nothing in pixel mode.
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
  }
}

// Driven by the keys: Alt+P, then in the shapes Up and Down move by half a
// cell, the pixel cursor shows, and the shape is drawn between half cells.
TEST(ShapePixels, TheKeysMoveTheShapeByHalfCells) {
  TestEditor test;
  test.State().foreground = 14;
  test.Place(1, 0, 0, 0);
  test.Press({Alt('p'), kDown, Alt('w'), kDown, kDown, kRight, kRight, kRight});
  ASSERT_EQ(test.State().editMode, EditMode::Shape);
  EXPECT_EQ(test.State().pixelHalf, 1);
  EXPECT_EQ(test.State().cursorLine, 1);
  EXPECT_EQ(test.ScreenText(0).substr(70, 10), "(  5,   4)");
  test.Press({Letter('r')});
  EXPECT_EQ(Pixels(test, 0, 0, 6, 4), (std::vector<std::string>{"......", ".EEEE.", ".E..E.", ".EEEE."}));
  EXPECT_EQ(test.State().editMode, EditMode::Normal);
  EXPECT_TRUE(test.State().pixelMode);
}

// Shapes reaching the last column and line of a wide canvas draw up to them.
TEST(ShapeEdges, ShapesReachTheCanvasEdges) {
  TestEditor test(EditorOptions{.configure = WideCanvas});
  const int last = test.State().lastLine, top = last - test.State().pictureRows + 1;
  test.Place(150, last - 2, 80, top);
  test.Press({Alt('w')});
  test.Press(Times(9, kRight));
  test.Press({kDown, kDown, Letter('r')});
  EXPECT_EQ(Cells(test, 150, last - 2, 10, 3),
            (std::vector<std::string>{"r--------7", "|........|", "L--------J"}));

  test.Place(159, last, 80, top);
  test.Press({Alt('w'), kUp, kLeft, Letter('e')});
  EXPECT_TRUE(PaintedPixels(test).contains({159, last * 2 + 1}) || PaintedPixels(test).contains({159, last * 2}));

  TestEditor corner(EditorOptions{.configure = WideCanvas});
  corner.Place(0, 0, 0, 0);
  corner.Press({Alt('w')});
  corner.State().cursorColumn = 159;
  corner.State().cursorLine = static_cast<uint16_t>(last);
  corner.State().leftColumn = 80;
  corner.State().topLine = static_cast<uint16_t>(top);
  UpdateScreenPosition(corner.State());
  corner.Press({Letter('l')});
  const auto painted = PaintedPixels(corner);
  EXPECT_TRUE(painted.contains({0, 0}));
  EXPECT_TRUE(painted.contains({159, last * 2 + 1}));
  EXPECT_EQ(painted.size(), static_cast<size_t>(last * 2 + 2));
}

// Mirror mode draws the mirrored shape too, each character mirrored.
TEST(ShapeMirror, TheMirroredShapeIsDrawnToo) {
  TestEditor test;
  test.State().mirrorMode = true;
  Shape(test, {1, 1}, {3, 2}, {Letter('r')});
  EXPECT_EQ(Cells(test, 0, 1, 5, 2), (std::vector<std::string>{".r-7.", ".L-J."}));
  EXPECT_EQ(Cells(test, 75, 1, 5, 2), (std::vector<std::string>{".r-7.", ".L-J."}));
  Shape(test, {0, 4}, {3, 5}, {Letter('l')});
  EXPECT_EQ(Pixels(test, 76, 8, 4, 4), (std::vector<std::string>{"...7", "..7.", ".7..", "7..."}));
}

// While the cursor moves the picture shows the shape as it will be drawn, the
// page untouched, and the bar names the shapes with the one a drag draws in
// green; ESC leaves without drawing and gives full screen its top row back.
TEST(ShapeMode, ThePreviewTheBarAndEsc) {
  TestEditor test(EditorOptions{.configure = [](ConfigRecord& r) { r.startFullScreen = 1; }});
  ASSERT_EQ(test.State().statusRows, 0);
  const std::vector<Cell> before = PageCells(test.editor);
  test.Place(1, 1, 0, 0);
  test.Press({Alt('w'), kRight, kRight, kRight});
  EXPECT_EQ(test.State().editMode, EditMode::Shape);
  EXPECT_EQ(test.State().statusRows, 1);
  EXPECT_EQ(test.ScreenText(0).substr(0, 42), "SHAPE: Line  Rectangle  Box  Ellipse  ESC ");
  EXPECT_EQ(test.ScreenCell(7, 0).attribute, 0x0A);   // L, the shape a drag draws
  EXPECT_EQ(test.ScreenCell(13, 0).attribute, 0x04);  // R
  EXPECT_EQ(test.ScreenText(2).substr(0, 6), " \xC4\xC4\xC4\xC4 ");
  // A set chosen meanwhile frames the shape in its characters; the bar stays.
  test.Press({AltF(2)});
  EXPECT_EQ(test.ScreenText(2).substr(0, 6), " \xCD\xCD\xCD\xCD ");
  EXPECT_TRUE(test.ScreenText(0).starts_with("SHAPE: Line"));
  test.Press({AltF(1), kDown});
  // Slanted: pixels, from the top of the anchor's cell.
  EXPECT_EQ(ReadHalves(test.ScreenCell(1, 2), true).upper, 7);
  EXPECT_EQ(ReadHalves(test.ScreenCell(1, 2), true).lower, 0);
  EXPECT_EQ(PageCells(test.editor), before);
  EXPECT_FALSE(test.editor.CurrentPageInfo().modified);
  test.Press({kEscape});
  EXPECT_EQ(test.State().editMode, EditMode::Normal);
  EXPECT_EQ(test.State().statusRows, 0);
  EXPECT_EQ(PageCells(test.editor), before);
  EXPECT_FALSE(test.editor.CurrentPageInfo().modified);

  // Once a rectangle is drawn, it is the one shown and the green letter.
  Shape(test, {1, 1}, {2, 2}, {Letter('r')});
  test.Place(10, 5, 0, 0);
  test.Press({Alt('w'), kRight, kRight, kDown});
  EXPECT_EQ(test.ScreenCell(13, 0).attribute, 0x0A);
  EXPECT_EQ(test.ScreenCell(10, 6).character, 0xDA);
  EXPECT_EQ(test.ScreenCell(12, 7).character, 0xD9);
  EXPECT_EQ(test.PageCell(10, 5), kBlankCell);
  // Alt+W does nothing while a shape is being drawn; the block keys' letters
  // other than the shapes' do nothing either.
  test.Press({Alt('w'), Letter('c'), Letter('m')});
  EXPECT_EQ(test.State().shapeColumn, 10);
  EXPECT_EQ(test.State().editMode, EditMode::Shape);
  test.Press({kEscape});
  EXPECT_EQ(test.PageCell(10, 5), kBlankCell);

  // The box's fill is not known before its question: its rectangle is marked.
  test.later = {kEscape};
  Shape(test, {1, 1}, {1, 1}, {Letter('b')});
  test.Place(10, 5, 0, 0);
  test.Press({Alt('w'), kRight, kDown});
  EXPECT_EQ(test.ScreenCell(24, 0).attribute, 0x0A);  // B
  for (const auto& [column, line, marked] : {std::tuple{10, 5, true}, {11, 6, true}, {12, 6, false}, {10, 7, false}}) {
    EXPECT_EQ(test.ScreenCell(column, line + 1).attribute, marked ? 0x70 : 0x07) << column << "," << line;
  }
  EXPECT_EQ(test.PageCell(11, 6), kBlankCell);
}

// Random keys around the shapes, in pixel and mirror mode too: after each key
// the cursor is on the canvas and on the picture, the shapes' bar is shown
// while they are on, and a key that draws nothing (no shape letter) leaves
// the page as it was; at the end ESC brings drawing back.
TEST(ShapeRandomKeys, TheModeKeepsItsInvariantsAndThePreviewNeverLeaks) {
  const uint16_t pool[] = {kUp, kDown, kLeft, kRight, kPageUp, kPageDown, kHome, kEnd, kTab, kShiftTab,
                           kRight, kDown, kRight, kDown, Alt('w'), Alt('w'), Alt('w'), kEscape, Alt('p'),
                           Alt('k'), Alt('e'), Alt('m'), kCtrlPrintScreen, AltF(2), kSpace};
  const char letters[] = "lrbeLRBEafkc#x";
  for (void (*configure)(ConfigRecord&) : {static_cast<void (*)(ConfigRecord&)>(nullptr), WideCanvas}) {
    TestEditor test(EditorOptions{.configure = configure});
    std::mt19937 random(2323);
    std::uniform_int_distribution<int> pick(0, 1 << 30);
    for (int line = 0; line <= test.State().lastLine; line += 5) PutText(test, line % 60, line, "\xDB\xDF\xDC ab", 0x1C);
    int inShape = 0;
    test.platform.keyboard.onWait = [&] {
      if (test.platform.keyboard.Pending() == 0) test.platform.keyboard.Push(kEscape);
    };
    for (int step = 0; step < 4000; ++step) {
      const uint16_t key = pick(random) % 3 == 0 ? Letter(letters[pick(random) % (sizeof letters - 1)])
                                                 : pool[pick(random) % std::size(pool)];
      const bool wasShape = test.State().editMode == EditMode::Shape;
      const int page = test.editor.pages.currentPage;
      const std::vector<Cell> before = PageCells(test.editor);
      test.Press({key});
      const EditorState& state = test.State();
      ASSERT_TRUE(InvariantsHold(state)) << std::hex << key;
      if (state.editMode == EditMode::Shape) {
        ++inShape;
        ASSERT_EQ(state.statusRows, 1);
        ASSERT_TRUE(test.ScreenText(0).starts_with("SHAPE: Line  Rectangle  Box  Ellipse  ESC"))
            << "key " << std::hex << key << ": " << test.ScreenText(0).substr(0, 40);
      }
      const bool drawingKey = std::string_view("lrbeLRBE").find(static_cast<char>(key & 0xFF)) != std::string_view::npos;
      if (wasShape && !drawingKey && page == test.editor.pages.currentPage) {
        ASSERT_EQ(PageCells(test.editor), before) << "key " << std::hex << key;
      }
    }
    EXPECT_GT(inShape, 500);
    test.Press({Alt('w')});
    test.Press({kEscape});
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
  }
}

// An editor with a mouse, driven by mouse changes through the main loop.
struct MouseEditor : TestEditor {
  MouseEditor() {
    editor.state.mousePresent = true;
    MouseStep(editor, InputEvent{});
  }
  void Changes(std::initializer_list<MouseReading> readings) {
    for (const MouseReading& reading : readings) platform.keyboard.Push(reading);
    while (platform.keyboard.Pending() != 0) RunLoopPass(editor, 0);
  }
  // Press on screen cell (column, row), counted from 1, drag to the other, release.
  void Drag(int fromColumn, int fromRow, int toColumn, int toRow) {
    Changes({{.column = fromColumn, .row = fromRow},
             {.column = fromColumn, .row = fromRow, .left = true},
             {.column = toColumn, .row = toRow, .left = true},
             {.column = toColumn, .row = toRow}});
  }
};

// With Alt+W on, a drag draws the last shape chosen (a line at first) from the
// press to the release and the mode stays on; a letter straight after the
// drag draws its shape in place of the drag's; a click only moves the anchor.
TEST(ShapeMouse, ADragDrawsTheShapeAtTheRelease) {
  MouseEditor test;
  test.Press({Alt('w')});
  // Cells (2,1)-(7,1): screen rows count the status line.
  test.Changes({{.column = 3, .row = 3}, {.column = 3, .row = 3, .left = true}, {.column = 6, .row = 3, .left = true}});
  EXPECT_EQ(test.PageCell(2, 1), kBlankCell) << "nothing is drawn before the release";
  EXPECT_EQ(test.ScreenCell(4, 2).character, 0xC4) << "the drag shows the line";
  test.Changes({{.column = 8, .row = 3, .left = true}, {.column = 8, .row = 3}});
  EXPECT_EQ(Cells(test, 0, 1, 9, 1), std::vector<std::string>{"..------."});
  EXPECT_EQ(test.State().editMode, EditMode::Shape);

  // A slanted drag, then R: the rectangle instead of the drag's line.
  test.Drag(3, 5, 6, 7);
  EXPECT_EQ(PaintedPixels(test).size(), 6u);
  test.Press({Letter('r')});
  EXPECT_EQ(Cells(test, 0, 1, 9, 5),
            (std::vector<std::string>{"..------.", ".........", "..r--7...", "..|..|...", "..L--J..."}));
  EXPECT_TRUE(PaintedPixels(test).empty());
  EXPECT_EQ(test.State().editMode, EditMode::Normal);

  // The next drags draw rectangles; a click draws nothing.
  test.Press({Alt('w')});
  test.Changes({{.column = 20, .row = 10}, {.column = 20, .row = 10, .left = true}, {.column = 20, .row = 10}});
  EXPECT_EQ(test.PageCell(19, 8), kBlankCell);
  EXPECT_EQ(test.State().shapeColumn, 19);
  test.Drag(20, 10, 22, 11);
  EXPECT_EQ(Cells(test, 19, 8, 3, 2), (std::vector<std::string>{"r-7", "L-J"}));
  // A key ends a drag whose release never came: it draws, unless it is ESC.
  const std::vector<Cell> before = PageCells(test.editor);
  test.Changes({{.column = 40, .row = 10}, {.column = 40, .row = 10, .left = true}, {.column = 45, .row = 12, .left = true}});
  test.Press({kEscape});
  EXPECT_EQ(PageCells(test.editor), before);
  EXPECT_EQ(test.State().editMode, EditMode::Normal);
  test.Press({Alt('w')});
  test.Changes({{.column = 40, .row = 10}, {.column = 40, .row = 10, .left = true}, {.column = 45, .row = 10, .left = true}});
  test.Press({kDown});
  EXPECT_EQ(Cells(test, 39, 8, 6, 2), (std::vector<std::string>{"------", "......"}));
  test.Press({kEscape});
  test.Press({Alt('w')});
  test.Place(22, 9, 0, 0);
  test.State().shapeColumn = 19;
  test.State().shapeLine = 8;
  // A letter once the cursor has moved on draws a shape of its own over it.
  test.Press({Letter('l')});
  EXPECT_EQ(Symbol(test.PageCell(21, 8)), '7');
  EXPECT_EQ(Symbol(test.PageCell(19, 9)), 'L');
  EXPECT_EQ(PaintedPixels(test).size(), 4u);
}

// The snapshot a block command takes holds the page from before the shape:
// before a key's shape, and before a drag's shape that a letter replaced.
TEST(ShapeSnapshot, TheSnapshotHoldsThePageFromBeforeTheShape) {
  MouseEditor test;
  PutText(test, 0, 3, "abcdefgh", 0x1E);
  const std::vector<Cell> before = PageCells(test.editor);
  Shape(test, {1, 2}, {6, 4}, {Letter('e')});
  ASSERT_NE(PageCells(test.editor), before);
  EXPECT_TRUE(test.State().undoValid);
  RestoreSnapshot(test.editor);
  EXPECT_EQ(PageCells(test.editor), before);

  test.Press({Alt('w')});
  test.Drag(3, 4, 9, 7);
  test.Press({Letter('r')});
  ASSERT_NE(PageCells(test.editor), before);
  RestoreSnapshot(test.editor);
  EXPECT_EQ(PageCells(test.editor), before);
}

// In pixel mode a drag draws between the half cells the pointer was on, as a
// terminal reporting pixel positions gives them.
TEST(ShapeMouse, InPixelModeADragGoesFromHalfCellToHalfCell) {
  MouseEditor test;
  test.State().foreground = 11;
  test.Press({Alt('p'), Alt('w')});
  test.Changes({{.column = 3, .row = 3, .half = 1},
                {.column = 3, .row = 3, .left = true, .half = 1},
                {.column = 3, .row = 5, .left = true, .half = 0},
                {.column = 3, .row = 5, .half = 0}});
  EXPECT_EQ(Pixels(test, 2, 0, 1, 8), (std::vector<std::string>{".", ".", ".", "B", "B", "B", "B", "."}));
  EXPECT_EQ(test.State().editMode, EditMode::Shape);
}

}  // namespace
}  // namespace vx
