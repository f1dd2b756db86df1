#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "formats/region.h"
#include "platform/cell.h"

namespace vx {

// Where a page whose lines are made as they are first written gets a line:
// a PageBuffer of a picture as tall as 65,535 lines holds only those its
// picture reaches.
class LineStore {
 public:
  // The cells of `line`, made blank now (the view's pointer to it is set).
  virtual Cell* MakeLine(int line) = 0;
  // Every line made is given back: the page reads as blank cells again.
  virtual void DropLines() = 0;

 protected:
  ~LineStore() = default;
};

// A page as the loaders and writers see it: LineCount() lines of Width() cells
// each, reached through the page's line pointers (the editor's working page, or
// a PageBuffer). Writers read it; a line past the end reads as blank cells (the
// COM viewer asks for rows below the page), and so does a line of a PageBuffer
// not written yet. Loaders write it, only on lines they have brought inside the
// page.
class PageView {
 public:
  // The widest picture a page holds; the editor's canvas is 80 or 160 wide.
  static constexpr int kMaxWidth = 4096;
  // The tallest picture a page holds.
  static constexpr int kMaxLines = 65535;

  // A view to read and write. Widths beyond 1 to kMaxWidth are brought inside
  // them.
  PageView(std::span<Cell* const> lines, int width)
      : lines_(lines.data()), lineCount_(static_cast<int>(lines.size())), width_(std::clamp(width, 1, kMaxWidth)),
        writable_(true) {}
  // A view to read and write whose missing lines `store` makes when they are
  // first written.
  PageView(std::span<Cell* const> lines, int width, LineStore& store) : PageView(lines, width) { store_ = &store; }
  // A view of cells that are only read: the writers' input.
  static PageView ForReading(std::span<const Cell* const> lines, int width) {
    return PageView(ReadOnly{}, lines, width);
  }

  int Width() const { return width_; }
  int LineCount() const { return lineCount_; }
  int LastLine() const { return lineCount_ - 1; }

  // The cells of `line`; a row of blank cells when the line is not in the view.
  const Cell* Line(int line) const {
    if (line < 0 || line >= lineCount_ || lines_[line] == nullptr) return kBlankRow.data();
    return lines_[line];
  }
  // Whether `line` has cells of its own. A PageBuffer's line not written yet
  // has none: it reads as blank cells, and stays so without being made.
  bool HasCells(int line) const { return line >= 0 && line < lineCount_ && lines_[line] != nullptr; }
  // The cells of `line` to write, 0 <= line <= LastLine(), in a view made for
  // writing.
  Cell* WritableLine(int line) {
    assert(writable_ && line >= 0 && line < lineCount_);
    if (lines_[line] == nullptr && store_ != nullptr) return store_->MakeLine(line);
    // The pointer came in as a Cell*: the view made for writing holds only such.
    return const_cast<Cell*>(lines_[line]);
  }
  // Every line becomes blank cells.
  void Clear();

  // The region cut to the view's width, with left <= right and top <= bottom.
  Region Fit(Region region) const {
    region.right = static_cast<uint16_t>(std::min<int>(region.right, width_ - 1));
    region.left = std::min(region.left, region.right);
    region.bottom = std::max(region.bottom, region.top);
    return region;
  }

  // A row of blank cells as wide as the widest page.
  static constexpr std::array<Cell, kMaxWidth> kBlankRow = [] {
    std::array<Cell, kMaxWidth> row{};
    row.fill(kBlankCell);
    return row;
  }();

 private:
  struct ReadOnly {};
  PageView(ReadOnly, std::span<const Cell* const> lines, int width)
      : lines_(lines.data()), lineCount_(static_cast<int>(lines.size())), width_(std::clamp(width, 1, kMaxWidth)),
        writable_(false) {}

  const Cell* const* lines_;
  int lineCount_;
  int width_;
  bool writable_;
  LineStore* store_ = nullptr;
};

// A page of its own, blank at first: for pictures outside an editor (a load's
// result, tests, fuzzers, benchmarks). A line is made when it is first written
// (until then it reads as blank cells), so that a page as large as the largest
// picture costs only what its picture fills. Each line is a heap block of its
// own, as the editor's are, so that a write past a line's end is seen by
// AddressSanitizer.
class PageBuffer final : private LineStore {
 public:
  PageBuffer(int width, int lastLine);
  // A view taken before a move is not to be used after it.
  PageBuffer(PageBuffer&& other) noexcept { TakeFrom(other); }
  PageBuffer& operator=(PageBuffer&& other) noexcept {
    if (this != &other) {
      DropLines();
      TakeFrom(other);
    }
    return *this;
  }
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;
  ~PageBuffer() { DropLines(); }

  PageView View() { return PageView({pointers_.get(), lineCount_}, width_, *this); }
  PageView View() const { return PageView::ForReading({pointers_.get(), lineCount_}, width_); }
  Cell At(int column, int line) const { return Line(line)[column]; }
  const Cell* Line(int line) const {
    const Cell* cells = pointers_[static_cast<size_t>(line)];
    return cells != nullptr ? cells : PageView::kBlankRow.data();
  }
  int Width() const { return width_; }
  int LastLine() const { return static_cast<int>(lineCount_) - 1; }
  // One past the lowest line written so far; lines below it are blank.
  int LinesMade() const { return linesMade_; }

 private:
  struct FreeTable {
    void operator()(Cell** table) const;
  };

  Cell* MakeLine(int line) override;
  void DropLines() override;
  void TakeFrom(PageBuffer& other) noexcept;

  // One pointer a line, null for a line not made: zeroed memory from the
  // system, so that only the part a picture reaches is ever touched.
  std::unique_ptr<Cell*[], FreeTable> pointers_;
  size_t lineCount_ = 0;
  int width_ = 1;
  int linesMade_ = 0;
};

// Called by a writer once per row (before or after it, as each format says); the
// editor shows its blinking progress glyph there. Empty: nothing is called.
using RowHook = std::function<void()>;

inline void TickRow(const RowHook& hook) {
  if (hook) hook();
}

}  // namespace vx
