#include "formats/page_view.h"

#include <algorithm>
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
  if (store_ != nullptr) return store_->DropLines();
  if (width_ == 80) return ClearRows<80>(*this);
  if (width_ == 160) return ClearRows<160>(*this);
  for (int line = 0; line <= LastLine(); ++line) {
    std::memcpy(WritableLine(line), kBlankRow.data(), static_cast<size_t>(width_) * sizeof(Cell));
  }
}

PageBuffer::PageBuffer(int width, int lastLine)
    : lines_(static_cast<size_t>(std::max(lastLine + 1, 0))),
      pointers_(lines_.size(), nullptr),
      width_(std::clamp(width, 1, PageView::kMaxWidth)) {}

Cell* PageBuffer::MakeLine(int line) {
  const auto at = static_cast<size_t>(line);
  lines_[at] = std::make_unique<Cell[]>(static_cast<size_t>(width_));
  std::memcpy(lines_[at].get(), PageView::kBlankRow.data(), static_cast<size_t>(width_) * sizeof(Cell));
  pointers_[at] = lines_[at].get();
  linesMade_ = std::max(linesMade_, line + 1);
  return pointers_[at];
}

void PageBuffer::DropLines() {
  for (size_t at = 0; at < lines_.size(); ++at) {
    lines_[at].reset();
    pointers_[at] = nullptr;
  }
  linesMade_ = 0;
}

}  // namespace vx
