// The quick palette: a panel over the picture's lower rows with the colour
// swatches and markers of the current colours, changed live by the arrows.
#include "tools/quick_palette.h"

#include <algorithm>
#include <string_view>

#include "core/colours.h"
#include "core/refresh.h"
#include "core/widgets.h"
#include "platform/key_codes.h"

namespace vx {

namespace {

constexpr uint8_t kFrameAttribute = 0x09, kTitleAttribute = 0x0F, kLabelAttribute = 0x07;
constexpr uint8_t kMarkerAttribute = 0x04;
constexpr uint8_t kUpArrow = 0x18, kDownArrow = 0x19, kFullBlock = 0xDB, kLightShade = 0xB0;
// Frame cells holding this character are not drawn: the picture shows through
// the panel's rounded ends.
constexpr uint8_t kSeeThrough = 1;

// Swatch columns, counted from 1 as the screen positions of the panel are.
constexpr int kBlinkForegroundColumn = 14, kBlinkBackgroundColumn = 50, kIceSwatchColumn = 30;
// The mark fills columns 12 and 13, just before the foreground swatches at 14, so the column
// ranges tested for a click do not overlap.
constexpr int kBlinkMarkColumn = 12;

// Screen rows of the panel, counted from 1 like the cursor fields: the frame
// spans R-8 .. R-2.
int PanelTop(const EditorState& state) { return state.screenRows - 8; }

// Takes positions counted from 1 and turns them into the 0-based cells of the screen. A position
// off the screen is dropped silently, so the callers below need no clipping of their own.
void Put(Editor& editor, int column, int row, uint8_t character, uint8_t attribute) {
  if (column < 1 || column > TextScreen::kColumns || row < 1 || row > editor.Screen().Rows()) return;
  editor.Screen().At(column - 1, row - 1) = Cell{character, attribute};
}

// Swatches and their markers are two cells wide, which is why colour k starts 2 * k columns into
// its strip.
void PutPair(Editor& editor, int column, int row, uint8_t character, uint8_t attribute) {
  Put(editor, column, row, character, attribute);
  Put(editor, column + 1, row, character, attribute);
}

void Write(Editor& editor, int column, int row, uint8_t attribute, std::string_view text) {
  for (char c : text) Put(editor, column++, row, static_cast<uint8_t>(c), attribute);
}

// One frame row: a see-through cell at each end, then the corners or sides.
void FrameRow(Editor& editor, int row, uint8_t left, uint8_t fill, uint8_t right) {
  const uint8_t cells[] = {kSeeThrough, left, fill, right, kSeeThrough};
  for (int column = 1; column <= TextScreen::kColumns; ++column) {
    const int part = column == 1 ? 0 : column == 2 ? 1 : column < 79 ? 2 : column == 79 ? 3 : 4;
    if (cells[part] == kSeeThrough) continue;
    // A blank fill cell is still written, which wipes the picture from the panel's inside.
    Put(editor, column, row, cells[part], cells[part] == ' ' ? kLabelAttribute : kFrameAttribute);
  }
}

void PaintFrame(Editor& editor) {
  const int top = PanelTop(editor.state);
  FrameRow(editor, top, 0xDA, 0xC4, 0xBF);
  for (int row = top + 1; row <= top + 5; ++row) FrameRow(editor, row, 0xB3, ' ', 0xB3);
  FrameRow(editor, top + 6, 0xC0, 0xC4, 0xD9);
  Write(editor, 33, top, kTitleAttribute, " Quick Palette ");
}

void Swatch(Editor& editor, int column, int row, int colour) {
  // Colour 0 as a solid block would have equal foreground and background and vanish into the
  // panel, so it is drawn as a light shade in 0x0F.
  if (colour == 0) {
    PutPair(editor, column, row, kLightShade, 0x0F);
  } else {
    PutPair(editor, column, row, kFullBlock, static_cast<uint8_t>(colour));
  }
}

void PaintPanel(Editor& editor) {
  PaintFrame(editor);
  const int bottom = editor.state.screenRows;
  // With blinking on, only backgrounds 0 to 7 are offered, so they get a strip of their own beside
  // the 16 foregrounds. On 25 rows the labels stand on row 19, the swatches on 20 and the markers
  // on 21.
  if (editor.state.blinkMode) {
    Write(editor, kBlinkForegroundColumn, bottom - 6, kLabelAttribute, "Foreground:");
    Write(editor, kBlinkBackgroundColumn, bottom - 6, kLabelAttribute, "Background:");
    for (int k = 0; k < 16; ++k) Swatch(editor, kBlinkForegroundColumn + 2 * k, bottom - 5, k);
    for (int k = 0; k < 8; ++k) Swatch(editor, kBlinkBackgroundColumn + 2 * k, bottom - 5, k);
  } else {
    // Here one strip of 16 serves both colours: the foreground's marker points down at it from the
    // row above, the background's points up from the row below.
    Write(editor, 18, bottom - 6, kLabelAttribute, "Foreground:");
    for (int k = 0; k < 16; ++k) Swatch(editor, kIceSwatchColumn + 2 * k, bottom - 5, k);
    Write(editor, 18, bottom - 4, kLabelAttribute, "Background:");
  }
}

bool IsUp(uint16_t key) {
  return key == keys::kPadUp || key == keys::kUp || key == keys::kCtrlUp || key == keys::Code(0x8D, 0xE0);
}
bool IsDown(uint16_t key) {
  return key == keys::kPadDown || key == keys::kDown || key == keys::kCtrlDown || key == keys::Code(0x91, 0xE0);
}
bool IsRight(uint16_t key) {
  return key == keys::kPadRight || key == keys::kRight || key == keys::kCtrlRight || key == keys::Code(0x74, 0xE0);
}
bool IsLeft(uint16_t key) {
  return key == keys::kPadLeft || key == keys::kLeft || key == keys::kCtrlLeft || key == keys::Code(0x73, 0xE0);
}

void ApplyColour(Editor& editor, const PaletteColour& colour) {
  EditorState& state = editor.state;
  state.foreground = colour.foreground;
  state.background = colour.background;
  if (state.blinkMode) state.blink = colour.blink;
  // Composed last, since it is built from the state whose fields were just set.
  state.attribute = ComposeAttribute(state);
}

}  // namespace

// Finds the markers by the colours now in the state, both to draw and to remove them. So remove
// first, change the colours, then draw: with foreground 3 in blink mode the arrows sit at columns
// 20 and 21, and removing after a step to 4 would blank 22 and 23 and leave the old ones standing.
void DrawPaletteMarkers(Editor& editor, bool on) {
  const EditorState& state = editor.state;
  const int bottom = state.screenRows;
  const uint8_t attribute = on ? kMarkerAttribute : 0;
  auto glyph = [on](uint8_t character) { return on ? character : uint8_t{0}; };
  if (state.blinkMode) {
    PutPair(editor, kBlinkForegroundColumn + 2 * state.foreground, bottom - 4, glyph(kUpArrow), attribute);
    // A background above 7 has no swatch in this mode; the mask folds 10 to swatch 2, at column
    // 54.
    PutPair(editor, kBlinkBackgroundColumn + 2 * (state.background & 7), bottom - 4, glyph(kUpArrow), attribute);
    if (state.blink != 0 || !on) {
      Put(editor, kBlinkMarkColumn, bottom - 5, glyph('B'), attribute);
      Put(editor, kBlinkMarkColumn + 1, bottom - 5, glyph('B'), attribute);
    }
  } else {
    PutPair(editor, kIceSwatchColumn + 2 * state.foreground, bottom - 6, glyph(kDownArrow), attribute);
    PutPair(editor, kIceSwatchColumn + 2 * state.background, bottom - 4, glyph(kUpArrow), attribute);
  }
}

std::optional<PaletteColour> ColourUnderPointer(const EditorState& state, int column, int row) {
  // Starts from the current colours, so a hit changes one field and hands the others back as they
  // are.
  PaletteColour colour{state.foreground, state.background, state.blink};
  if (state.blinkMode) {
    if (column == kBlinkMarkColumn || column == kBlinkMarkColumn + 1) {
      // The answer is the opposite of the present blink, so asking again once it is applied flips
      // it back; PalettePointer guards against that while the button is held.
      colour.blink = state.blink == 0 ? 1 : 0;
    } else if (column >= kBlinkForegroundColumn && column < kBlinkForegroundColumn + 32) {
      // Both cells of a swatch give its colour: columns 20 and 21 lie 6 and 7 into the strip, and
      // both halve to 3.
      colour.foreground = static_cast<uint16_t>((column - kBlinkForegroundColumn) / 2);
    } else if (column >= kBlinkBackgroundColumn && column < kBlinkBackgroundColumn + 16) {
      colour.background = static_cast<uint16_t>((column - kBlinkBackgroundColumn) / 2);
    } else {
      return std::nullopt;
    }
    return colour;
  }
  if (column < kIceSwatchColumn || column >= kIceSwatchColumn + 32) return std::nullopt;
  const auto k = static_cast<uint16_t>((column - kIceSwatchColumn) / 2);
  // The shared strip is split by row: on 25 rows, those up to 20, swatches included, choose the
  // foreground, and 21 downwards the background.
  if (row < state.screenRows - 4) {
    colour.foreground = k;
  } else {
    colour.background = k;
  }
  return colour;
}

bool PaletteKey(Editor& editor, uint16_t key) {
  if (key == keys::kEscape || key == keys::kEnter || key == keys::kPadEnter) return true;
  // Stays null for a key that is no arrow, which leaves the palette open and the screen untouched.
  void (*step)(Editor&) = nullptr;
  if (IsUp(key)) step = NextForeground;
  if (IsDown(key)) step = PreviousForeground;
  if (IsRight(key)) step = NextBackground;
  if (IsLeft(key)) step = PreviousBackground;
  if (step != nullptr) {
    DrawPaletteMarkers(editor, false);
    step(editor);
    DrawPaletteMarkers(editor, true);
    DrawStatusLine(editor);
  }
  return false;
}

bool PaletteClick(Editor& editor, int column, int row) {
  const std::optional<PaletteColour> colour = ColourUnderPointer(editor.state, column, row);
  if (!colour) return false;
  DrawPaletteMarkers(editor, false);
  ApplyColour(editor, *colour);
  DrawPaletteMarkers(editor, true);
  DrawStatusLine(editor);
  return true;
}

namespace {

// The mouse in the open palette: the cursor follows the pointer; the left
// button chooses the colour under it; a blink toggled by a held button stays
// toggled until the button is let go or the pointer leaves the blink mark.
struct PalettePointer {
  bool blinkHeld = false;

  void Act(Editor& editor, const MouseReading& reading) {
    EditorState& state = editor.state;
    state.screenColumn = static_cast<uint16_t>(std::clamp(reading.column, 1, int{TextScreen::kColumns}));
    state.screenRow = static_cast<uint16_t>(std::clamp(reading.row, 1, int{state.screenRows}));
    PlaceCursor(editor);
    const bool onBlinkMark = state.blinkMode && (reading.column == kBlinkMarkColumn || reading.column == kBlinkMarkColumn + 1);
    // Cleared before it is tested: a press on column 12 toggles once, a drift to 13 does nothing
    // more, and moving on to 14 drops the hold and chooses foreground 0.
    if (!reading.left || !onBlinkMark) blinkHeld = false;
    if (!reading.left || blinkHeld) return;
    const std::optional<PaletteColour> colour = ColourUnderPointer(state, reading.column, reading.row);
    if (!colour) return;
    const bool same = colour->foreground == state.foreground && colour->background == state.background &&
                      (!state.blinkMode || colour->blink == state.blink);
    if (!same) PaletteClick(editor, reading.column, reading.row);
    blinkHeld = onBlinkMark;
  }
};

}  // namespace

void QuickPalette(Editor& editor) {
  EditorState& state = editor.state;
  // Following the pointer overwrites these two fields, so the opening position is kept here and
  // put back on the way out.
  const uint16_t column = state.screenColumn, row = state.screenRow;
  // The click that opened the palette does not act in it.
  if (state.mousePresent) {
    editor.platform.mouse.WaitRelease();
    editor.platform.mouse.SetPosition(column, row);
  }
  PaintPanel(editor);
  DrawPaletteMarkers(editor, true);
  DrawStatusLine(editor);
  PalettePointer pointer;
  for (;;) {
    const InputEvent input = NextInput(editor);
    if (input.IsKey() && PaletteKey(editor, input.key)) break;
    if (!input.IsMouse()) continue;
    if (input.mouse.right) break;
    pointer.Act(editor, input.mouse);
  }
  // The button that closed the palette has to be up before the editor goes on, or the same press
  // could act there too.
  if (state.mousePresent) editor.platform.mouse.WaitRelease();
  state.editMode = EditMode::Normal;
  state.screenColumn = column;
  state.screenRow = row;
  if (state.mousePresent) editor.platform.mouse.SetPosition(column, row);
  DrawStatusLine(editor);
  // The panel was drawn straight into the screen cells, so repainting the picture is what removes
  // it.
  RefreshPicture(editor);
}

}  // namespace vx
