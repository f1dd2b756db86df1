/*
 * Decodes UTF-8 one character at a time and builds counting and terminal escaping on that single
 * decoder. Malformed input is never an error: the decoder yields one byte without a code point,
 * and the callers step on from there.
 */
#include "platform/utf8.h"

namespace vx {

namespace {

// The lowest code point each length of UTF-8 sequence may carry: a smaller one
// is an overlong form.
constexpr char32_t kLowestOfLength[5] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

Utf8Character Utf8CharacterAt(std::string_view text, size_t at) {
  const auto lead = static_cast<uint8_t>(text[at]);
  if (lead < 0x80) return {lead, 1};
  // Continuation bytes 0x80-0xBF get length 0 and are rejected below, before the mask or table
  // uses it.
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return {};
  char32_t codepoint = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {};
    codepoint = codepoint << 6 | (next & 0x3F);
  }
  // The bytes C0 AF decode to 0x2F, below the two-byte minimum of 0x80, so they are refused.
  if (codepoint < kLowestOfLength[length] || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
    return {};
  }
  return {codepoint, length};
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  // The length is at least 1 even for a malformed byte, so the loop always ends.
  for (size_t at = 0; at < text.size(); at += Utf8CharacterAt(text, at).length) ++count;
  return count;
}

std::string PrintableName(std::string_view name) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string printable;
  const auto escape = [&](uint8_t byte) {
    printable += "\\x";
    printable += kDigits[byte >> 4];
    printable += kDigits[byte & 15];
  };
  for (size_t at = 0; at < name.size();) {
    const Utf8Character character = Utf8CharacterAt(name, at);
    const std::string_view bytes = name.substr(at, character.length);
    at += character.length;
    if (!character.codepoint) {
      escape(static_cast<uint8_t>(bytes[0]));
      continue;
    }
    const char32_t codepoint = *character.codepoint;
    // Testing the code point, not the bytes, catches U+0085 while leaving continuation bytes of
    // ordinary letters alone; it prints as \xc2\x85.
    const bool control = codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0);
    if (control) {
      for (const char byte : bytes) escape(static_cast<uint8_t>(byte));
    } else if (codepoint == '\\') {
      // Doubling keeps a literal backslash distinct from an escape made here.
      printable += "\\\\";
    } else {
      printable += bytes;
    }
  }
  return printable;
}

}  // namespace vx
