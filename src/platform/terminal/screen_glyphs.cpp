/*
 * Accepts a redefined glyph only if its code point range and locale width give one cell, else
 * falls back to code page 437.
 */
#include "platform/terminal/screen_glyphs.h"

#include <locale.h>
#include <wchar.h>

#include "platform/cp437.h"

namespace vx {

bool IsSingleCell(char32_t codepoint) {
  if (codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0) || codepoint > 0x10FFFF) return false;
  if (codepoint < 0x7F) return true;
  // The widths of the C.UTF-8 locale, whatever the program's locale is.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  // Without that locale only the range checks above decide.
  if (utf8 == locale_t{}) return true;
  // wcwidth reads the calling thread's locale, so it is swapped in and then restored.
  const locale_t previous = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(codepoint));
  uselocale(previous);
  return width == 1;
}

char32_t DisplayGlyph(uint8_t character, char32_t glyph) {
  return glyph != 0 && IsSingleCell(glyph) ? glyph : Cp437ToUnicode(character);
}

}  // namespace vx
