#pragma once

#include <cstdint>
#include <optional>

namespace vx {

// The Unicode character that shows code page 437 character `character` on a
// terminal. The control range 0x01-0x1F and 0x7F show their IBM graphics (smileys,
// arrows, the house); 0x00 and 0xFF are blank on the PC and show as a space.
char32_t Cp437ToUnicode(uint8_t character);

// The code page 437 character for a Unicode character, if it has one.
// Printable ASCII maps to itself; U+00A0 maps to 0xFF.
std::optional<uint8_t> UnicodeToCp437(char32_t codepoint);

}  // namespace vx
