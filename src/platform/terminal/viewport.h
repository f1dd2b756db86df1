#pragma once

#include <ostream>

namespace vx {

// Which part of the logical 80 x rows screen a terminal shows, and where. The
// screen sits at the terminal's top-left corner; a terminal too small for it
// shows the part around the cursor and gives one row to a hint that asks for a
// larger window.
struct Viewport {
  int columnOffset = 0;  // first logical column shown, 0-based
  int rowOffset = 0;     // first logical row shown, 0-based
  int columns = 80;      // logical columns shown
  int rows = 25;         // logical rows shown
  int hintRow = -1;      // terminal row of the hint, 0-based; -1 without one
  friend bool operator==(const Viewport&, const Viewport&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Viewport& view) {
  return out << "{offset " << view.columnOffset << "," << view.rowOffset << " size " << view.columns << "x"
             << view.rows << " hint row " << view.hintRow << "}";
}

// The viewport for a terminal of `terminalColumns` x `terminalRows` showing a
// screen of 80 x `screenRows` with the cursor at (`cursorColumn`, `cursorRow`),
// both 1-based. It scrolls from `previous` only as far as needed to keep the
// cursor's cell visible, so that moving the cursor does not redraw every time.
Viewport FitViewport(int terminalColumns, int terminalRows, int screenRows, int cursorColumn, int cursorRow,
                     const Viewport& previous);

}  // namespace vx
