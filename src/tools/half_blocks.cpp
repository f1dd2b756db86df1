/*
 * Treats a cell as two stacked pixels: its halves are read as colours, one is replaced, and the
 * pair is encoded again as a full or half block. Painting therefore replaces any other character,
 * of which only the background colour survives, in the unpainted half. The blink setting must be
 * the same for reading and encoding, since it decides how many colours a background can hold.
 */
#include "tools/half_blocks.h"

#include "platform/vga_palette.h"

namespace vx {

namespace {

uint8_t ForegroundOf(Cell cell) { return cell.attribute & 0x0F; }
// Attribute 0x9F gives background 1 in blink mode, 9 otherwise.
uint8_t BackgroundOf(Cell cell, bool blinkMode) {
  return static_cast<uint8_t>(blinkMode ? (cell.attribute >> 4) & 0x07 : cell.attribute >> 4);
}
// In blink mode the background's top bit blinks, so it holds colours 0-7 only.
bool NeedsForeground(uint8_t colour, bool blinkMode) { return blinkMode && colour >= 8; }

// Expects a foreground of 0-15; a larger one would spill into the background bits.
Cell Make(uint8_t character, uint8_t foreground, uint8_t background) {
  return Cell{character, static_cast<uint8_t>(background << 4 | foreground)};
}

// The squared distance is enough, as results are only compared with each other.
int Distance(Rgb a, Rgb b) {
  const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

// The cell of one changed pixel: `halves` after painting half `painted`.
Cell Painted(Cell cell, int half, uint8_t colour, bool blinkMode) {
  HalfColours halves = ReadHalves(cell, blinkMode);
  (half == 0 ? halves.upper : halves.lower) = colour;
  return CellOfHalves(halves, half, blinkMode);
}

}  // namespace

HalfColours ReadHalves(Cell cell, bool blinkMode) {
  const uint8_t foreground = ForegroundOf(cell), background = BackgroundOf(cell, blinkMode);
  switch (cell.character) {
    case kUpperHalfBlock:
      return {foreground, background};
    case kLowerHalfBlock:
      return {background, foreground};
    case kFullBlock:
      return {foreground, foreground};
    default:
      return {background, background};
  }
}

uint8_t NearestBackgroundColour(uint8_t colour) {
  colour &= 0x0F;
  if (colour < 8) return colour;
  const Rgb wanted = kVgaColours[colour];
  // Starting from the dim twin (12 starts at 4) and replacing it only on a strictly smaller
  // distance lets it win ties.
  uint8_t best = colour & 0x07;
  int bestDistance = Distance(wanted, kVgaColours[best]);
  for (uint8_t candidate = 0; candidate < 8; ++candidate) {
    const int distance = Distance(wanted, kVgaColours[candidate]);
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

Cell CellOfHalves(HalfColours halves, int painted, bool blinkMode) {
  const uint8_t upper = halves.upper & 0x0F, lower = halves.lower & 0x0F;
  // A full block needs no background, so even a bright colour is stored exactly in blink mode: two
  // halves of 12 give attribute 0x0C.
  if (upper == lower) return Make(kFullBlock, upper, 0);
  const bool upperNeeds = NeedsForeground(upper, blinkMode), lowerNeeds = NeedsForeground(lower, blinkMode);
  if (upperNeeds && lowerNeeds) {
    // Only one of them can be the foreground: the half just painted.
    if (painted == 0) return Make(kUpperHalfBlock, upper, NearestBackgroundColour(lower));
    return Make(kLowerHalfBlock, lower, NearestBackgroundColour(upper));
  }
  // Here the colours decide, not the painted half: in blink mode upper 12 over lower 1 gives 223
  // with attribute 0x1C, so neither colour is changed.
  if (upperNeeds) return Make(kUpperHalfBlock, upper, lower);
  if (lowerNeeds) return Make(kLowerHalfBlock, lower, upper);
  if (painted == 0) return Make(kUpperHalfBlock, upper, lower);
  return Make(kLowerHalfBlock, lower, upper);
}

uint8_t PixelAt(Editor& editor, int column, int pixelRow) {
  const EditorState& state = editor.state;
  if (column < 0 || column >= state.canvasWidth || pixelRow < 0 || pixelRow / 2 > state.lastLine) return 0;
  const HalfColours halves = ReadHalves(CellAt(editor, column, pixelRow / 2), state.blinkMode);
  return pixelRow % 2 == 0 ? halves.upper : halves.lower;
}

void PaintPixel(Editor& editor, int column, int pixelRow, uint8_t colour) {
  const EditorState& state = editor.state;
  if (column < 0 || column >= state.canvasWidth || pixelRow < 0 || pixelRow / 2 > state.lastLine) return;
  const int line = pixelRow / 2, half = pixelRow % 2;
  colour &= 0x0F;
  Cell& cell = CellAt(editor, column, line);
  cell = Painted(cell, half, colour, state.blinkMode);
  if (!state.mirrorMode) return;
  // The mirrored pixel joins the other half already in its own cell; the half
  // blocks are their own left-right mirror images.
  const int mirrored = state.canvasWidth - 1 - column;
  // On an odd width the middle column mirrors onto itself (width 81, column 40) and is already
  // painted.
  if (mirrored == column) return;
  Cell& other = CellAt(editor, mirrored, line);
  other = Painted(other, half, colour, state.blinkMode);
}

}  // namespace vx
