#pragma once

#include <cstdint>

#include "core/editor.h"

namespace vx {

// The commands of the key table that draw characters.
// Draws character `index` (0-9) of the current set.
void DrawSetCharacter(Editor& editor, int index);
// Selects set `set` (0-14).
void ChooseSet(Editor& editor, int set);
void PutCharacter(Editor& editor, uint8_t character);

// Writes the set part of the top row straight onto screen row 0, whatever that
// row shows; the rest of the row is left alone.
void DrawSetBar(Editor& editor);
// When `code` is a set-selection key (Alt+F1-F10, Ctrl+F1-F5): selects the set,
// draws the set bar and returns true.
bool SelectSet(Editor& editor, uint16_t code);

}  // namespace vx
