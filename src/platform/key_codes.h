#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// BIOS key codes, scan code x 256 + character code, as the enhanced keyboard read
// delivers them. Grey cursor-pad keys carry 0xE0 as their character code.
namespace vx::keys {

inline constexpr uint16_t Code(uint8_t scan, uint8_t character) {
  return static_cast<uint16_t>(scan << 8 | character);
}

inline constexpr uint16_t kUp = 0x48E0, kDown = 0x50E0, kLeft = 0x4BE0, kRight = 0x4DE0;
inline constexpr uint16_t kPadUp = 0x4800, kPadDown = 0x5000, kPadLeft = 0x4B00, kPadRight = 0x4D00;
inline constexpr uint16_t kPageUp = 0x49E0, kPageDown = 0x51E0, kHome = 0x47E0, kEnd = 0x4FE0;
inline constexpr uint16_t kPadPageUp = 0x4900, kPadPageDown = 0x5100, kPadHome = 0x4700, kPadEnd = 0x4F00;
inline constexpr uint16_t kInsert = 0x52E0, kDelete = 0x53E0, kPadInsert = 0x5200, kPadDelete = 0x5300;
inline constexpr uint16_t kCtrlHome = 0x7700, kCtrlEnd = 0x7500;
inline constexpr uint16_t kCtrlPageUp = 0x8400, kCtrlPageDown = 0x7600;
inline constexpr uint16_t kCtrlUp = 0x8D00, kCtrlDown = 0x9100, kCtrlLeft = 0x7300, kCtrlRight = 0x7400;
// Ctrl with the grey cursor-pad keys of an enhanced keyboard; terminals send
// the keypad's codes above, so these come only from scripted input.
inline constexpr uint16_t kGreyCtrlUp = 0x8DE0, kGreyCtrlDown = 0x91E0;
inline constexpr uint16_t kGreyCtrlLeft = 0x73E0, kGreyCtrlRight = 0x74E0;
inline constexpr uint16_t kAltUp = 0x9800, kAltDown = 0xA000, kAltLeft = 0x9B00, kAltRight = 0x9D00;
inline constexpr uint16_t kTab = 0x0F09, kShiftTab = 0x0F00;
inline constexpr uint16_t kEnter = 0x1C0D, kPadEnter = 0xE00D;
inline constexpr uint16_t kBackspace = 0x0E08, kEscape = 0x011B, kSpace = 0x3920;
// The character codes of Enter, ESC and Backspace, for the prompts that look
// at the character only.
inline constexpr uint8_t CharacterCode(uint16_t code) { return static_cast<uint8_t>(code & 0xFF); }
inline constexpr uint8_t ScanCode(uint16_t code) { return static_cast<uint8_t>(code >> 8); }
inline constexpr uint8_t kEnterCharacter = CharacterCode(kEnter), kEscapeCharacter = CharacterCode(kEscape);
inline constexpr uint8_t kBackspaceCharacter = CharacterCode(kBackspace);
// A key without a character: character code 0, or 0xE0 with a scan code (the
// grey cursor-pad keys).
inline constexpr bool IsExtendedKey(uint16_t code) {
  const auto character = static_cast<uint8_t>(code & 0xFF);
  return character == 0 || (character == 0xE0 && (code >> 8) != 0);
}

// A glyph of code page 437's control codes (01h-1Fh: the smileys, the bullet,
// the note) typed as the character it is. Its BIOS code with scan code 0 is a
// key that acts (Alt+keypad 4 is 0x0004) or one the editor ignores (0x0007),
// so it carries a scan code that no key has.
inline constexpr uint8_t kTypedGlyphScan = 0xFF;
inline constexpr uint16_t TypedGlyph(uint8_t character) { return Code(kTypedGlyphScan, character); }

inline constexpr uint16_t kCtrlPrintScreen = 0x7200;
inline constexpr uint16_t kAltPad4 = 0x0004, kAltPad6 = 0x0006;

// F1-F10 and their Shift, Ctrl and Alt forms run consecutively.
inline constexpr uint16_t kF1 = 0x3B00, kShiftF1 = 0x5400, kCtrlF1 = 0x5E00, kAltF1 = 0x6800;
inline constexpr uint16_t kF11 = 0x8500, kF12 = 0x8600;
inline constexpr uint16_t F(int n) { return static_cast<uint16_t>(kF1 + (n - 1) * 0x100); }
inline constexpr uint16_t ShiftF(int n) { return static_cast<uint16_t>(kShiftF1 + (n - 1) * 0x100); }
inline constexpr uint16_t CtrlF(int n) { return static_cast<uint16_t>(kCtrlF1 + (n - 1) * 0x100); }
inline constexpr uint16_t AltF(int n) { return static_cast<uint16_t>(kAltF1 + (n - 1) * 0x100); }

// Each row of a US keyboard: its unshifted and shifted characters and the scan
// code of its first key.
struct KeyRow {
  std::string_view plain;
  std::string_view shifted;
  uint8_t firstScan;
};

inline constexpr KeyRow kKeyRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

// The scan code of the key that types an ASCII character; 0 for none.
inline constexpr std::array<uint8_t, 128> kScanOf = [] {
  std::array<uint8_t, 128> scan{};
  for (const KeyRow& row : kKeyRows) {
    for (size_t i = 0; i < row.plain.size(); ++i) {
      scan[static_cast<uint8_t>(row.plain[i])] = static_cast<uint8_t>(row.firstScan + i);
      scan[static_cast<uint8_t>(row.shifted[i])] = static_cast<uint8_t>(row.firstScan + i);
    }
  }
  scan[' '] = 0x39;
  return scan;
}();

// Alt+letter: the letter's scan code, character 0.
inline constexpr uint16_t Alt(char letter) { return static_cast<uint16_t>(kScanOf[letter | 0x20] << 8); }
// Ctrl+letter: the letter's scan code with the control character.
inline constexpr uint16_t Ctrl(char letter) {
  const int lower = letter | 0x20;
  return static_cast<uint16_t>(kScanOf[lower] << 8 | (lower - 'a' + 1));
}

// The code the keyboard gives a printable ASCII character typed on a US layout
// (scan code and character); characters without a key get scan code 0.
inline constexpr uint16_t CharacterKey(uint8_t character) {
  return Code(character < 128 ? kScanOf[character] : 0, character);
}

}  // namespace vx::keys
