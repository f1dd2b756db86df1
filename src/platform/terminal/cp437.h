#pragma once

#include <cstdint>
#include <optional>

namespace vx {

// The Unicode character that shows code page 437 character `character` on a
// terminal. The control range 0x01-0x1F and 0x7F show their IBM graphics (smileys,
// arrows, the house); 0x00 and 0xFF are blank on the PC and show as a space.
char32_t Cp437ToUnicode(uint8_t character);

// Whether a terminal shows `codepoint` in exactly one cell: not a control
// character, not a wide (East Asian, emoji) or combining one.
bool IsSingleCell(char32_t codepoint);

// What a cell with `character` shows when the screen redefines the character as
// `glyph` (0 for not redefined). A redefinition that does not fill exactly one
// cell shows the standard glyph instead: a control byte would act on the
// terminal, and a wide glyph would push the rest of the row out of place.
char32_t DisplayGlyph(uint8_t character, char32_t glyph);

// The code page 437 character for a typed Unicode character, if it has one.
// Printable ASCII maps to itself; U+00A0 maps to 0xFF.
std::optional<uint8_t> UnicodeToCp437(char32_t codepoint);

}  // namespace vx
