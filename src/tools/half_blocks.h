#pragma once

#include <cstdint>

#include "core/editor.h"
#include "platform/cell.h"

// Half-block pixels: every cell shows two pixels, its upper and lower halves,
// through the characters 219 (full), 223 (upper half) and 220 (lower half).
namespace vx {

inline constexpr uint8_t kFullBlock = 219;
inline constexpr uint8_t kUpperHalfBlock = 223;
inline constexpr uint8_t kLowerHalfBlock = 220;

// A cell's two halves as colours 0-15: characters 0, 32 and 255 as (background,
// background), 223 as (foreground, background), 220 as (background, foreground),
// 219 as (foreground, foreground); any other character its background in both.
struct HalfColours {
  uint8_t upper = 0;
  uint8_t lower = 0;
  friend constexpr bool operator==(HalfColours, HalfColours) = default;
};
HalfColours ReadHalves(Cell cell, bool blinkMode);

// The cell showing `halves`: 219 when both are one colour, else 223 or 220 with the
// colour the background cannot hold (8-15 while blinkMode) as the foreground; when
// both need such a colour, the half `painted` (0 upper, 1 lower) keeps its colour and
// the other takes the nearest colour the background can hold. When either colour
// fits the background, the painted half is the foreground.
Cell CellOfHalves(HalfColours halves, int painted, bool blinkMode);

// The colour 0-7 nearest to `colour` on the VGA's palette; a bright colour's own
// dim colour wins a tie.
uint8_t NearestBackgroundColour(uint8_t colour);

// The colour of pixel (column, pixelRow) of the working page, pixelRow = line * 2 + half;
// 0 outside the canvas.
uint8_t PixelAt(Editor& editor, int column, int pixelRow);

// Paints one pixel of the working page in `colour`; pixels outside the canvas are
// ignored. Mirror mode paints the mirrored pixel too (at the column PutCell
// mirrors to), into the mirrored cell's own halves: that cell keeps its other half.
void PaintPixel(Editor& editor, int column, int pixelRow, uint8_t colour);

}  // namespace vx
