#pragma once

#include "platform/cell.h"
#include "platform/page_memory.h"

namespace vx {

// The part of a page a loader may write: lines 0 to LastLine(), Width() cells
// each. Loaders reach cells only through Line(), with row and column already
// brought inside these bounds.
class CanvasView {
 public:
  CanvasView(LineTable& lines, int width, int lastLine) : lines_(&lines), width_(width), lastLine_(lastLine) {}

  int Width() const { return width_; }
  int LastLine() const { return lastLine_; }
  Cell* Line(int line) { return (*lines_)[line]; }
  // Every line becomes blank cells.
  void Clear();

 private:
  LineTable* lines_;
  int width_;
  int lastLine_;
};

// A page of its own, for loads outside an editor (tests, fuzzers, benchmarks).
class CanvasBuffer {
 public:
  CanvasBuffer(int width, int lastLine);
  CanvasView View() { return CanvasView(lines_, width_, lastLine_); }
  Cell At(int column, int line) const { return lines_[line][column]; }
  int Width() const { return width_; }
  int LastLine() const { return lastLine_; }

 private:
  LineTable lines_;
  int width_;
  int lastLine_;
};

}  // namespace vx
