#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/editor.h"

namespace vx {

// Composes and shows the whole picture area from the working page, with the
// overlays the features registered drawn over it (the block highlight or
// floating block of the block modes).
void RefreshPicture(Editor& editor);
// Refreshes where the mode draws around the cursor: the block modes, and the
// pixel cursor of pixel mode.
void RefreshIfBlockMode(Editor& editor);
// Registers an overlay: every refresh draws it over the composed rows, after
// those registered before it. The list holds a few (Editor::overlays); one more
// is a mistake in the program and is not drawn.
void AddOverlay(Editor& editor, Overlay overlay);
// Takes an overlay off the list; the others keep their order.
void RemoveOverlay(Editor& editor, Overlay overlay);
// The status line (or the block mode's bar), the cursor shape and position.
void DrawStatusLine(Editor& editor);
// The working cell at the cursor, to its screen cell.
void DrawCell(Editor& editor);
// The visible part of the cursor's line, to the cursor's screen row.
void DrawCursorRow(Editor& editor);
void ClearTopRow(Editor& editor);
// A one-line prompt that ends without a change gives the top row back: the
// picture covers it in full screen, the status line otherwise.
void RestoreTopRow(Editor& editor);
// Sets the hardware cursor shape and remembers it.
void SetCursorShape(Editor& editor, uint16_t shape);
// Moves the hardware cursor to (screenColumn, screenRow).
void PlaceCursor(Editor& editor);

// The position text of the status line: column in 3 characters, ",", line in 4.
std::string PositionText(const EditorState& state);
// Swaps a highlighted cell's foreground and background (intensity kept, blink dropped).
inline uint8_t HighlightAttribute(uint8_t attribute) {
  return static_cast<uint8_t>(((attribute >> 4) & 7) | (attribute & 8) | ((attribute & 7) << 4));
}

}  // namespace vx
