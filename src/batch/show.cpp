#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_commands.h"
#include "batch/batch_files.h"
#include "platform/cp437.h"
#include "platform/terminal/vga_colours.h"
#include "platform/utf8.h"
#include "platform/vga_palette.h"

namespace vx::batch {

namespace {

// The entries of the xterm 256-colour palette nearest to the 16 VGA colours,
// from its 6 x 6 x 6 cube and its greys (16-255): entries 0-15 are the
// terminal's theme, whatever it has made of them.
constexpr std::array<int, 16> kNearestPaletteEntries = {16,  19,  34,  37,  124, 127, 130, 248,
                                                        240, 63,  83,  87,  203, 207, 227, 231};

// The ANSI colour number (0-7, red first) of a VGA colour, whose bit order is
// the reverse (bit 0 blue, bit 2 red).
constexpr int AnsiNumber(int vgaColour) { return (vgaColour & 2) | (vgaColour >> 2 & 1) | (vgaColour & 1) << 2; }

enum class Layer { Foreground, Background };

// What the sixteen colours are shown as: the VGA's or the picture's own, and
// the nearest of the 256-colour palette to each.
struct ShownColours {
  std::array<Rgb, 16> colours = kVgaColours;
  std::array<int, 16> entries = kNearestPaletteEntries;

  explicit ShownColours(const std::optional<PicturePalette>& palette) {
    if (!palette) return;
    colours = palette->colours;
    for (size_t colour = 0; colour < colours.size(); ++colour) entries[colour] = NearestXtermIndex(colours[colour]);
  }
};

// The SGR parameters of a colour 0-15 as foreground or background.
void AppendColour(std::string& text, ShowColours mode, const ShownColours& shown, Layer layer, int colour) {
  const bool foreground = layer == Layer::Foreground;
  switch (mode) {
    case ShowColours::TrueColour: {
      const Rgb rgb = shown.colours[static_cast<size_t>(colour)];
      text += foreground ? "38;2;" : "48;2;";
      text += std::to_string(rgb.red);
      text += ';';
      text += std::to_string(rgb.green);
      text += ';';
      text += std::to_string(rgb.blue);
      break;
    }
    case ShowColours::Palette256:
      text += foreground ? "38;5;" : "48;5;";
      text += std::to_string(shown.entries[static_cast<size_t>(colour)]);
      break;
    case ShowColours::Ansi16:
      // Bright colours as 90-97 and 100-107, not bold, which some terminals
      // draw as a heavier font rather than a brighter colour.
      text += std::to_string((foreground ? 30 : 40) + (colour >= 8 ? 60 : 0) + AnsiNumber(colour & 7));
      break;
    case ShowColours::None:
      break;
  }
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

bool Contains(const char* text, std::string_view part) {
  return text != nullptr && std::string_view(text).find(part) != std::string_view::npos;
}

}  // namespace

ShowColours ShowColoursFor(const char* colorTerm, const char* term, const char* noColor) {
  if (noColor != nullptr && *noColor != '\0') return ShowColours::None;
  if (term != nullptr && std::string_view(term) == "dumb") return ShowColours::None;
  if (colorTerm != nullptr && (std::string_view(colorTerm) == "truecolor" || std::string_view(colorTerm) == "24bit")) {
    return ShowColours::TrueColour;
  }
  if (term == nullptr || *term == '\0') return ShowColours::None;
  if (Contains(term, "direct")) return ShowColours::TrueColour;
  if (Contains(term, "256color")) return ShowColours::Palette256;
  return ShowColours::Ansi16;
}

std::string ShowText(const formats::LoadedPicture& picture, int columns, ShowColours colours) {
  const int width = picture.cells.Width();
  const bool coloured = colours != ShowColours::None;
  const ShownColours shown(picture.palette);
  std::string text;
  for (int line = 0; line < picture.UsedLines(); ++line) {
    const Cell* cells = picture.cells.Line(line);
    bool set = false;
    CellColours current{};
    for (int column = 0; column < columns; ++column) {
      const Cell cell = column < width ? cells[column] : kBlankCell;
      const CellColours cellColours = ColoursOf(cell, picture.iceColours);
      if (coloured && (!set || cellColours != current)) {
        text += "\033[";
        AppendColour(text, colours, shown, Layer::Foreground, cellColours.foreground);
        text += ';';
        AppendColour(text, colours, shown, Layer::Background, cellColours.background);
        text += 'm';
        current = cellColours;
        set = true;
      }
      // Character 0 is blank on the VGA, as the space and 255 are.
      text += Cp437ToUtf8(std::string(1, static_cast<char>(cell.character == 0 ? ' ' : cell.character)));
    }
    text += coloured ? "\033[0m\n" : "\n";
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
  const ShowColours colours =
      options.colours ? *options.colours
                      : ShowColoursFor(std::getenv("COLORTERM"), std::getenv("TERM"), std::getenv("NO_COLOR"));
  const std::string text = ShowText(*file.picture, columns, colours);
  // A closed or full output is a failure, not a success.
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  return written ? 0 : 1;
}

}  // namespace vx::batch
