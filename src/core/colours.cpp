// Stepping and picking up the drawing colour, and the switch between blink and
// iCE mode (attribute bit 7 as blink or as the fourth background bit).
#include "core/colours.h"
#include "core/refresh.h"

namespace vx {

namespace {

void Recompose(Editor& editor) {
  editor.state.attribute = ComposeAttribute(editor.state);
  DrawStatusLine(editor);
}

// Blink mode steps foreground and blink together: v = foreground + 16 x blink.
void StepForeground(Editor& editor, int step) {
  EditorState& state = editor.state;
  if (state.blinkMode) {
    const int v = (state.foreground + 16 * state.blink + step + 32) % 32;
    state.foreground = static_cast<uint16_t>(v % 16);
    state.blink = static_cast<uint16_t>(v / 16);
  } else {
    state.foreground = static_cast<uint16_t>((state.foreground + step + 16) % 16);
  }
  Recompose(editor);
}

void StepBackground(Editor& editor, int step) {
  EditorState& state = editor.state;
  const int colours = state.blinkMode ? 8 : 16;
  state.background = static_cast<uint16_t>((state.background + step + colours) % colours);
  Recompose(editor);
}

}  // namespace

void NextForeground(Editor& editor) { StepForeground(editor, 1); }
void PreviousForeground(Editor& editor) { StepForeground(editor, -1); }
void NextBackground(Editor& editor) { StepBackground(editor, 1); }
void PreviousBackground(Editor& editor) { StepBackground(editor, -1); }

void TakeColourUnderCursor(Editor& editor) {
  EditorState& state = editor.state;
  state.attribute = CellAt(editor, state.cursorColumn, state.cursorLine).attribute;
}

void PickUpColour(Editor& editor) {
  TakeColourUnderCursor(editor);
  DrawStatusLine(editor);
}

void ToggleBlinkMode(Editor& editor) {
  EditorState& state = editor.state;
  state.blinkMode = !state.blinkMode;
  // The drawing attribute keeps its byte: only the meaning of bit 7 changes, and
  // the colour components are read back from it in the new mode. So a bright
  // background becomes the same background blinking, and back, just as the
  // cells already drawn in that attribute change on the screen.
  const auto attribute = static_cast<uint8_t>(state.attribute);
  state.foreground = attribute & 15;
  if (state.blinkMode) {
    state.background = (attribute >> 4) & 7;
    state.blink = attribute >> 7;
  } else {
    state.background = attribute >> 4;
    state.blink = 0;
  }
  editor.Screen().SetBlink(state.blinkMode);
  Recompose(editor);
}

}  // namespace vx
