#pragma once

#include <termkey.h>

#include <cstdint>

namespace vx {

// What a key decoded by libtermkey does in the editor.
struct KeyMapping {
  enum class Kind { Ignored, Code, ScrollLockToggle };
  Kind kind = Kind::Ignored;
  uint16_t code = 0;  // the BIOS key code when kind is Code
  friend bool operator==(const KeyMapping&, const KeyMapping&) = default;
};

// The BIOS code of a key libtermkey decoded (a named key, a function key or a
// character, with its modifiers). Mouse reports and other non-key results are
// Ignored here.
KeyMapping MapKey(const TermKeyKey& key);

}  // namespace vx
