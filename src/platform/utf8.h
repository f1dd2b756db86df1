#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8, the encoding of the terminal and of file names.
namespace vx {

// The number of bytes of the UTF-8 form of `codepoint` (at most U+10FFFF).
inline int Utf8Size(char32_t codepoint) {
  return codepoint < 0x80 ? 1 : codepoint < 0x800 ? 2 : codepoint < 0x10000 ? 3 : 4;
}

// Appends the UTF-8 form of `codepoint` (at most U+10FFFF; surrogates are not
// checked, the callers only pass glyphs).
inline void AppendUtf8(std::string& out, char32_t codepoint) {
  if (codepoint < 0x80) {
    out.push_back(static_cast<char>(codepoint));
  } else if (codepoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | codepoint >> 6));
    out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
  } else if (codepoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | codepoint >> 12));
    out.push_back(static_cast<char>(0x80 | (codepoint >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codepoint >> 18 & 0x07)));
    out.push_back(static_cast<char>(0x80 | (codepoint >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codepoint >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
  }
}

// One character of UTF-8 text: its code point and its length in bytes. A byte
// that does not begin a well-formed sequence (a stray continuation byte, an
// overlong form, a surrogate, a code point past U+10FFFF, a cut sequence)
// stands alone, with no code point.
struct Utf8Character {
  std::optional<char32_t> codepoint;
  size_t length = 1;
};
// The character that begins at `at` (< text.size()).
Utf8Character Utf8CharacterAt(std::string_view text, size_t at);
// The number of characters of the text, counted as Utf8CharacterAt steps.
size_t Utf8Length(std::string_view text);

// A name or any text from a file or a folder as given, safe to print on a
// terminal: control bytes (C0 and DEL), bytes that are not UTF-8 and the C1
// controls become \xNN (a backslash becomes \\), so that nothing printed can
// move the cursor or change the terminal's state.
std::string PrintableName(std::string_view name);

}  // namespace vx
