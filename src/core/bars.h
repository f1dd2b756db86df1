#pragma once

#include <array>
#include <cstdint>

#include "core/editor.h"

namespace vx {

enum class BarId : uint8_t {
  BlockBar,
  CopyOverBar,
  CopyUnderBar,
  MoveOverBar,
  MoveUnderBar,
  FillBar,
  BlockLoadBar,
  SaveFormatBar,
  VideoPreparationBar,
  CharsPerLineBar,
  FileNameBar,
  TabRulerBar,
  GlobalBar,
  TextBar,
};

// One or two screen rows of 80 cells.
struct BarImage {
  int rows = 1;
  std::array<Cell, 2 * TextScreen::kColumns> cells{};
};

// Paints a bar. The top-row bars ignore `row`; the others are placed relative to
// it (callers give screenRows, or screenRows - 2 for the tab ruler).
void PaintBar(Editor& editor, BarId id, int row);

}  // namespace vx
