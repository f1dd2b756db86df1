#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/cell.h"
#include "platform/text_screen.h"

namespace vx {

// Where the decoder stopped, in cells counted from the first cell of the screen.
struct UncrunchEnd {
  // The cell the next character would have gone to.
  size_t position = 0;
  // The first cell of the row that the last new-row code started.
  size_t rowStart = 0;
  // False when a repeat code was cut off by the end of the stream.
  bool complete = true;
};

// Decodes a crunched screen onto `cells`, rows of 80 cells from the first one.
// The stream is a run of byte codes over a current attribute that starts at 0:
//   0-15       foreground := c (background and blink kept)
//   16-23      background := c - 16 (foreground and blink kept)
//   24         new row: to the first cell of the row below the one the current
//              row started in (after exactly 80 cells that is the cell already
//              reached, so no row is skipped)
//   25 n       n + 1 spaces
//   26 n ch    n + 1 copies of ch (the only way to write the characters 0-31)
//   27         blink bit toggled
//   28-31      ignored
//   32-255     the character itself
// Rows do not wrap: a 81st cell is the first of the next row. A repeat code whose
// arguments lie past the end of the stream ends the decoding, and nothing is
// written past the end of `cells`.
UncrunchEnd Uncrunch(std::span<const uint8_t> stream, std::span<Cell> cells);

}  // namespace vx
