/*
 * Decides from two environment strings how finely a terminal can show colour, then turns sixteen
 * RGB colours into ready-made SGR parameter text. The constructor does all the formatting, so
 * later lookups only return views into the stored arrays. In the 256-colour mode it searches the
 * computed xterm palette for each colour, and that search never returns an index below 16.
 */
#include "platform/terminal/vga_colours.h"

#include <cstdio>
#include <string>

namespace vx {

namespace {

constexpr uint8_t kCubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

int SquaredDistance(Rgb a, Rgb b) {
  const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

bool Contains(const char* text, std::string_view part) {
  return text != nullptr && std::string_view(text).find(part) != std::string_view::npos;
}

}  // namespace

// COLORTERM must match exactly and wins over TERM, which is searched for a substring:
// "xterm-256color" gives Palette256. Null or unrecognised values end at the 16 colours.
ColourMode ColourModeFromEnvironment(const char* colorTerm, const char* term) {
  if (colorTerm != nullptr) {
    const std::string_view value(colorTerm);
    if (value == "truecolor" || value == "24bit") return ColourMode::TrueColour;
  }
  if (Contains(term, "direct")) return ColourMode::TrueColour;
  if (Contains(term, "256color")) return ColourMode::Palette256;
  return ColourMode::Ansi16;
}

// Needs an index of 16-255, as the subscripts are unchecked. Index 19 is cube cell 3, so {0, 0,
// 0xAF}.
Rgb XtermPaletteColour(int index) {
  if (index >= 232) {
    const auto grey = static_cast<uint8_t>(8 + (index - 232) * 10);
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

int NearestXtermIndex(Rgb colour) {
  int best = 16;
  for (int index = 17; index < 256; ++index) {
    if (SquaredDistance(XtermPaletteColour(index), colour) < SquaredDistance(XtermPaletteColour(best), colour)) {
      best = index;
    }
  }
  return best;
}

SgrColourCodes::SgrColourCodes(ColourMode mode, const std::array<Rgb, 16>& colours) {
  for (int colour = 0; colour < 16; ++colour) {
    const Rgb rgb = colours[colour];
    for (const bool isForeground : {true, false}) {
      Code& code = isForeground ? foreground_[colour] : background_[colour];
      int length = 0;
      switch (mode) {
        case ColourMode::TrueColour:
          // The longest text, "48;2;255;255;255", is 16 characters and fits the 20-byte buffer
          // with its terminator.
          length = std::snprintf(code.text.data(), code.text.size(), "%d;2;%d;%d;%d", isForeground ? 38 : 48,
                                 rgb.red, rgb.green, rgb.blue);
          break;
        case ColourMode::Palette256:
          length = std::snprintf(code.text.data(), code.text.size(), "%d;5;%d", isForeground ? 38 : 48,
                                 NearestXtermIndex(rgb));
          break;
        case ColourMode::Ansi16: {
          // Bright colours use 90-97 / 100-107 rather than bold, which some
          // terminals draw as a heavier font instead of a brighter colour.
          const int base = (isForeground ? 30 : 40) + (colour >= 8 ? 60 : 0);
          // AnsiColourNumber drops the bright bit, so the base carries it: foreground 12 gives 90
          // + 1 = 91.
          length = std::snprintf(code.text.data(), code.text.size(), "%d", base + AnsiColourNumber(colour));
          break;
        }
      }
      code.length = static_cast<uint8_t>(length);
    }
  }
}

}  // namespace vx
