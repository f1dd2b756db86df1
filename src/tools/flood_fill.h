#pragma once

#include <cstdint>
#include <vector>

#include "core/editor.h"

// Flood fill: the connected region around the cursor, of cells alike or, in
// pixel mode, of pixels of one colour.
namespace vx {

// Alt+F: asks for the kind of fill on the fill bar (as the block fill does) and
// fills the cells 4-connected to the cursor's cell that equal it (character and
// attribute); in pixel mode, without asking, paints the pixels 4-connected to
// the cursor's pixel that have its colour in the foreground colour.
void FloodFill(Editor& editor);

// The cells (column, line) of the region around (column, line) whose cells
// equal that one, in the order they were reached. Canvas-bounded; the work list
// never holds a cell twice.
struct CanvasPoint {
  uint16_t column;
  uint16_t line;
};
std::vector<CanvasPoint> CellRegion(Editor& editor, int column, int line);
// The pixels (column, pixel row) of the region of one colour around a pixel.
std::vector<CanvasPoint> PixelRegion(Editor& editor, int column, int pixelRow);

}  // namespace vx
