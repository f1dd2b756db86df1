#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vx {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The 16 text colours of a VGA in attribute order (bit 0 blue, bit 1 green,
// bit 2 red, bit 3 bright); colour 6 is brown, not dark yellow.
inline constexpr std::array<Rgb, 16> kVgaColours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The index of the colour of `colours` nearest `colour`, by squared distance
// in RGB; a tie keeps the lower index. 0 for no colours.
constexpr int NearestColourIndex(Rgb colour, std::span<const Rgb> colours) {
  int best = 0;
  int bestDistance = 0;
  for (size_t i = 0; i < colours.size(); ++i) {
    const int red = colour.red - colours[i].red;
    const int green = colour.green - colours[i].green;
    const int blue = colour.blue - colours[i].blue;
    const int distance = red * red + green * green + blue * blue;
    if (i == 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace vx
