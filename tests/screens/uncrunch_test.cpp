/*
 * Decodes short byte streams with Uncrunch and checks the cells written, the position where
 * decoding ended and whether the stream was complete. Most tests decode into an Output, filled
 * beforehand with kUntouched, so that a skipped cell differs from a written space and a write into
 * the guard cells shows. A table of cases covers the codes; further tests cut repeats short, run
 * off the bottom of the screen and decode onto a real TextScreen.
 */
#include "screens/uncrunch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vx {
namespace {

// A cell no stream writes: it shows which cells the decoder touched.
constexpr Cell kUntouched{0xEE, 0xEE};
constexpr size_t kScreenCells = TextScreen::kCells;

// The 80 x 50 screen followed by guard cells that must never change.
struct Output {
  std::vector<Cell> cells = std::vector<Cell>(kScreenCells + 200, kUntouched);
  // Hands the decoder the screen without the guard cells. The span points into `cells`, so it is
  // valid only while this Output lives and the vector is not resized.
  std::span<Cell> Screen() { return std::span<Cell>(cells).first(kScreenCells); }
  Cell At(int column, int row) const { return cells[static_cast<size_t>(row * 80 + column)]; }
  bool GuardIntact() const {
    for (size_t i = kScreenCells; i < cells.size(); ++i) {
      if (cells[i] != kUntouched) return false;
    }
    return true;
  }
};

// Lists the bytes in decimal, since many codes are control characters that would not show in a
// failure message.
std::string Describe(const std::vector<uint8_t>& stream) {
  std::string text;
  for (uint8_t byte : stream) text += std::to_string(byte) + " ";
  return text;
}

struct ExpectedCell {
  int column;
  int row;
  Cell cell;
};

struct Case {
  const char* name;
  std::vector<uint8_t> stream;
  // Only the cells named here are compared; a case that needs a cell left alone lists it with
  // kUntouched.
  std::vector<ExpectedCell> expected;
  // Cell index (row * 80 + column) after the last character. A new row can move it back: after 90
  // copies of x, code 24 goes to cell 80 and y leaves 81.
  size_t endPosition;
};

TEST(Uncrunch, EachCodeOfTheFormat) {
  // Attributes are blink * 128 + background * 16 + foreground. In the first case 20 sets
  // background 4, 27 turns blink on and 9 sets the foreground: 128 + 64 + 9 = 0xC9.
  const Case cases[] = {
      {"foreground keeps background and blink",
       {20, 27, 9, 'a', 2, 'b'},
       {{0, 0, {'a', 0xC9}}, {1, 0, {'b', 0xC2}}},
       2},
      {"background keeps foreground and blink",
       {27, 14, 17, 'a', 23, 'b', 16, 'c'},
       {{0, 0, {'a', 0x9E}}, {1, 0, {'b', 0xFE}}, {2, 0, {'c', 0x8E}}},
       3},
      {"red on blue, then blinking", {4, 17, 65, 27, 66, 67, 27, 68},
       {{0, 0, {'A', 0x14}}, {1, 0, {'B', 0x94}}, {2, 0, {'C', 0x94}}, {3, 0, {'D', 0x14}}}, 4},
      {"the attribute starts black on black", {'x'}, {{0, 0, {'x', 0x00}}}, 1},
      {"n + 1 spaces", {7, 'a', 25, 2, 'b'},
       {{0, 0, {'a', 7}}, {1, 0, {' ', 7}}, {3, 0, {' ', 7}}, {4, 0, {'b', 7}}}, 5},
      {"25, 0 is one space", {25, 0, 'b'}, {{0, 0, {' ', 0}}, {1, 0, {'b', 0}}}, 2},
      {"n + 1 copies of a character, also a control character", {3, 26, 2, 1, 26, 0, 219},
       {{0, 0, {1, 3}}, {2, 0, {1, 3}}, {3, 0, {219, 3}}}, 4},
      {"28-31 are ignored", {5, 'a', 28, 29, 30, 31, 'b'}, {{0, 0, {'a', 5}}, {1, 0, {'b', 5}}}, 2},
      {"new row from the middle of a row", {'a', 'b', 24, 'c'}, {{0, 1, {'c', 0}}}, 81},
      {"new row after exactly 80 cells does not skip a row", {26, 79, 'x', 24, 'y'},
       {{79, 0, {'x', 0}}, {0, 1, {'y', 0}}}, 81},
      {"no wrap: the 81st cell is the first of the next row", {26, 84, 'x', 'y'},
       {{79, 0, {'x', 0}}, {4, 1, {'x', 0}}, {5, 1, {'y', 0}}}, 86},
      {"new row goes below the row the current row started in", {26, 89, 'x', 24, 'y'},
       {{0, 1, {'y', 0}}, {9, 1, {'x', 0}}}, 81},
      {"two new rows leave a row out", {'a', 24, 24, 'b'}, {{0, 2, {'b', 0}}, {0, 1, kUntouched}}, 161},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + Describe(c.stream));
    Output out;
    const UncrunchEnd end = Uncrunch(c.stream, out.Screen());
    EXPECT_TRUE(end.complete);
    EXPECT_EQ(end.position, c.endPosition);
    for (const ExpectedCell& e : c.expected) {
      EXPECT_EQ(out.At(e.column, e.row), e.cell) << "at column " << e.column << ", row " << e.row;
    }
  }
}

TEST(Uncrunch, FullBlocksThenSpaces) {
  Output out;
  // The 80 blocks fill row 0 exactly, so code 24 must lead to row 1, not row 2. The 80 spaces
  // after it carry the attribute 0x0F and so differ from untouched cells.
  Uncrunch(std::vector<uint8_t>{15, 26, 79, 219, 24, 25, 79}, out.Screen());
  for (int column = 0; column < 80; ++column) {
    EXPECT_EQ(out.At(column, 0), (Cell{219, 0x0F})) << column;
    EXPECT_EQ(out.At(column, 1), (Cell{' ', 0x0F})) << column;
    EXPECT_EQ(out.At(column, 2), kUntouched) << column;
  }
}

TEST(Uncrunch, ARepeatCodeCutOffEndsTheDecoding) {
  const std::vector<uint8_t> streams[] = {
      {'a', 25}, {'a', 26}, {'a', 26, 5}, {'a', 26, 255}, {'a', 25, 24, 'b'} /* complete: 25 takes 24 as n */,
  };
  // Only the first four streams are cut off; the fifth is decoded after the loop.
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(Describe(streams[i]));
    Output out;
    const UncrunchEnd end = Uncrunch(streams[i], out.Screen());
    EXPECT_FALSE(end.complete);
    // A repeat that lacks an argument writes none of its cells, so the position stays just after
    // the a.
    EXPECT_EQ(end.position, 1u);
    EXPECT_EQ(out.At(0, 0), (Cell{'a', 0}));
    EXPECT_EQ(out.At(1, 0), kUntouched);
  }
  // A complete repeat takes whatever bytes follow as its arguments, codes included.
  Output out;
  const UncrunchEnd end = Uncrunch(streams[4], out.Screen());
  EXPECT_TRUE(end.complete);
  // 24 is the count here, not a new row: 25 spaces fill columns 1 to 25.
  EXPECT_EQ(out.At(25, 0), (Cell{' ', 0}));
  EXPECT_EQ(out.At(26, 0), (Cell{'b', 0}));
}

TEST(Uncrunch, NeverWritesPastTheScreen) {
  // Runs across the end of the last row, rows below the last one, and a long
  // stream of maximal runs.
  std::vector<uint8_t> acrossTheEnd(49, 24);
  // 49 new rows lead to the last row and 80 copies of a fill it, so the runs after them start past
  // the end.
  acrossTheEnd.insert(acrossTheEnd.end(), {26, 79, 'a', 26, 255, 'b', 25, 255, 'c'});
  std::vector<uint8_t> belowTheScreen(60, 24);
  // 60 * 80 = 4800 is already beyond the 4000 cells when the first character comes.
  belowTheScreen.insert(belowTheScreen.end(), {26, 255, 'x', 'y'});
  std::vector<uint8_t> manyRuns;
  for (int i = 0; i < 100; ++i) manyRuns.insert(manyRuns.end(), {26, 255, 'z'});
  for (const std::vector<uint8_t>* stream : {&acrossTheEnd, &belowTheScreen, &manyRuns}) {
    Output out;
    Uncrunch(*stream, out.Screen());
    EXPECT_TRUE(out.GuardIntact());
  }
  Output out;
  Uncrunch(acrossTheEnd, out.Screen());
  // The runs that follow must not replace the last cell, and a row passed over by new rows stays
  // untouched.
  EXPECT_EQ(out.At(79, 49), (Cell{'a', 0}));
  EXPECT_EQ(out.At(0, 48), kUntouched);

  // Any bytes at all, cut anywhere.
  std::mt19937 random(437);
  // The fixed seed gives the same streams on each run, so the trial number is enough to repeat a
  // failure.
  for (int trial = 0; trial < 500; ++trial) {
    std::vector<uint8_t> stream(random() % 3000);
    // About one byte in four is drawn from 24 to 27, which makes new rows and runs far more
    // frequent than uniform bytes would.
    for (uint8_t& byte : stream) byte = static_cast<uint8_t>(random() % 4 == 0 ? 24 + random() % 4 : random());
    Output any;
    Uncrunch(stream, any.Screen());
    ASSERT_TRUE(any.GuardIntact()) << "trial " << trial;
  }
}

TEST(Uncrunch, OntoTheTextScreen) {
  TextScreen screen;
  const Cell before = screen.At(0, 0);
  const uint8_t stream[] = {14, 'V', 'X'};
  Uncrunch(std::span<const uint8_t>(stream, 0), screen.Cells());
  EXPECT_EQ(screen.At(0, 0), before);
  Uncrunch(stream, screen.Cells());
  EXPECT_EQ(screen.At(0, 0), (Cell{'V', 14}));
  EXPECT_EQ(screen.At(1, 0), (Cell{'X', 14}));
}

}  // namespace
}  // namespace vx
