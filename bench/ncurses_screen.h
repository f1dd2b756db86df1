#pragma once

// The same screens drawn by a minimal ncurses program, to weigh the
// presenter's bytes against. Plain types only: ncurses' macros (move, clear,
// refresh, ...) stay inside ncurses_screen.cpp.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ncurses_compare {

// One cell in ncurses' terms: the character and the colour numbers of the
// terminal type (an RGB value 0xRRGGBB for a direct-colour type).
struct Cell {
  char32_t character;
  int foreground;
  int background;
};

struct Bytes {
  size_t fullRedraw = 0;
  size_t oneLineScroll = 0;
};

// Draws `rows` (80 cells a row) on a `columns` x `rows.size()` terminal of type
// `term` with the cursor hidden, forces a full redraw and counts its bytes, then
// shows `scrolled` (the same rows moved up by one, with one new row) and
// counts those. The output goes to a temporary file; false with `error` set
// when ncurses cannot start (a terminal type that is not installed).
bool Measure(const std::string& term, const std::vector<std::vector<Cell>>& rows,
             const std::vector<std::vector<Cell>>& scrolled, Bytes& bytes, std::string& error);

}  // namespace ncurses_compare
