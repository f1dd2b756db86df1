#include "platform/terminal/key_mapping.h"

#include <cstring>
#include <optional>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace vx {

namespace {

// Stands in the table for F12, which delivers no code but flips the Scroll Lock
// state (no terminal reports the real Scroll Lock key). No BIOS key is 0xFFFF.
constexpr uint16_t kScrollLockToggle = 0xFFFF;

// One row per named or function key: the BIOS codes it gives alone and with
// Shift, Ctrl or Alt (0: nothing). Grey cursor-pad keys give their 0xE0 codes;
// the terminal sends keypad and grey keys alike. Home and End may arrive as
// Find and Select (\e[1~ and \e[4~ under TERM=xterm*). F11 stands in for
// Ctrl+PrtSc, which no terminal delivers.
struct NamedKey {
  TermKeyType type;
  int code;  // TermKeySym, or the function key number
  uint16_t plain, shift, ctrl, alt;
};

constexpr NamedKey Sym(TermKeySym sym, uint16_t plain, uint16_t shift, uint16_t ctrl, uint16_t alt) {
  return {TERMKEY_TYPE_KEYSYM, sym, plain, shift, ctrl, alt};
}
constexpr NamedKey Function(int number, uint16_t plain, uint16_t shift, uint16_t ctrl, uint16_t alt) {
  return {TERMKEY_TYPE_FUNCTION, number, plain, shift, ctrl, alt};
}

constexpr NamedKey kNamedKeys[] = {
    Sym(TERMKEY_SYM_UP, 0x48E0, 0x48E0, 0x8D00, 0x9800),
    Sym(TERMKEY_SYM_DOWN, 0x50E0, 0x50E0, 0x9100, 0xA000),
    Sym(TERMKEY_SYM_LEFT, 0x4BE0, 0x4BE0, 0x7300, 0x9B00),
    Sym(TERMKEY_SYM_RIGHT, 0x4DE0, 0x4DE0, 0x7400, 0x9D00),
    Sym(TERMKEY_SYM_HOME, 0x47E0, 0x47E0, 0x7700, 0x9700),
    Sym(TERMKEY_SYM_FIND, 0x47E0, 0x47E0, 0x7700, 0x9700),
    Sym(TERMKEY_SYM_END, 0x4FE0, 0x4FE0, 0x7500, 0x9F00),
    Sym(TERMKEY_SYM_SELECT, 0x4FE0, 0x4FE0, 0x7500, 0x9F00),
    Sym(TERMKEY_SYM_PAGEUP, 0x49E0, 0x49E0, 0x8400, 0x9900),
    Sym(TERMKEY_SYM_PAGEDOWN, 0x51E0, 0x51E0, 0x7600, 0xA100),
    Sym(TERMKEY_SYM_INSERT, 0x52E0, 0x52E0, 0x9200, 0xA200),
    Sym(TERMKEY_SYM_DELETE, 0x53E0, 0x53E0, 0x9300, 0xA300),
    Sym(TERMKEY_SYM_TAB, 0x0F09, 0x0F00, 0x9400, 0xA500),
    Sym(TERMKEY_SYM_ENTER, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00),
    Sym(TERMKEY_SYM_KPENTER, 0xE00D, 0xE00D, 0xE00A, 0xA600),
    Sym(TERMKEY_SYM_BACKSPACE, 0x0E08, 0x0E08, 0x0E7F, 0x0E00),
    Sym(TERMKEY_SYM_DEL, 0x0E08, 0x0E08, 0x0E7F, 0x0E00),
    Sym(TERMKEY_SYM_ESCAPE, 0x011B, 0x011B, 0, 0x0100),
    Sym(TERMKEY_SYM_KP0, 0x5230, 0x5230, 0, 0),
    Sym(TERMKEY_SYM_KP1, 0x4F31, 0x4F31, 0, 0),
    Sym(TERMKEY_SYM_KP2, 0x5032, 0x5032, 0, 0),
    Sym(TERMKEY_SYM_KP3, 0x5133, 0x5133, 0, 0),
    Sym(TERMKEY_SYM_KP4, 0x4B34, 0x4B34, 0, 0),
    Sym(TERMKEY_SYM_KP5, 0x4C35, 0x4C35, 0, 0),
    Sym(TERMKEY_SYM_KP6, 0x4D36, 0x4D36, 0, 0),
    Sym(TERMKEY_SYM_KP7, 0x4737, 0x4737, 0, 0),
    Sym(TERMKEY_SYM_KP8, 0x4838, 0x4838, 0, 0),
    Sym(TERMKEY_SYM_KP9, 0x4939, 0x4939, 0, 0),
    Sym(TERMKEY_SYM_KPPERIOD, 0x532E, 0x532E, 0, 0),
    Sym(TERMKEY_SYM_KPPLUS, 0x4E2B, 0x4E2B, 0, 0),
    Sym(TERMKEY_SYM_KPMINUS, 0x4A2D, 0x4A2D, 0, 0),
    Sym(TERMKEY_SYM_KPMULT, 0x372A, 0x372A, 0, 0),
    Sym(TERMKEY_SYM_KPDIV, 0xE02F, 0xE02F, 0, 0),
    Sym(TERMKEY_SYM_KPCOMMA, 0x332C, 0x332C, 0, 0),
    Sym(TERMKEY_SYM_KPEQUALS, 0x0D3D, 0x0D3D, 0, 0),
    Function(1, 0x3B00, 0x5400, 0x5E00, 0x6800),
    Function(2, 0x3C00, 0x5500, 0x5F00, 0x6900),
    Function(3, 0x3D00, 0x5600, 0x6000, 0x6A00),
    Function(4, 0x3E00, 0x5700, 0x6100, 0x6B00),
    Function(5, 0x3F00, 0x5800, 0x6200, 0x6C00),
    Function(6, 0x4000, 0x5900, 0x6300, 0x6D00),
    Function(7, 0x4100, 0x5A00, 0x6400, 0x6E00),
    Function(8, 0x4200, 0x5B00, 0x6500, 0x6F00),
    Function(9, 0x4300, 0x5C00, 0x6600, 0x7000),
    Function(10, 0x4400, 0x5D00, 0x6700, 0x7100),
    Function(11, 0x7200, 0x8700, 0x8900, 0x8B00),
    Function(12, kScrollLockToggle, 0x8800, 0x8A00, 0x8C00),
};

KeyMapping Code(uint16_t code) {
  if (code == 0) return {};
  if (code == kScrollLockToggle) return {KeyMapping::Kind::ScrollLockToggle, 0};
  return {KeyMapping::Kind::Code, code};
}

KeyMapping MapNamedKey(const TermKeyKey& key) {
  // The symbol or the function key number, read as a plain int: libtermkey
  // 0.22 can leave the symbol of a forced key unset, and an enum must not be
  // read with a value outside its range.
  int code = 0;
  std::memcpy(&code, &key.code, sizeof code);
  for (const NamedKey& row : kNamedKeys) {
    if (row.type != key.type || row.code != code) continue;
    switch (key.modifiers) {
      case 0: return Code(row.plain);
      case TERMKEY_KEYMOD_SHIFT: return Code(row.shift);
      case TERMKEY_KEYMOD_CTRL: return Code(row.ctrl);
      case TERMKEY_KEYMOD_ALT: return Code(row.alt);
      default: return {};
    }
  }
  return {};
}

uint8_t ScanOf(char32_t ascii) { return static_cast<uint8_t>(keys::CharacterKey(static_cast<uint8_t>(ascii)) >> 8); }

// Alt with a character gives the key's scan code and character 0. The top row
// (1 to 0, -, =) has codes of its own, 0x7800-0x8300, whether shifted or not.
KeyMapping AltCharacter(char32_t character) {
  if (character < 0x20 || character > 0x7E) return {};
  const uint8_t scan = ScanOf(character);
  if (scan == 0) return {};
  if (scan >= 0x02 && scan <= 0x0D) return Code(static_cast<uint16_t>((0x78 + scan - 0x02) << 8));
  return Code(static_cast<uint16_t>(scan << 8));
}

// libtermkey reports a control byte as Ctrl with the character it is made from,
// letters in lower case (^D is Ctrl+'d', ^\ is Ctrl+'\'). The key gives that
// character's scan code with the control character, as a PC keyboard does.
KeyMapping CtrlCharacter(char32_t character) {
  if (character >= 'a' && character <= 'z') return Code(keys::Ctrl(static_cast<char>(character)));
  if (character >= 'A' && character <= '_') {
    return Code(static_cast<uint16_t>(ScanOf(character) << 8 | (character & 0x1F)));
  }
  return {};
}

KeyMapping PlainCharacter(char32_t character) {
  if (character >= 0x20 && character <= 0x7E) return Code(keys::CharacterKey(static_cast<uint8_t>(character)));
  if (character < 0x80) return {};
  const std::optional<uint8_t> cp437 = UnicodeToCp437(character);
  if (!cp437) return {};
  if (*cp437 < 0x20) return Code(keys::TypedGlyph(*cp437));
  return Code(*cp437);
}

KeyMapping MapCharacter(const TermKeyKey& key) {
  if (key.code.codepoint < 0 || key.code.codepoint > 0x10FFFF) return {};
  const auto character = static_cast<char32_t>(key.code.codepoint);
  switch (key.modifiers) {
    case 0:
    case TERMKEY_KEYMOD_SHIFT: return PlainCharacter(character);
    case TERMKEY_KEYMOD_CTRL: return CtrlCharacter(character);
    case TERMKEY_KEYMOD_ALT:
    case TERMKEY_KEYMOD_ALT | TERMKEY_KEYMOD_SHIFT: return AltCharacter(character);
    default: return {};
  }
}

}  // namespace

KeyMapping MapKey(const TermKeyKey& key) {
  switch (key.type) {
    case TERMKEY_TYPE_UNICODE: return MapCharacter(key);
    case TERMKEY_TYPE_KEYSYM:
    case TERMKEY_TYPE_FUNCTION: return MapNamedKey(key);
    default: return {};
  }
}

}  // namespace vx
