#pragma once

#include <cstdint>

#include "core/editor.h"
#include "tools/mouse.h"

// Lines and shapes: Alt+W fixes an anchor at the cursor, the shape follows the
// cursor on the picture, and a letter draws it: L a line, R a rectangle's
// frame, B the rectangle filled through the fill bar, E the ellipse inside the
// rectangle. Slanted lines and ellipses are drawn in half-block pixels of the
// foreground colour, and in pixel mode every shape is, with the anchor and the
// cursor on half cells. Every cell goes through PutCell, so mirror mode
// draws the mirrored shape too.
namespace vx {

// Alt+W: anchors a shape at the cursor; nothing outside Normal.
void BeginShape(Editor& editor);
// A typed character in the shape mode: L, R, B and E (either case) draw their
// shape and end the mode; any other does nothing.
void ShapeKey(Editor& editor, uint8_t character);
// ESC in the shape mode: leaves it without drawing.
void CancelShape(Editor& editor);

// Draws `kind` from the anchor to the cursor into the working page. The box
// asks the fill bar's question first; the others ask nothing. False when the
// question was cancelled and nothing was drawn.
bool DrawShape(Editor& editor, ShapeKind kind);

// The shape as it will be drawn, into the composed picture only: the overlay
// the program registers for every refresh (nothing outside the shape mode).
void DecorateShape(Editor& editor, CompositionBuffer& buffer, void* context);

// The mouse in the shape mode. The left button's press fixes the anchor under
// the pointer, the drag shows the shape, and the release draws it: the shape
// last chosen by its letter (a line until one is). A press released where it
// began only moves the anchor. The mode stays on for the next drag, and a shape
// letter pressed straight after a drag draws that shape in place of the one
// the drag drew.
AfterPress ShapeButtonHeld(Editor& editor);
// The mouse step's tail, given what the main loop's wait brought: a drag whose
// button has come up, or that a key ended, draws its shape; ESC gives the drag
// up without drawing (and then leaves the shapes, as ever).
void FinishShapeDrag(Editor& editor, const InputEvent& event);

}  // namespace vx
