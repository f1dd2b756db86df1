#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/cell.h"

namespace vx {

// The rectangle one save writes, inclusive, in canvas columns and lines.
struct SaveRegion {
  uint16_t left = 0;
  uint16_t top = 0;
  uint16_t right = 0;
  uint16_t bottom = 0;

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  friend bool operator==(const SaveRegion&, const SaveRegion&) = default;
};

// What the writers read: `lines.size()` lines of `width` cells each. A line past
// the end reads as blank cells (the COM viewer asks for rows below the page).
class PageView {
 public:
  static constexpr int kMaxWidth = 160;

  PageView(std::span<const Cell* const> lines, int width)
      : lines_(lines), width_(std::clamp(width, 1, kMaxWidth)) {}

  int Width() const { return width_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  // The cells of `line`; a row of blank cells when the line is not in the view.
  const Cell* Line(int line) const {
    if (line < 0 || line >= LineCount() || lines_[line] == nullptr) return BlankRow();
    return lines_[line];
  }
  // The region cut to the view's width, with left <= right and top <= bottom.
  SaveRegion Fit(SaveRegion region) const {
    region.right = static_cast<uint16_t>(std::min<int>(region.right, width_ - 1));
    region.left = std::min(region.left, region.right);
    region.bottom = std::max(region.bottom, region.top);
    return region;
  }

 private:
  static const Cell* BlankRow() {
    static const std::vector<Cell> row(kMaxWidth, kBlankCell);
    return row.data();
  }

  std::span<const Cell* const> lines_;
  int width_;
};

// Called by a writer once per row (before or after it, as each format says); the
// editor shows its blinking progress glyph there. Empty: nothing is called.
using RowHook = std::function<void()>;

inline void TickRow(const RowHook& hook) {
  if (hook) hook();
}

}  // namespace vx
