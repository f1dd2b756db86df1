#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/cell.h"

// How a file of ANSI text looks in a terminal of today, and what of the PC's
// screen it relies on to look as it was drawn.
namespace vx {

// How the file's characters reach the terminal: as code page 437 bytes that
// are shown as their glyphs (as a BBS or `iconv` sends a classic file), or as
// UTF-8 text.
enum class TextEncoding { Cp437, Utf8 };

// A terminal emulator's screen after it was sent the file: `columns` x `rows`
// cells, each as a code page 437 character in a VGA attribute (a glyph the code
// page lacks as '?', colours beyond the sixteen as the nearest). The terminal
// wraps at its own width, as a terminal of today does (a line end right after
// the last column does not make an empty line), and scrolls at its bottom.
struct TerminalLook {
  int columns = 0;
  int rows = 0;
  std::vector<Cell> cells;
  // The rows down to the last one the file wrote on.
  int usedRows = 0;
  Cell At(int column, int row) const { return cells[static_cast<size_t>(row) * columns + column]; }
};

// The file's bytes up to the end-of-file mark on an emulated terminal of that
// size (libvterm's).
TerminalLook LookInTerminal(std::string_view bytes, TextEncoding encoding, int columns, int rows);

// What a file relies on that a terminal of today may not give it.
struct Reliances {
  bool wrapAt80 = false;     // full rows wrap by themselves: a wider screen joins them
  bool blink = false;        // blinking text
  bool iceColours = false;   // bright backgrounds (blink's bit read as background)
  bool cursorMoves = false;  // cursor positioning, saved and restored positions
  bool Any() const { return wrapAt80 || blink || iceColours || cursorMoves; }
};

// Reads the file's control sequences, and compares how it looks on screens
// 80 and 200 columns wide. `iceColours`: the file's SAUCE record asks for
// bright backgrounds.
Reliances FindReliances(std::string_view bytes, TextEncoding encoding, bool iceColours);

// "80-column wrap, blink, cursor moves"; empty when it relies on none.
std::string DescribeReliances(const Reliances& reliances);

}  // namespace vx
