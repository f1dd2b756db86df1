#pragma once

#include <string>

#include "platform/terminal/vga_colours.h"
#include "platform/text_screen.h"

namespace vx {

// The first `rows` rows of `screen` as console text lines, for the scrollback:
// the glyphs in UTF-8, an SGR sequence wherever the colours change, the
// rendition reset and "\n" at the end of each line. Blinking cells (bit 7 in
// blink mode) get the terminal's blink attribute. Blank cells on black at the
// end of a line are left out so that lines do not carry trailing spaces.
std::string ScreenRowsAsText(const TextScreen& screen, int rows, ColourMode mode);

}  // namespace vx
