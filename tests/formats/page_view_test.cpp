/*
 * Checks how a view over rows of cells reads, fits, clears and refuses writes, and how the buffer
 * that owns such rows makes them on demand. A view holds one pointer per line plus a width, and a
 * null pointer or a line out of range reads as blanks. The buffer tests write through the buffer's
 * view and read back through the buffer, so both must share the same lines. The last test covers
 * the region arithmetic, whose corners are inclusive.
 */
#include "formats/page_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace vx {
namespace {

// Three lines of 80 cells, the middle one missing.
struct Lines {
  Lines() {
    first.fill(Cell{'a', 0x1F});
    last.fill(Cell{'c', 0x2E});
  }
  std::array<Cell, 80> first, last;
  // Declared after the two arrays because it takes their addresses. A copy of this struct would
  // still point into the original, so each test makes its own.
  std::vector<Cell*> pointers{first.data(), nullptr, last.data()};
};

TEST(PageView, ReadsLinesAndBlankCellsPastThem) {
  Lines lines;
  const PageView view = PageView::ForReading({lines.pointers.data(), lines.pointers.size()}, 80);
  EXPECT_EQ(view.LineCount(), 3);
  EXPECT_EQ(view.LastLine(), 2);
  EXPECT_EQ(view.Line(0)[79], (Cell{'a', 0x1F}));
  EXPECT_EQ(view.Line(2)[0], (Cell{'c', 0x2E}));
  // Before the first line, the missing line, one past the end and far past it. The blank row must
  // span the widest page, not just this view's 80 columns.
  for (int line : {-1, 1, 3, 999}) {
    const Cell* cells = view.Line(line);
    for (int column = 0; column < PageView::kMaxWidth; ++column) ASSERT_EQ(cells[column], kBlankCell) << line;
  }
}

TEST(PageView, KeepsItsWidthBetweenOneAndTheWidestPage) {
  Lines lines;
  EXPECT_EQ(PageView(lines.pointers, 0).Width(), 1);
  EXPECT_EQ(PageView(lines.pointers, 80).Width(), 80);
  EXPECT_EQ(PageView(lines.pointers, 161).Width(), 161);
  EXPECT_EQ(PageView(lines.pointers, 4097).Width(), 4096);
}

TEST(PageView, FitsARegionToItsWidth) {
  Lines lines;
  const PageView view(lines.pointers, 80);
  struct Case {
    Region given, fitted;
  };
  const Case cases[] = {
      {{0, 0, 79, 24}, {0, 0, 79, 24}},  {{0, 0, 159, 24}, {0, 0, 79, 24}},   {{90, 3, 120, 9}, {79, 3, 79, 9}},
      {{10, 5, 4, 5}, {4, 5, 4, 5}},     {{0, 9, 79, 2}, {0, 9, 79, 9}},      {{0, 0, 79, 999}, {0, 0, 79, 999}},
  };
  for (const Case& test : cases) EXPECT_EQ(view.Fit(test.given), test.fitted) << test.given.left << ", " << test.given.top;
}

// Every width clears only its own cells, the canvas widths and any other.
TEST(PageView, ClearsEveryLineToBlankCells) {
  // The rows are 160 cells long at each width, so a clear that ran past its own width would wipe
  // marks that must survive.
  for (int width : {80, 160, 40}) {
    PageBuffer buffer(160, 9);
    std::vector<Cell*> pointers;
    for (int line = 0; line <= 9; ++line) {
      Cell* cells = buffer.View().WritableLine(line);
      std::fill_n(cells, 160, Cell{'Z', 0x4E});
      pointers.push_back(cells);
    }
    PageView(pointers, width).Clear();
    for (int line = 0; line <= 9; ++line) {
      for (int column = 0; column < 160; ++column) {
        ASSERT_EQ(buffer.At(column, line), column < width ? kBlankCell : (Cell{'Z', 0x4E}))
            << "width " << width << ", column " << column << ", line " << line;
      }
    }
  }
}

#ifndef NDEBUG
// Cells handed over for reading are never written through the view.
TEST(PageViewDeathTest, AViewForReadingIsNotWritten) {
  Lines lines;
  const std::vector<const Cell*> pointers(lines.pointers.begin(), lines.pointers.end());
  PageView view = PageView::ForReading(pointers, 80);
  // The expected text comes from the assertion's own message, which NDEBUG removes; hence the
  // guard around this test.
  EXPECT_DEATH(view.WritableLine(0), "writable_");
  EXPECT_DEATH(view.Clear(), "writable_");
}
#endif

TEST(PageBuffer, StartsBlankAndIsWrittenThroughItsView) {
  PageBuffer buffer(160, 499);
  EXPECT_EQ(buffer.Width(), 160);
  EXPECT_EQ(buffer.LastLine(), 499);
  EXPECT_EQ(buffer.At(159, 499), kBlankCell);
  buffer.View().WritableLine(499)[159] = Cell{'x', 0x0C};
  EXPECT_EQ(buffer.At(159, 499), (Cell{'x', 0x0C}));
  const PageBuffer& reading = buffer;
  EXPECT_EQ(reading.View().Line(499)[159], (Cell{'x', 0x0C}));
  EXPECT_EQ(reading.View().LineCount(), 500);
}

// The largest page makes only the lines written: a reader's clear gives them
// back, and every other line reads blank across the widest row.
TEST(PageBuffer, MakesALineWhenItIsFirstWritten) {
  PageBuffer buffer(PageView::kMaxWidth, PageView::kMaxLines - 1);
  EXPECT_EQ(buffer.LinesMade(), 0);
  PageView view = buffer.View();
  view.WritableLine(65533)[PageView::kMaxWidth - 1] = Cell{'y', 0x1E};
  EXPECT_EQ(buffer.LinesMade(), 65534);
  EXPECT_EQ(buffer.At(PageView::kMaxWidth - 1, 65533), (Cell{'y', 0x1E}));
  EXPECT_EQ(buffer.At(0, 65533), kBlankCell);
  EXPECT_EQ(buffer.At(PageView::kMaxWidth - 1, 65534), kBlankCell);
  view.Clear();
  EXPECT_EQ(buffer.LinesMade(), 0);
  EXPECT_EQ(buffer.At(PageView::kMaxWidth - 1, 65533), kBlankCell);
  // A moved buffer keeps its lines.
  view.WritableLine(3)[0] = Cell{'m', 0x07};
  const PageBuffer moved(std::move(buffer));
  EXPECT_EQ(moved.At(0, 3), (Cell{'m', 0x07}));
  EXPECT_EQ(moved.LinesMade(), 4);
}

TEST(Region, SpansTwoCornersGivenInAnyOrder) {
  const Region expected{2, 3, 10, 20};
  EXPECT_EQ(Region::Spanning(2, 3, 10, 20), expected);
  EXPECT_EQ(Region::Spanning(10, 20, 2, 3), expected);
  EXPECT_EQ(Region::Spanning(10, 3, 2, 20), expected);
  EXPECT_EQ(Region::Spanning(2, 20, 10, 3), expected);
  EXPECT_EQ(expected.Width(), 9);
  EXPECT_EQ(expected.Height(), 18);
  EXPECT_EQ(Region::Spanning(5, 5, 5, 5).Width(), 1);
}

}  // namespace
}  // namespace vx
