#include "formats/page_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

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
    : pointers_(static_cast<Cell**>(std::calloc(static_cast<size_t>(std::max(lastLine + 1, 1)), sizeof(Cell*)))),
      lineCount_(static_cast<size_t>(std::max(lastLine + 1, 0))),
      width_(std::clamp(width, 1, PageView::kMaxWidth)) {
  if (pointers_ == nullptr) throw std::bad_alloc();
}

void PageBuffer::FreeTable::operator()(Cell** table) const { std::free(table); }

Cell* PageBuffer::MakeLine(int line) {
  Cell* cells = new Cell[static_cast<size_t>(width_)];
  std::memcpy(cells, PageView::kBlankRow.data(), static_cast<size_t>(width_) * sizeof(Cell));
  pointers_[static_cast<size_t>(line)] = cells;
  linesMade_ = std::max(linesMade_, line + 1);
  return cells;
}

// Only lines above linesMade_ were ever made.
void PageBuffer::DropLines() {
  if (pointers_ == nullptr) return;
  for (size_t at = 0; at < static_cast<size_t>(linesMade_); ++at) {
    delete[] pointers_[at];
    pointers_[at] = nullptr;
  }
  linesMade_ = 0;
}

void PageBuffer::TakeFrom(PageBuffer& other) noexcept {
  pointers_ = std::move(other.pointers_);
  lineCount_ = std::exchange(other.lineCount_, 0);
  width_ = other.width_;
  linesMade_ = std::exchange(other.linesMade_, 0);
}

}  // namespace vx
