#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace vx {

// What the editor screen switches on, in this order: the alternate screen
// (1049, which also saves the cursor), a push of the window title, keypad
// application mode (?1h cursor keys, ESC = keypad; keypad Enter is then \eOM),
// xterm's metaSendsEscape saved and set (?1036: Alt+letter as ESC letter rather
// than a high-bit character), mouse reports for every motion in SGR form
// (1000 buttons, 1003 any motion, 1006 SGR coordinates, 1016 the same in
// pixels where the terminal has it, asked after with DECRQM: the answer tells
// the key decoder which reports come), and focus reports (1004: a window that
// loses the focus lets go of the buttons).
inline constexpr std::string_view kEnterEditorScreen =
    "\x1b[?1049h\x1b[22;0t\x1b[?1h\x1b=\x1b[?1036s\x1b[?1036h\x1b[?1000h\x1b[?1003h\x1b[?1006h\x1b[?1016h"
    "\x1b[?1016$p\x1b[?1004h";
// Back to mouse reports in cells, for a terminal that reports pixels but whose
// cell size the program cannot learn.
inline constexpr std::string_view kCellMouseReports = "\x1b[?1016l";

// Everything above switched off again in reverse, the rendition reset, the
// cursor shown with the terminal's default shape, the main screen and the old
// title back. Also what the signal handlers write.
inline constexpr std::string_view kLeaveEditorScreen =
    "\x1b[?1004l\x1b[?1016l\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[?1036r\x1b[?1l\x1b>\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l\x1b[23;0t";

// The window title: the Scroll Lock state is shown there, as no terminal has a
// Scroll Lock light the program could set.
std::string TitleBytes(bool scrollLock);

// Raw mode from the terminal's saved settings: bytes as typed (no line editing,
// no echo, no CR/NL translation), no signals from Ctrl+C, Ctrl+Z or Ctrl+\, no
// XON/XOFF flow control from Ctrl+S and Ctrl+Q (so all of them arrive as keys),
// and no output processing (the presenter sends CR and LF itself).
termios RawMode(const termios& saved);

// The terminal before the editor screen: the saved settings with no echo and
// keys delivered as typed (no line editing), all else as it was: output
// processing, and Ctrl+C still an interrupt.
termios QuietMode(const termios& saved);

// Translates "\n" into "\r\n" for a terminal whose output processing is off.
std::string WithCarriageReturns(std::string_view text);

}  // namespace vx
