#pragma once

#include <cstdint>

// Unicode text drawn in code page 437: the character that shows a code point
// its glyphs lack.
namespace vx {

// What a code point without a code page 437 glyph becomes.
struct Cp437Fold {
  uint8_t character = '?';
  // Nothing is drawn: a combining accent, a joiner or a variation selector,
  // which have no cell of their own.
  bool dropped = false;
};

// The closest glyph for a code point code page 437 has none for (see
// UnicodeToCp437): an accented letter becomes its base letter or an accented
// form the code page has, a dash a hyphen, a curly quote a straight one, a
// heavy, rounded or dashed frame piece its light one, a block element of
// eighths the half or whole block nearest it; anything else '?'.
Cp437Fold FoldToCp437(char32_t codepoint);

}  // namespace vx
