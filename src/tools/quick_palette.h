#pragma once

#include <cstdint>
#include <optional>

#include "core/editor.h"

namespace vx {

// ESC in Normal mode: the quick palette.
void QuickPalette(Editor& editor);

// Draws (on) or removes (off) the markers of the current colours in the open
// palette, for the current mode.
void DrawPaletteMarkers(Editor& editor, bool on);

// The colours a palette swatch stands for.
struct PaletteColour {
  uint16_t foreground;
  uint16_t background;
  uint16_t blink;
};
// The colours a left click at a screen cell (counted from 1) chooses; nothing
// off the swatches and the blink mark.
std::optional<PaletteColour> ColourUnderPointer(const EditorState& state, int column, int row);

// One key in the open palette: the arrows step the colours; true when the key
// closes the palette (ESC, Enter, keypad Enter).
bool PaletteKey(Editor& editor, uint16_t key);
// A left click in the open palette: true when it changed the colour.
bool PaletteClick(Editor& editor, int column, int row);

}  // namespace vx
