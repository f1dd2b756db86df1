/*
 * Fits the logical screen into the terminal in two steps: first the size of the shown part and the
 * place of the hint, then the offsets, which depend on that size and on the previous viewport.
 */
#include "platform/terminal/viewport.h"

#include <algorithm>

namespace vx {

namespace {

constexpr int kScreenColumns = 80;

// The first shown index of a window of `shown` out of `total` that keeps `cursor`
// (0-based) inside, starting from `previous`.
int ScrollToKeep(int previous, int shown, int total, int cursor) {
  int offset = previous;
  if (cursor < offset) offset = cursor;
  // With 40 of 80 columns shown from 0, a cursor at 50 moves the offset to 11, making it the last
  // visible column.
  if (cursor >= offset + shown) offset = cursor - shown + 1;
  // Pulls back an old offset after the window has grown: with all 80 columns shown only 0 is left.
  // `shown` must not exceed `total`.
  return std::clamp(offset, 0, total - shown);
}

}  // namespace

Viewport FitViewport(int terminalColumns, int terminalRows, int screenRows, int cursorColumn, int cursorRow,
                     const Viewport& previous) {
  terminalColumns = std::max(terminalColumns, 1);
  terminalRows = std::max(terminalRows, 1);
  Viewport view;
  view.columns = std::min(kScreenColumns, terminalColumns);
  view.rows = std::min(screenRows, terminalRows);
  const bool tooSmall = terminalColumns < kScreenColumns || terminalRows < screenRows;
  // Too narrow but tall enough: the hint goes below the screen and costs no row of it.
  if (tooSmall && terminalRows > screenRows) {
    view.hintRow = screenRows;
  } else if (tooSmall && terminalRows >= 2) {
    view.rows = std::min(screenRows, terminalRows - 1);
    view.hintRow = terminalRows - 1;
  }
  view.columnOffset = ScrollToKeep(previous.columnOffset, view.columns, kScreenColumns, cursorColumn - 1);
  // The cursor row may lie below the shown screen, so it is limited to the last row first.
  view.rowOffset = ScrollToKeep(previous.rowOffset, view.rows, screenRows, std::min(cursorRow, screenRows) - 1);
  return view;
}

}  // namespace vx
