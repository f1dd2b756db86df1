#include "formats/canvas_view.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vx {

namespace {

// Rows are cleared by copying a blank row: stores of one two-byte cell at a time
// took as long as interpreting a whole picture. The canvas widths get a copy of
// constant size, which the compiler turns into a few vector stores instead of a
// call per line.
constexpr int kBlankRowCells = 160;
constexpr std::array<Cell, kBlankRowCells> kBlankRow = [] {
  std::array<Cell, kBlankRowCells> row{};
  row.fill(kBlankCell);
  return row;
}();

template <int kWidth>
void ClearRows(CanvasView& view) {
  for (int line = 0; line <= view.LastLine(); ++line) std::memcpy(view.Line(line), kBlankRow.data(), kWidth * sizeof(Cell));
}

}  // namespace

void CanvasView::Clear() {
  if (width_ == 80) return ClearRows<80>(*this);
  if (width_ == 160) return ClearRows<160>(*this);
  for (int line = 0; line <= lastLine_; ++line) {
    Cell* cells = Line(line);
    for (int done = 0; done < width_; done += kBlankRowCells) {
      const int count = std::min(kBlankRowCells, width_ - done);
      std::memcpy(cells + done, kBlankRow.data(), static_cast<size_t>(count) * sizeof(Cell));
    }
  }
}

CanvasBuffer::CanvasBuffer(int width, int lastLine) : width_(width), lastLine_(lastLine) {
  for (int line = 0; line <= lastLine; ++line) lines_.lines[line] = std::make_unique<Cell[]>(width);
  View().Clear();
}

}  // namespace vx
