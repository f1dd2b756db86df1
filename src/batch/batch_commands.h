#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/batch_files.h"
#include "formats/picture.h"
#include "render/text_render.h"

// The three commands, once their options are read.
namespace vx::batch {

// How show writes colours: 24-bit SGR codes (the VGA's exact colours), the
// nearest of the 256-colour palette's fixed colours, the 16 ANSI colours (the
// terminal's own shades of them), or none at all (the characters alone).
enum class ShowColours { TrueColour, Palette256, Ansi16, None };

// The colours a terminal takes, from its environment (any may be null):
// none when NO_COLOR is set and not empty, or TERM is "dumb", unset or empty;
// else 24-bit when COLORTERM is truecolor or 24bit or TERM names "direct";
// else 256 when TERM names 256color; else 16. Whether the output is the
// terminal itself (or a pipe on its way there) does not matter.
ShowColours ShowColoursFor(const char* colorTerm, const char* term, const char* noColor);

struct CommandOptions {
  std::vector<std::string> files;
  int width = 0;         // -w: 80 or 160; 0 lets the file's SAUCE record decide
  std::string folder;    // -o: where the new files go; empty: the current folder
  bool replace = false;  // --force: an existing output file is replaced
  // --files-from: a file ("-": standard input) naming more files, one a line,
  // or NUL-separated with -0
  std::string fileList;
  NameSeparator listSeparator = NameSeparator::LineEnd;
  // convert
  const formats::FileFormat* format = &formats::kAnsiFormat;
  std::string extension = "ans";
  // --row-ends explicit: ANSI rows end with CR LF, full rows too
  bool explicitRowEnds = false;
  // --colours 24bit: UTF-8 ANSI in 24-bit colour codes
  bool trueColour = false;
  // --sauce: a record also for a format that takes one only when asked
  bool sauce = false;
  // render
  // --font: the cell's width in pixels; none: 9, or 8 for a picture with a
  // font of its own
  std::optional<GlyphWidth> font;
  bool ice = false;
  bool thumbnail = false;
  // show: the columns of each line; 0 = the page's width
  int columns = 0;
  // show: --colours; empty: as the terminal's environment says
  std::optional<ShowColours> colours;
};

int Convert(const CommandOptions& options);
int Render(const CommandOptions& options);
int Show(const CommandOptions& options);

// The used lines of the picture as UTF-8 text: each line `columns` cells wide
// (cut, or padded with blank cells), each cell's colours (the picture's own
// palette's when it has one) as SGR sequences of `colours` where they change, the characters as the Unicode characters of
// their code page 437 glyphs (control characters too: none is written raw),
// every line ending in a reset (none without colours).
std::string ShowText(const formats::LoadedPicture& picture, int columns, ShowColours colours);

}  // namespace vx::batch
