#include "platform/terminal/viewport.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// The viewport scrolls only as far as the cursor needs, and never past the
// screen's edges.
TEST(Viewport, FollowsTheCursorAsLittleAsPossible) {
  struct Row {
    int terminalColumns, terminalRows, screenRows, cursorColumn, cursorRow;
    Viewport previous;
    Viewport expected;
  };
  const Viewport start;
  const Row rows[] = {
      // Room enough: everything, no hint, whatever came before.
      {80, 25, 25, 80, 25, {0, 3, 80, 20, 20}, {0, 0, 80, 25, -1}},
      {120, 60, 50, 1, 50, start, {0, 0, 80, 50, -1}},
      // 50 rows in 30: 29 rows and the hint in the last one.
      {80, 30, 50, 1, 10, start, {0, 0, 80, 29, 29}},
      {80, 30, 50, 1, 30, start, {0, 1, 80, 29, 29}},
      {80, 30, 50, 1, 31, {0, 10, 80, 29, 29}, {0, 10, 80, 29, 29}},
      {80, 30, 50, 1, 5, {0, 10, 80, 29, 29}, {0, 4, 80, 29, 29}},
      {80, 30, 50, 1, 50, {0, 10, 80, 29, 29}, {0, 21, 80, 29, 29}},
      // Too narrow: the columns scroll; the spare row below takes the hint.
      {40, 30, 25, 41, 1, start, {1, 0, 40, 25, 25}},
      {40, 30, 25, 79, 1, {30, 0, 40, 25, 25}, {39, 0, 40, 25, 25}},
      {40, 30, 25, 12, 1, {30, 0, 40, 25, 25}, {11, 0, 40, 25, 25}},
      // A single row has no room for the hint.
      {80, 1, 25, 1, 7, start, {0, 6, 80, 1, -1}},
  };
  for (const Row& row : rows) {
    const Viewport view = FitViewport(row.terminalColumns, row.terminalRows, row.screenRows, row.cursorColumn,
                                      row.cursorRow, row.previous);
    EXPECT_EQ(view, row.expected) << row.terminalColumns << "x" << row.terminalRows << " for " << row.screenRows
                                  << " rows, cursor " << row.cursorColumn << "," << row.cursorRow << ", was "
                                  << row.previous;
  }
}

}  // namespace
}  // namespace vx
