#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/editor.h"
#include "platform/key_codes.h"

namespace vx {

// The rules of one typed line: which character bytes it takes and how many.
struct LineInputRules {
  size_t maxLength = 79;
  uint8_t lowest = 0x21;
  uint8_t highest = 0xFF;
  uint8_t attribute = 0x0F;
};

// Reads a line typed at (column, row), both 0-based, echoing it there with the
// underline cursor: Backspace takes the last character back, Enter ends the
// line, Esc gives nothing. Keys of the cursor pad and other extended keys are
// ignored. `initial` is shown and can be edited like typed text.
std::optional<std::string> ReadLineInput(Editor& editor, int column, int row, const LineInputRules& rules,
                                         std::string initial = {});

// A key's character byte, 0 for the keys of the cursor pad (which carry E0h) and
// the other extended keys.
inline uint8_t CharacterOf(uint16_t key) { return keys::IsExtendedKey(key) ? 0 : static_cast<uint8_t>(key & 0xFF); }

}  // namespace vx
