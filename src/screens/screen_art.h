#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/cell.h"
#include "screens/crunch.h"

namespace vx {

// A screen image as it is drawn in images/*.screen, a text file of three layers:
//
//   # comment lines
//   rows 25                  the picture's height; it is always 80 columns wide
//   cleared yes              "yes" when the screen is cleared before it is shown
//   [characters]             `rows` lines of 80 code page 437 glyphs (UTF-8)
//   [foreground]             `rows` lines of 80 hex digits, the foreground colours
//   [background]             `rows` lines of 80 hex digits: background 0-7, and
//                            8-F for the same with the blink bit set
//
// Each layer line stands between two "|" so that trailing blanks survive editors.
struct ScreenArt {
  int rows = 0;
  ScreenClearing clearing = ScreenClearing::Kept;
  std::vector<Cell> cells;  // rows x 80
};

// Reads the text; on a fault returns false and says where in `error`.
bool ParseScreenArt(std::string_view text, ScreenArt& art, std::string& error);

}  // namespace vx
