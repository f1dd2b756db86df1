#pragma once

#include <string>
#include <vector>

#include "formats/picture.h"
#include "formats/save_format.h"
#include "render/text_render.h"

// The three commands, once their options are read.
namespace vx::batch {

struct CommandOptions {
  std::vector<std::string> files;
  int width = 0;         // -w: 80 or 160; 0 lets the file's SAUCE record decide
  std::string folder;    // -o: where the new files go; empty: the current folder
  bool replace = false;  // --force: an existing output file is replaced
  // convert
  SaveFormat format = SaveFormat::Ansi;
  std::string extension = "ans";
  // render
  GlyphWidth font = GlyphWidth::Nine;
  bool ice = false;
  bool thumbnail = false;
  // show: the columns of each line; 0 = the page's width
  int columns = 0;
};

int Convert(const CommandOptions& options);
int Render(const CommandOptions& options);
int Show(const CommandOptions& options);

// The used lines of the picture as UTF-8 text in the VGA's exact colours:
// each line `columns` cells wide (cut, or padded with blank cells), each
// cell's colours as 24-bit SGR sequences where they change, the characters as
// the Unicode characters of their code page 437 glyphs (control characters
// too: none is written raw), every line ending in a reset.
std::string ShowText(const formats::LoadedPicture& picture, int columns);

}  // namespace vx::batch
