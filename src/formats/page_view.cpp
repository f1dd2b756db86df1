#include "formats/page_view.h"

#include <cstring>

namespace vx {

namespace {

// Rows are cleared by copying a blank row: stores of one two-byte cell at a time
// took as long as interpreting a whole picture. The canvas widths get a copy of
// constant size, which the compiler turns into a few vector stores instead of a
// call per line.
template <int kWidth>
void ClearRows(PageView& view) {
  for (int line = 0; line <= view.LastLine(); ++line) {
    std::memcpy(view.WritableLine(line), PageView::kBlankRow.data(), kWidth * sizeof(Cell));
  }
}

}  // namespace

void PageView::Clear() {
  if (width_ == 80) return ClearRows<80>(*this);
  if (width_ == 160) return ClearRows<160>(*this);
  for (int line = 0; line <= LastLine(); ++line) {
    std::memcpy(WritableLine(line), kBlankRow.data(), static_cast<size_t>(width_) * sizeof(Cell));
  }
}

PageBuffer::PageBuffer(int width, int lastLine) : width_(width) {
  for (int line = 0; line <= lastLine; ++line) {
    lines_.push_back(std::make_unique<Cell[]>(static_cast<size_t>(width)));
    pointers_.push_back(lines_.back().get());
  }
  View().Clear();
}

}  // namespace vx
