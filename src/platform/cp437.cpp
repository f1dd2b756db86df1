#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/terminal/utf8.h"

namespace vx {

namespace {

using MirrorPair = std::pair<uint8_t, uint8_t>;

// Code page 437 characters and their images in a vertical mirror (the V flip):
// left and right halves of the frame pieces, arrows and half blocks trade.
constexpr std::array<MirrorPair, 15> kHorizontalMirrors = {{
    {0xA9, 0xAA}, {0xAE, 0xAF}, {0xB4, 0xC3}, {0xB5, 0xC6}, {0xB6, 0xC7},
    {0xB7, 0xD6}, {0xB8, 0xD5}, {0xB9, 0xCC}, {0xBB, 0xC9}, {0xBC, 0xC8},
    {0xBD, 0xD3}, {0xBE, 0xD4}, {0xBF, 0xDA}, {0xC0, 0xD9}, {0xDD, 0xDE},
}};

// Their images in a horizontal mirror (the W flip): top and bottom trade.
constexpr std::array<MirrorPair, 13> kVerticalMirrors = {{
    {0xB7, 0xBD}, {0xB8, 0xBE}, {0xBB, 0xBC}, {0xBF, 0xD9}, {0xC0, 0xDA},
    {0xC1, 0xC2}, {0xC8, 0xC9}, {0xCA, 0xCB}, {0xCF, 0xD1}, {0xD0, 0xD2},
    {0xD3, 0xD6}, {0xD4, 0xD5}, {0xDC, 0xDF},
}};

template <size_t N>
constexpr std::array<uint8_t, 256> MirrorTable(const std::array<MirrorPair, N>& pairs) {
  std::array<uint8_t, 256> table{};
  for (int code = 0; code < 256; ++code) table[code] = static_cast<uint8_t>(code);
  for (const auto& [one, other] : pairs) {
    table[one] = other;
    table[other] = one;
  }
  return table;
}

constexpr auto kHorizontalMirror = MirrorTable(kHorizontalMirrors);
constexpr auto kVerticalMirror = MirrorTable(kVerticalMirrors);

// The standard IBM PC mapping. Index 0x00 and 0xFF hold what the terminal is
// sent (a space); the reverse table below still knows U+00A0 as 0xFF.
constexpr std::array<char32_t, 256> kCp437 = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x0020,
};

using ReversePair = std::pair<char32_t, uint8_t>;

// Every glyph of characters 0x01-0xFE by code point, for a binary search. The
// blanks 0x00 and 0xFF are left out (a typed space is ASCII); U+00A0 stands in
// for 0xFF.
constexpr std::array<ReversePair, 255> BuildReverse() {
  std::array<ReversePair, 255> pairs{};
  for (int character = 1; character <= 0xFE; ++character) {
    pairs[character - 1] = {kCp437[character], static_cast<uint8_t>(character)};
  }
  pairs[254] = {0x00A0, 0xFF};
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

constexpr std::array<ReversePair, 255> kReverse = BuildReverse();

// The lowest code point each length of UTF-8 sequence may carry: a smaller one
// is an overlong form.
constexpr char32_t kLowestOfLength[5] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

char32_t Cp437ToUnicode(uint8_t character) { return kCp437[character]; }

std::optional<uint8_t> UnicodeToCp437(char32_t codepoint) {
  const auto found = std::lower_bound(kReverse.begin(), kReverse.end(), ReversePair{codepoint, 0});
  if (found == kReverse.end() || found->first != codepoint) return std::nullopt;
  return found->second;
}

std::string Cp437ToUtf8(std::string_view characters) {
  std::string text;
  text.reserve(characters.size());
  for (const char byte : characters) {
    const auto character = static_cast<uint8_t>(byte);
    // The table holds what the screen shows for 0 and 0xFF (a space); typed,
    // they are the NUL and the no-break space.
    const char32_t codepoint = character == 0 ? 0 : character == 0xFF ? 0x00A0 : kCp437[character];
    AppendUtf8(text, codepoint);
  }
  return text;
}

Utf8Character Utf8CharacterAt(std::string_view text, size_t at) {
  const auto lead = static_cast<uint8_t>(text[at]);
  if (lead < 0x80) return {lead, 1};
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return {};
  char32_t codepoint = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {};
    codepoint = codepoint << 6 | (next & 0x3F);
  }
  if (codepoint < kLowestOfLength[length] || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
    return {};
  }
  return {codepoint, length};
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += Utf8CharacterAt(text, at).length) ++count;
  return count;
}

uint8_t ScreenCharacter(std::optional<char32_t> codepoint, uint8_t mark) {
  if (!codepoint) return mark;
  // The table knows the glyphs of 01h-1Fh and 7Fh, not the control characters
  // that share their numbers: those show as the mark.
  return UnicodeToCp437(*codepoint).value_or(mark);
}

std::string Utf8ToCp437(std::string_view text, uint8_t mark) {
  std::string shown;
  for (size_t at = 0; at < text.size();) {
    const Utf8Character character = Utf8CharacterAt(text, at);
    shown.push_back(static_cast<char>(ScreenCharacter(character.codepoint, mark)));
    at += character.length;
  }
  return shown;
}

uint8_t MirrorHorizontally(uint8_t character) { return kHorizontalMirror[character]; }
uint8_t MirrorVertically(uint8_t character) { return kVerticalMirror[character]; }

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
    const bool control = codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0);
    if (control) {
      for (const char byte : bytes) escape(static_cast<uint8_t>(byte));
    } else if (codepoint == '\\') {
      printable += "\\\\";
    } else {
      printable += bytes;
    }
  }
  return printable;
}

}  // namespace vx
