#pragma once

#include <algorithm>
#include <cstdint>

namespace vx {

// A rectangle of cells, inclusive, in page columns and lines: what one save
// writes, what a block covers.
struct Region {
  uint16_t left = 0;
  uint16_t top = 0;
  uint16_t right = 0;
  uint16_t bottom = 0;

  // The rectangle with these two corners, given in any order (a block is
  // marked from either end).
  static Region Spanning(uint16_t column, uint16_t line, uint16_t otherColumn, uint16_t otherLine) {
    return Region{std::min(column, otherColumn), std::min(line, otherLine), std::max(column, otherColumn),
                  std::max(line, otherLine)};
  }

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  friend bool operator==(const Region&, const Region&) = default;
};

// The rectangle one save writes.
using SaveRegion = Region;

}  // namespace vx
