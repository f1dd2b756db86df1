#pragma once

#include <string>

#include "formats/page_view.h"
#include "formats/picture_look.h"
#include "formats/region.h"

namespace vx {

// How ANSI text for today's terminals is written.
struct Utf8AnsiOptions {
  // Attribute bit 7 is a bright background, not blink.
  bool iceColours = false;
  // The colours as 24-bit SGR codes of the palette's own colours (38;2 and
  // 48;2), for terminals whose sixteen colours are not the VGA's; else the
  // sixteen colour codes, as the ANSI writer writes them.
  bool trueColour = false;
  PicturePalette palette;
};

// ANSI text in UTF-8: each character as the Unicode character of its code
// page 437 glyph (0 as a space, FFh as U+00A0, 01h-1Fh as their symbols),
// every row ended with CR LF in the default colours, trailing empty cells on
// black left out, and no end-of-file mark.
std::string WriteUtf8Ansi(const PageView& page, SaveRegion region, const Utf8AnsiOptions& options,
                          const RowHook& onRow = {});

}  // namespace vx
