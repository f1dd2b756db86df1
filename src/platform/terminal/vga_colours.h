#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/vga_palette.h"

namespace vx {

// How colours are sent: 24-bit SGR (38;2;r;g;b), an index of the 256-colour
// palette (38;5;n), or the 16 ANSI colours (30-37, 90-97).
enum class ColourMode { TrueColour, Palette256, Ansi16 };

// Picks the mode from $COLORTERM and $TERM (either may be null).
ColourMode ColourModeFromEnvironment(const char* colorTerm, const char* term);

// The colour of index 16-255 of the xterm palette: a 6x6x6 cube, then 24 greys.
// Indexes 0-15 are left out on purpose: those are the theme's colours.
Rgb XtermPaletteColour(int index);

// The index 16-255 nearest to `colour` (by squared distance).
int NearestXtermIndex(Rgb colour);

// The ANSI colour number (0-7, red first: 1 red, 4 blue) and brightness of a VGA
// colour 0-15, whose bit order is the reverse (1 blue, 4 red).
inline constexpr int AnsiColourNumber(int vgaColour) {
  return (vgaColour & 2) | (vgaColour >> 2 & 1) | (vgaColour & 1) << 2;
}

// The SGR parameters ("38;2;170;0;0", "48;5;19", "91", ...) that select VGA
// colour 0-15 as foreground or background in one mode. Built once per mode
// and set of colours: the 24-bit and 256-colour codes show `colours` (the
// nearest of the 256 for the latter); the 16 ANSI colours are the terminal's
// own whatever the colours.
class SgrColourCodes {
 public:
  explicit SgrColourCodes(ColourMode mode, const std::array<Rgb, 16>& colours = kVgaColours);
  std::string_view Foreground(int vgaColour) const { return Text(foreground_[vgaColour]); }
  std::string_view Background(int vgaColour) const { return Text(background_[vgaColour]); }

 private:
  struct Code {
    std::array<char, 20> text{};
    uint8_t length = 0;
  };
  static std::string_view Text(const Code& code) { return {code.text.data(), code.length}; }

  std::array<Code, 16> foreground_;
  std::array<Code, 16> background_;
};

}  // namespace vx
