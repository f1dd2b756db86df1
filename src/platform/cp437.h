#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// The Unicode character that shows code page 437 character `character` on a
// terminal. The control range 0x01-0x1F and 0x7F show their IBM graphics (smileys,
// arrows, the house); 0x00 and 0xFF are blank on the PC and show as a space.
char32_t Cp437ToUnicode(uint8_t character);

// The code page 437 character for a Unicode character, if it has one.
// Printable ASCII maps to itself; U+00A0 maps to 0xFF.
std::optional<uint8_t> UnicodeToCp437(char32_t codepoint);

// The mirror images of a character across a vertical axis (the floating
// block's V flip) and a horizontal one (its W flip): the left and right, or top
// and bottom, halves of frame pieces, arrows and half blocks trade; characters
// without one stay. Plain table look-ups, safe in a signal handler.
uint8_t MirrorHorizontally(uint8_t character);
uint8_t MirrorVertically(uint8_t character);

// File names are kept in UTF-8, as the system and other programs show them;
// the screen shows code page 437. These convert between the two.

// The UTF-8 text of typed code page 437 characters: each becomes the Unicode
// character of its glyph (0xFF the no-break space it stands for); a character 0
// becomes U+0000.
std::string Cp437ToUtf8(std::string_view characters);

// The code page 437 character that shows a Unicode character on the screen, or
// `mark` when it has none: control characters, characters outside the table
// and bytes that are not UTF-8 show as the mark.
uint8_t ScreenCharacter(std::optional<char32_t> codepoint, uint8_t mark);
// UTF-8 text as the screen shows it, one cell a character.
std::string Utf8ToCp437(std::string_view text, uint8_t mark = '?');

}  // namespace vx
