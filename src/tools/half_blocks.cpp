#include "tools/half_blocks.h"

#include "tools/mirror.h"

namespace vx {

HalfColours ReadHalves(Cell cell, bool blinkMode) {
  const uint8_t fore = cell.attribute & 0x0F;
  const uint8_t back = static_cast<uint8_t>((cell.attribute >> 4) & (blinkMode ? 0x07 : 0x0F));
  switch (cell.character) {
    case 223: return {fore, back};
    case 220: return {back, fore};
    case 219: return {fore, fore};
    default: return {back, back};
  }
}

Cell CellOfHalves(HalfColours halves, int painted, bool blinkMode) {
  const int limit = blinkMode ? 8 : 16;
  if (halves.upper == halves.lower) return Cell{219, halves.upper};
  if (halves.upper >= limit && halves.lower >= limit) {
    if (painted == 0) {
      halves.lower = static_cast<uint8_t>(halves.lower & 7);
    } else {
      halves.upper = static_cast<uint8_t>(halves.upper & 7);
    }
  }
  if (halves.lower >= limit) return Cell{220, static_cast<uint8_t>(halves.lower | halves.upper << 4)};
  return Cell{223, static_cast<uint8_t>(halves.upper | halves.lower << 4)};
}

uint8_t PixelAt(Editor& editor, int column, int pixelRow) {
  const HalfColours halves = ReadHalves(CellAt(editor, column, pixelRow / 2), editor.state.blinkMode);
  return pixelRow % 2 == 0 ? halves.upper : halves.lower;
}

void PaintPixel(Editor& editor, int column, int pixelRow, uint8_t colour) {
  const EditorState& state = editor.state;
  if (column < 0 || column >= state.canvasWidth || pixelRow < 0 || pixelRow / 2 > state.lastLine) return;
  HalfColours halves = ReadHalves(CellAt(editor, column, pixelRow / 2), state.blinkMode);
  (pixelRow % 2 == 0 ? halves.upper : halves.lower) = colour;
  PutCell(editor, column, pixelRow / 2, CellOfHalves(halves, pixelRow % 2, state.blinkMode));
}

}  // namespace vx
