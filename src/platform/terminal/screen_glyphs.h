#pragma once

#include <cstdint>

namespace vx {

// Whether a terminal shows `codepoint` in exactly one cell: not a control
// character, not a wide (East Asian, emoji) or combining one.
bool IsSingleCell(char32_t codepoint);

// What a cell with `character` shows when the screen redefines the character as
// `glyph` (0 for not redefined). A redefinition that does not fill exactly one
// cell shows the standard glyph instead: a control byte would act on the
// terminal, and a wide glyph would push the rest of the row out of place.
char32_t DisplayGlyph(uint8_t character, char32_t glyph);

}  // namespace vx
