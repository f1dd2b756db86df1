#pragma once

#include <cstdint>

#include "formats/writers.h"

// What the text writers share in counting the cells their format cannot give
// back.
namespace vx {

// Characters the text loaders read as something else: BEL, BS, TAB, VT and FF
// are drawn in place (the next character lands on the same cell), LF and CR
// break the line and SUB (26) ends the data.
inline bool ReadAsControl(uint8_t character) {
  return (character >= 7 && character <= 13) || character == 26;
}

// Counts the cells of `region` (already fitted to the page) for which `lost`
// names a reason; `lost(cell, column, cells)` records its reasons in `cells`
// and says whether there was any.
template <typename Lost>
UncarriedCells CountUncarried(const PageView& page, SaveRegion region, Lost lost) {
  UncarriedCells cells;
  for (int line = region.top; line <= region.bottom; ++line) {
    const Cell* row = page.Line(line);
    for (int column = region.left; column <= region.right; ++column) {
      if (lost(row[column], column, cells)) ++cells.count;
    }
  }
  return cells;
}

}  // namespace vx
