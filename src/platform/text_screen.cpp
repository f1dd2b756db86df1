/*
 * Keeps the text screen as one flat array of cells in row order, so a run that passes a row's end
 * simply continues on the next row. Drawing is cut off at the end of the array, and the cursor is
 * separate state that clearing and mode changes leave alone.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace vx {

namespace {
constexpr Cell kClearedCell{0x20, 0x07};
}

TextScreen::TextScreen() { cells_.fill(kClearedCell); }

void TextScreen::SetTextMode(int rows) {
  rows_ = rows == 50 ? 50 : 25;
  blink_ = true;
  ClearScreen();
}

void TextScreen::ClearScreen() { cells_.fill(kClearedCell); }

void TextScreen::WriteText(int column, int row, uint8_t attribute, std::string_view text) {
  if (column < 0 || row < 0) return;
  int index = Index(column, row);
  // A start past the end makes the last term negative, and the loop then writes nothing.
  const int count = std::min<int>({static_cast<int>(text.size()), kColumns, kCells - index});
  for (int i = 0; i < count; ++i) {
    cells_[index + i] = Cell{static_cast<uint8_t>(text[i]), attribute};
  }
}

void TextScreen::FillCells(int column, int row, int count, Cell cell) {
  if (column < 0 || row < 0 || count <= 0) return;
  const int index = Index(column, row);
  if (index >= kCells) return;
  std::fill_n(cells_.begin() + index, std::min(count, kCells - index), cell);
}

void TextScreen::MoveCursor(int column, int row) {
  cursorColumn_ = std::clamp(column, 1, kColumns);
  // Limited to 50 rows even in 25-row mode, so the cursor can be below the shown rows.
  cursorRow_ = std::clamp(row, 1, kMaxRows);
}

}  // namespace vx
