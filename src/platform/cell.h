#pragma once

#include <cstdint>
#include <ostream>

namespace vx {

// One text-mode cell: the character (a code page 437 glyph) then its attribute.
// Read as a little-endian word the character is the low byte, which is also the
// layout of the text screen and of binary picture files.
struct Cell {
  uint8_t character = 0;
  uint8_t attribute = 7;

  constexpr uint16_t Word() const { return static_cast<uint16_t>(character | attribute << 8); }
  static constexpr Cell FromWord(uint16_t word) {
    return Cell{static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
  }
  friend constexpr bool operator==(Cell, Cell) = default;
};
static_assert(sizeof(Cell) == 2);

// Character 0 in grey on black: what every cleared or vacated cell holds.
inline constexpr Cell kBlankCell{0, 0x07};

// The characters that draw nothing, so that only their background shows:
// character 0, the space and 255.
constexpr bool IsBlankGlyph(uint8_t character) { return character == 0 || character == ' ' || character == 0xFF; }

inline std::ostream& operator<<(std::ostream& out, Cell cell) {
  const char* digits = "0123456789ABCDEF";
  return out << "{" << digits[cell.character >> 4] << digits[cell.character & 15] << ","
             << digits[cell.attribute >> 4] << digits[cell.attribute & 15] << "}";
}

}  // namespace vx
