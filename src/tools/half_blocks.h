#pragma once

#include <cstdint>

#include "core/editor.h"

// Stand-in until the pixel tool lands.
namespace vx {

struct HalfColours {
  uint8_t upper = 0;
  uint8_t lower = 0;
};
HalfColours ReadHalves(Cell cell, bool blinkMode);
Cell CellOfHalves(HalfColours halves, int painted, bool blinkMode);
uint8_t PixelAt(Editor& editor, int column, int pixelRow);
void PaintPixel(Editor& editor, int column, int pixelRow, uint8_t colour);

}  // namespace vx
