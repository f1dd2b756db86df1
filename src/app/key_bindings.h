#pragma once

#include <cstdint>
#include <span>

#include "core/editor.h"

namespace vx {

// Which modes a key acts in: Normal only, or any (the command itself decides).
enum class KeyModes : uint8_t { Any, NormalOnly };

struct KeyBinding {
  uint16_t code;
  void (*command)(Editor&, int argument);
  int argument;
  KeyModes modes;
  const char* name;
};

// The exact-code key table, as data.
std::span<const KeyBinding> KeyTable();
// The table row for `code`, or nullptr when the code is a typed character.
const KeyBinding* FindBinding(uint16_t code);

// Runs the command of the key table, or routes the typed character by mode.
void DispatchKey(Editor& editor, uint16_t code);

}  // namespace vx
