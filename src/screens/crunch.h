#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/cell.h"

// The encoder of crunched screens, run at build time on the drawn images (and by
// the tests); the program itself only decodes.
namespace vx {

// Whether the screen is cleared (character 0, attribute 0) before the image is
// decoded onto it.
enum class ScreenClearing : bool { Kept, Cleared };

// The attribute bits that show in a cell with this character: a blank shows only
// its background (and the blink bit, which is a bright background in iCE mode);
// a full block only its foreground and blink.
uint8_t VisibleAttributeBits(uint8_t character);

// True when two cells look the same on the screen: both blank on the same
// background, or the same character with the same visible attribute bits.
bool SameLook(Cell a, Cell b);

// Crunches `rows` rows of 80 cells. Each row ends with the new-row code, so the
// stream ends at the first cell of row `rows`. On a cleared screen the blanks
// that end a row on a black background are left out, since the clearing already
// shows them.
std::vector<uint8_t> Crunch(std::span<const Cell> cells, int rows, ScreenClearing clearing);

}  // namespace vx
