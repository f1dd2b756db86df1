// Half-block pixels and mirror drawing at the level the tools share: reading a
// cell's halves, the cell that shows two halves, painting one pixel and the
// mirrored write.
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "test_editor.h"
#include "tools/half_blocks.h"
#include "tools/mirror.h"

namespace vx {
namespace {

using namespace vx::testing;

struct ReadCase {
  Cell cell;
  bool blinkMode;
  HalfColours halves;
};

TEST(HalfBlocks, ReadsEachCharacterAsItsTwoHalves) {
  const ReadCase cases[] = {
      {{0, 0x1E}, true, {1, 1}},      {{' ', 0x2E}, true, {2, 2}},     {{255, 0x3E}, true, {3, 3}},
      {{223, 0x4E}, true, {14, 4}},   {{220, 0x4E}, true, {4, 14}},    {{219, 0x4E}, true, {14, 14}},
      {{'A', 0x5E}, true, {5, 5}},    {{176, 0x61}, true, {6, 6}},
      // The blink bit is no colour in blink mode, a bright background in iCE mode.
      {{223, 0xC9}, true, {9, 4}},    {{223, 0xC9}, false, {9, 12}},   {{' ', 0xF0}, false, {15, 15}},
      {{220, 0xF0}, true, {7, 0}},
  };
  for (const ReadCase& c : cases) {
    const HalfColours read = ReadHalves(c.cell, c.blinkMode);
    EXPECT_EQ(read.upper, c.halves.upper) << c.cell << (c.blinkMode ? " blink" : " iCE");
    EXPECT_EQ(read.lower, c.halves.lower) << c.cell << (c.blinkMode ? " blink" : " iCE");
  }
}

struct WriteCase {
  HalfColours halves;
  int painted;
  bool blinkMode;
  Cell cell;
};

TEST(HalfBlocks, ChoosesTheCharacterAndWhichColourIsTheForeground) {
  const WriteCase cases[] = {
      // One colour: the full block.
      {{4, 4}, 0, true, {219, 0x04}},
      {{12, 12}, 1, true, {219, 0x0C}},
      // Both fit the background: the painted half is the foreground.
      {{4, 1}, 0, true, {223, 0x14}},
      {{4, 1}, 1, true, {220, 0x41}},
      // A bright colour cannot be a blink-mode background, whichever half was painted.
      {{12, 1}, 1, true, {223, 0x1C}},
      {{1, 12}, 0, true, {220, 0x1C}},
      // iCE mode: every colour fits the background.
      {{1, 12}, 0, false, {223, 0xC1}},
      {{12, 9}, 1, false, {220, 0xC9}},
      // Both bright in blink mode: the painted half wins, the other dims.
      {{12, 9}, 0, true, {223, 0x1C}},
      {{12, 9}, 1, true, {220, 0x69}},
      {{14, 15}, 0, true, {223, 0x7E}},
      {{8, 10}, 1, true, {220, 0x6A}},
  };
  for (const WriteCase& c : cases) {
    EXPECT_EQ(CellOfHalves(c.halves, c.painted, c.blinkMode), c.cell)
        << int(c.halves.upper) << "/" << int(c.halves.lower) << " painted " << c.painted
        << (c.blinkMode ? " blink" : " iCE");
    // What is written reads back as the halves, but for a dimmed one.
    const HalfColours back = ReadHalves(c.cell, c.blinkMode);
    EXPECT_EQ(c.painted == 0 ? back.upper : back.lower, c.painted == 0 ? c.halves.upper : c.halves.lower);
  }
}

// Nearest on the VGA's own colours: dark grey and light red are nearer brown
// than black or red.
TEST(HalfBlocks, NearestBackgroundColourIsOnTheDimHalfOfThePalette) {
  const uint8_t expected[16] = {0, 1, 2, 3, 4, 5, 6, 7, 6, 1, 2, 3, 6, 5, 7, 7};
  for (uint8_t colour = 0; colour < 16; ++colour) EXPECT_EQ(NearestBackgroundColour(colour), expected[colour]) << int(colour);
}

TEST(HalfBlocks, PaintsPixelsInsideTheCanvasOnly) {
  TestEditor test;
  Editor& editor = test.editor;
  PaintPixel(editor, 3, 0, 12);
  EXPECT_EQ(test.PageCell(3, 0), (Cell{223, 0x0C}));
  PaintPixel(editor, 3, 1, 12);
  EXPECT_EQ(test.PageCell(3, 0), (Cell{219, 0x0C}));
  PaintPixel(editor, 3, 1, 2);
  EXPECT_EQ(test.PageCell(3, 0), (Cell{223, 0x2C}));
  EXPECT_EQ(PixelAt(editor, 3, 0), 12);
  EXPECT_EQ(PixelAt(editor, 3, 1), 2);
  const int lastPixelRow = editor.state.lastLine * 2 + 1;
  PaintPixel(editor, 79, lastPixelRow, 9);
  EXPECT_EQ(test.PageCell(79, editor.state.lastLine), (Cell{220, 0x09}));
  for (auto [column, row] : {std::pair{-1, 0}, {80, 0}, {0, -1}, {0, lastPixelRow + 1}}) {
    PaintPixel(editor, column, row, 4);
    EXPECT_EQ(PixelAt(editor, column, row), 0);
  }
  EXPECT_EQ(test.PageCell(0, 0), kBlankCell);
}

TEST(Mirror, DrawsTheFlippedCellAtTheMirroredColumnOnlyWhileOn) {
  TestEditor test;
  Editor& editor = test.editor;
  PutCell(editor, 2, 1, Cell{0xDA, 0x1F});
  EXPECT_EQ(test.PageCell(77, 1), kBlankCell);
  editor.state.mirrorMode = true;
  const std::pair<uint8_t, uint8_t> flips[] = {{0xDA, 0xBF}, {0xDD, 0xDE}, {'A', 'A'}, {0xC9, 0xBB}, {0xAE, 0xAF}};
  for (auto [character, mirrored] : flips) {
    PutCell(editor, 2, 1, Cell{character, 0x1F});
    EXPECT_EQ(test.PageCell(2, 1), (Cell{character, 0x1F}));
    EXPECT_EQ(test.PageCell(77, 1), (Cell{mirrored, 0x1F})) << int(character);
    EXPECT_EQ(MirrorHorizontally(character), mirrored);
  }
  // The mirrored pixel joins the other half of its own cell.
  CellAt(editor, 70, 5) = Cell{223, 0x02};
  PaintPixel(editor, 9, 11, 4);
  EXPECT_EQ(test.PageCell(9, 5), (Cell{220, 0x04}));
  EXPECT_EQ(test.PageCell(70, 5), (Cell{220, 0x24}));
}

}  // namespace
}  // namespace vx
