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
  // The shapes' bar, the letter of the shape a mouse drag draws in green.
  ShapeLineBar,
  ShapeRectangleBar,
  ShapeBoxBar,
  ShapeEllipseBar,
};

// The shapes' bar showing `kind` as the one a mouse drag draws.
constexpr BarId ShapeBar(ShapeKind kind) {
  return static_cast<BarId>(static_cast<int>(BarId::ShapeLineBar) + static_cast<int>(kind));
}

// One or two screen rows of 80 cells.
struct BarImage {
  int rows = 1;
  std::array<Cell, 2 * TextScreen::kColumns> cells{};
};

// Paints a bar. The top-row bars ignore `row`; the others are placed relative to
// it (callers give screenRows, or screenRows - 2 for the tab ruler).
void PaintBar(Editor& editor, BarId id, int row);

}  // namespace vx
