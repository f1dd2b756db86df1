#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

// How the page viewer turns a cell into two pixels, one above the other: the
// rule the viewer draws with and the thumbnail copies. Pure data and
// arithmetic, so that both use this one copy.
namespace vx {

// How a character's cell becomes its upper and lower pixel.
enum class CellClass : uint8_t {
  LightShade,   // both the light blend
  MediumShade,  // both the medium blend
  DarkShade,    // both the dark blend
  LowerHalf,    // background above, foreground below
  Nothing,      // both black
  Solid,        // both foreground
  Space,        // both background
  Other,        // foreground above, background below
};

// The class of every character. The classes are tabled by rows tested in
// order, the first that names a character winning; here the rows are applied
// from the last to the first, so that an earlier row overrides a later one.
inline constexpr std::array<CellClass, 256> kCellClasses = [] {
  std::array<CellClass, 256> classes{};
  classes.fill(CellClass::Other);
  classes[0x20] = CellClass::Space;
  for (int c = 0xB3; c <= 0xDB; ++c) classes[c] = CellClass::Solid;
  for (int c : {0x00, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x1C, 0x1D, 0x1E, 0x1F, 0xFF}) {
    classes[c] = CellClass::Nothing;
  }
  for (int c : {0xA9, 0xAA, 0xB7, 0xB8, 0xBB, 0xBF, 0xC1, 0xC3, 0xC4, 0xC9, 0xCB, 0xCD, 0xCF, 0xD0, 0xD1, 0xD2, 0xD5,
                0xD6, 0xDA, 0xDC}) {
    classes[c] = CellClass::LowerHalf;
  }
  classes[0xB2] = CellClass::DarkShade;
  for (int c : {0xB1, 0xDD, 0xDE}) classes[c] = CellClass::MediumShade;
  classes[0xB0] = CellClass::LightShade;
  return classes;
}();

enum class Shade : uint8_t { Light, Medium, Dark };

// One level of the colour a shade character is seen as, from the levels of
// its foreground and background, with integer division: light f/4 + 3b/4,
// medium f/2 + b/2, dark 3f/4 + b/4. The viewer mixes the DAC's six-bit levels.
constexpr uint8_t BlendLevel(int foreground, int background, Shade shade) {
  switch (shade) {
    case Shade::Light: return static_cast<uint8_t>(foreground / 4 + 3 * background / 4);
    case Shade::Medium: return static_cast<uint8_t>(foreground / 2 + background / 2);
    case Shade::Dark: return static_cast<uint8_t>(3 * foreground / 4 + background / 4);
  }
  return 0;
}

}  // namespace vx
