#pragma once

#include <array>
#include <vector>

#include "platform/cell.h"
#include "platform/text_screen.h"

namespace vx {

inline constexpr int kHelpPageCount = 6;
// The text area of the help frame: rows of 40 cells from column 19, the first on
// row 3; the page number goes into the frame's "[ /4]" marker (pages past the
// fourth put their own count after the slash).
inline constexpr int kHelpTextColumn = 19;
inline constexpr int kHelpTextRow = 3;
inline constexpr int kHelpRowCells = 40;
inline constexpr int kHelpPageNumberColumn = 21;
inline constexpr int kHelpPageNumberRow = 20;

using HelpRow = std::array<Cell, kHelpRowCells>;

// The rows of help page `page` (1-6) as they are written, the first on row 3;
// nothing for any other page.
std::vector<HelpRow> HelpPageRows(int page);

// Writes page `page`'s number into the frame's marker and its rows into the
// text area; the frame itself must be on the screen already.
void DrawHelpPage(TextScreen& screen, int page);

}  // namespace vx
