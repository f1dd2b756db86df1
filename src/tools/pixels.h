#pragma once

#include <cstdint>

#include "core/editor.h"

// Pixel mode: the cursor stands on half a cell and Space, Del and Backspace
// paint that pixel. It lies over the Normal mode: every other key acts as
// there, and the other tools draw in pixels while it is on.
namespace vx {

// Alt+P: pixel mode on (on the upper half of the cursor's cell) or off.
void TogglePixelMode(Editor& editor);
// Pixel mode off, the picture and status line as in Normal mode.
void LeavePixelMode(Editor& editor);
// Whether the keys act on pixels now: pixel mode, in drawing or the shapes
// (no block mode over it).
bool PixelKeysActive(const EditorState& state);

// The cursor's pixel row: line * 2 + half.
inline int CursorPixelRow(const EditorState& state) { return state.cursorLine * 2 + state.pixelHalf; }

// Up and Down: by half a cell in pixel mode, else the cursor's usual move.
void PixelCursorUp(Editor& editor);
void PixelCursorDown(Editor& editor);
// Del and Backspace: in pixel mode the cursor's pixel in the background colour,
// else the usual deletes.
void DeleteOrPaintBackground(Editor& editor);
void DeleteLeftOrPaintBackground(Editor& editor);
// Paints the cursor's pixel in `colour` and shows it.
void PaintCursorPixel(Editor& editor, uint8_t colour);
// A typed character in pixel mode: Space paints the foreground colour and is
// used up (true); any other character is typed as in Normal mode (false).
bool PixelTypedCharacter(Editor& editor, uint8_t character);

// A mouse stroke of pixel mode: while a button is held the pixels from the
// last one painted to the pointer's are painted, so that a quick drag leaves
// no gaps. A stroke begins at the press and ends at the release
// (EndPixelStroke, from the mouse's step).
void StrokeToCursor(Editor& editor, uint8_t colour);
void EndPixelStroke(Editor& editor);

// The pixel cursor, into the composed picture: the cursor's half in the
// colour opposite its own, the other half as it is. The overlay the program
// registers for every refresh; nothing outside pixel mode.
void DrawPixelCursor(Editor& editor, CompositionBuffer& buffer, void* context);

}  // namespace vx
