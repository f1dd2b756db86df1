#include <cstdio>
#include <string>

#include "batch/batch_commands.h"
#include "batch/batch_files.h"
#include "platform/cp437.h"
#include "platform/vga_palette.h"

namespace vx::batch {

namespace {

void AppendColour(std::string& text, int layer, Rgb colour) {
  text += std::to_string(layer);
  text += ";2;";
  text += std::to_string(colour.red);
  text += ';';
  text += std::to_string(colour.green);
  text += ';';
  text += std::to_string(colour.blue);
}

// The cell's colours as the VGA shows them: attribute bit 7 a bright
// background with iCE colours, else blinking, seen in its visible phase.
struct CellColours {
  uint8_t foreground;
  uint8_t background;
  friend bool operator==(CellColours, CellColours) = default;
};

CellColours ColoursOf(Cell cell, bool ice) {
  return {static_cast<uint8_t>(cell.attribute & 0x0F), static_cast<uint8_t>(cell.attribute >> 4 & (ice ? 0x0F : 0x07))};
}

}  // namespace

std::string ShowText(const formats::LoadedPicture& picture, int columns) {
  const int width = picture.cells.Width();
  std::string text;
  for (int line = 0; line < picture.UsedLines(); ++line) {
    const Cell* cells = picture.cells.Line(line);
    bool coloured = false;
    CellColours current{};
    for (int column = 0; column < columns; ++column) {
      const Cell cell = column < width ? cells[column] : kBlankCell;
      const CellColours colours = ColoursOf(cell, picture.iceColours);
      if (!coloured || colours != current) {
        text += "\033[";
        AppendColour(text, 38, kVgaColours[colours.foreground]);
        text += ';';
        AppendColour(text, 48, kVgaColours[colours.background]);
        text += 'm';
        current = colours;
        coloured = true;
      }
      // Character 0 is blank on the VGA, as the space and 255 are.
      text += Cp437ToUtf8(std::string(1, static_cast<char>(cell.character == 0 ? ' ' : cell.character)));
    }
    text += "\033[0m\n";
  }
  return text;
}

int Show(const CommandOptions& options) {
  const std::string& name = options.files.front();
  PictureFile file = ReadPictureFile(name, options.width);
  if (!file.picture) {
    std::fprintf(stderr, "vellumax: %s: %s\n", PrintableName(name).c_str(), file.failure.c_str());
    return 1;
  }
  const int columns = options.columns > 0 ? options.columns : file.picture->cells.Width();
  const std::string text = ShowText(*file.picture, columns);
  // A closed or full output is a failure, not a success.
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  return written ? 0 : 1;
}

}  // namespace vx::batch
