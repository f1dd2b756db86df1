// The mouse's mechanics in the editor: the cursor follows the pointer, the
// view scrolls when the pointer touches an edge, a drag is followed until its
// release. What a button does in each mode comes from the table it is given.
#include "tools/mouse.h"

#include <algorithm>

#include "core/colours.h"
#include "core/refresh.h"
#include "tools/pixels.h"

namespace vx {

namespace {

// About 20 lines a second while a button is held on an edge.
constexpr int kEdgeRepeatMilliseconds = 50;

enum class Redraw { None, Light, Full };

Redraw AtLeast(Redraw level, Redraw floor) { return level < floor ? floor : level; }

bool CanScrollLeft(const EditorState& state) { return state.leftColumn > 0; }
bool CanScrollRight(const EditorState& state) {
  return state.canvasWidth > TextScreen::kColumns && state.leftColumn < state.canvasWidth - TextScreen::kColumns;
}
bool CanScrollDown(const EditorState& state) {
  return state.topLine + state.pictureRows <= state.lastLine && state.cursorLine < state.lastLine;
}
bool OnTopEdge(const EditorState& state, int row) { return row <= state.statusRows + 1; }
bool OnBottomEdge(const EditorState& state, int row) { return row >= state.screenRows; }

// A dragged block waits for its menu key: the pointer leaves the cursor alone.
bool DraggedBlockWaits(const EditorState& state) {
  return !state.leftButton && state.editMode == EditMode::BlockMark && state.mouseMarked;
}

// Whether the pointer, where it was last read, is on an edge the view can
// still scroll towards.
bool PointerOnScrollingEdge(const EditorState& state) {
  if (!state.pointerByHand || DraggedBlockWaits(state)) return false;
  const int column = state.mouseColumn;
  const int row = state.mouseRow;
  return (column == 1 && CanScrollLeft(state)) || (column == TextScreen::kColumns && CanScrollRight(state)) ||
         (OnBottomEdge(state, row) && CanScrollDown(state)) || (OnTopEdge(state, row) && state.topLine > 0);
}

// Whether the view goes on scrolling with no report coming: only while a
// button is held. A terminal cannot tell that the pointer left the window, so a
// pointer that merely rests on an edge scrolls once for each report it sends.
bool EdgeScrollRepeats(const EditorState& state) {
  return (state.leftButton || state.rightButton) && PointerOnScrollingEdge(state);
}

// Puts the pointer on the cursor's screen cell; it stays on an edge only
// while it was already there.
void PointerToCursor(Editor& editor) {
  EditorState& state = editor.state;
  if (state.mouseColumn == state.screenColumn && state.mouseRow == state.screenRow) return;
  editor.platform.mouse.SetPosition(state.screenColumn, state.screenRow);
  state.mouseColumn = state.screenColumn;
  state.mouseRow = state.screenRow;
  state.pointerByHand = false;
}

// The pointer and buttons this pass acts on. A mouse change brings its own;
// any other pass has the last reading, with the pointer put on the cursor's
// cell when something other than the pointer moved the cursor (a key), so
// that keyboard moves take the pointer along. A pointer that moved wins over
// the cursor: it is where the user's hand is.
// A key ends a drag: a release that never came (a report lost, or the release
// of another button) must not keep the editor dragging, nor the view scrolling.
MouseReading ReadPointer(Editor& editor, const InputEvent& event) {
  EditorState& state = editor.state;
  MouseReading reading{state.mouseColumn, state.mouseRow, state.leftButton, state.rightButton};
  if (event.IsMouse()) reading = event.mouse;
  if (event.IsKey()) reading.left = reading.right = false;
  const bool pointerMoved = reading.column != state.mouseColumn || reading.row != state.mouseRow;
  // A pointer on an edge stays there while the view scrolls under it.
  const bool offCursor = reading.column != state.screenColumn || reading.row != state.screenRow;
  const bool scrolls = event.IsMouse() ? PointerOnScrollingEdge(state) : !event.IsKey() && EdgeScrollRepeats(state);
  if (!pointerMoved && offCursor && !scrolls) {
    PointerToCursor(editor);
    reading.column = state.mouseColumn;
    reading.row = state.mouseRow;
  }
  return reading;
}

// A reading off the screen or below the rows the mouse may reach is no
// position at all: the terminal or the scripted mouse sent nonsense.
bool ReadingOnScreen(const EditorState& state, const MouseReading& reading) {
  return reading.column >= 1 && reading.column <= TextScreen::kColumns && reading.row >= 1 &&
         reading.row <= state.screenRows + 1;
}

// Sideways: column 1 and column 80 scroll a wide canvas; the cursor stays
// under the pointer, which rests on the edge and keeps the scrolling going.
Redraw FollowColumn(EditorState& state, bool mayScroll) {
  const int column = state.mouseColumn;
  if (mayScroll && column == 1 && CanScrollLeft(state)) {
    --state.leftColumn;
    state.cursorColumn = state.leftColumn;
    return Redraw::Full;
  }
  if (mayScroll && column == TextScreen::kColumns && CanScrollRight(state)) {
    ++state.leftColumn;
    state.cursorColumn = static_cast<uint16_t>(state.leftColumn + TextScreen::kColumns - 1);
    return Redraw::Full;
  }
  if (column == state.screenColumn) return Redraw::None;
  state.cursorColumn = static_cast<uint16_t>(state.leftColumn + column - 1);
  return Redraw::Light;
}

// Up and down: the bottom row scrolls down until the view shows the last line;
// the first picture row (or the status line above it) scrolls up.
Redraw FollowRow(EditorState& state, bool mayScroll) {
  const int row = state.mouseRow;
  if (mayScroll && OnBottomEdge(state, row) && CanScrollDown(state)) {
    state.cursorLine = static_cast<uint16_t>(state.topLine + state.pictureRows);
    ++state.topLine;
    return Redraw::Full;
  }
  if (OnTopEdge(state, row) && (mayScroll || state.topLine == 0)) {
    if (state.topLine == 0) {
      state.cursorLine = 0;
      return Redraw::Light;
    }
    --state.topLine;
    state.cursorLine = state.topLine;
    return Redraw::Full;
  }
  // The status line is no picture row: a pointer there puts the cursor on the first.
  const int screenRow = std::clamp<int>(row, state.statusRows + 1, state.screenRows);
  if (screenRow == state.screenRow) return Redraw::None;
  state.cursorLine = static_cast<uint16_t>(state.topLine + screenRow - state.statusRows - 1);
  return Redraw::Light;
}

// The cursor follows the pointer, scrolling the view at the edges when
// `mayScroll`: on a report from the pointer, or on the edge timer while a
// button is held.
void FollowPointer(Editor& editor, bool mayScroll) {
  EditorState& state = editor.state;
  const bool onCursor = state.mouseColumn == state.screenColumn && state.mouseRow == state.screenRow;
  mayScroll = mayScroll && PointerOnScrollingEdge(state);
  if (onCursor && !mayScroll) return;
  Redraw level = AtLeast(FollowColumn(state, mayScroll), FollowRow(state, mayScroll));
  UpdateScreenPosition(state);
  if (level == Redraw::None) return;
  if (level == Redraw::Full) {
    RefreshPicture(editor);
  } else {
    RefreshIfBlockMode(editor);
  }
  if (editor.Keys().ScrollLock()) TakeColourUnderCursor(editor);
  DrawStatusLine(editor);
}

void WaitLeftRelease(Editor& editor) {
  editor.platform.mouse.WaitRelease();
  editor.state.leftButton = false;
}

void RunAction(Editor& editor, MouseAction action) {
  if (action == nullptr) return;
  switch (action(editor)) {
    case AfterPress::Nothing: return;
    case AfterPress::WaitLeftRelease: WaitLeftRelease(editor); return;
    case AfterPress::PointerToCursor: PointerToCursor(editor); return;
  }
}

const MouseBinding* BindingFor(std::span<const MouseBinding> bindings, EditMode mode) {
  const auto found =
      std::find_if(bindings.begin(), bindings.end(), [mode](const MouseBinding& row) { return row.mode == mode; });
  return found == bindings.end() ? nullptr : &*found;
}

// The left button acts on every pass while it is held, and the right one is
// not looked at meanwhile.
void ActOnButtons(Editor& editor, std::span<const MouseBinding> bindings, bool rightPressed) {
  EditorState& state = editor.state;
  const MouseBinding* binding = BindingFor(bindings, state.editMode);
  if (binding == nullptr) return;
  if (state.leftButton) {
    RunAction(editor, binding->left);
    return;
  }
  // Only a press acts: a button still held when its action ends does not act again.
  if (rightPressed && binding->right != nullptr) {
    RunAction(editor, binding->right);
    state.rightButton = editor.platform.mouse.State().right;
  } else if (state.rightButton && !rightPressed && binding->rightHeld != nullptr) {
    RunAction(editor, binding->rightHeld);
  }
}

// In pixel mode the cursor takes the half of the cell the pointer is on, when
// the pointer is on the cursor's cell.
void FollowPointerHalf(Editor& editor, const MouseReading& reading) {
  EditorState& state = editor.state;
  if (!PixelKeysActive(state) || reading.row != state.screenRow || reading.column != state.screenColumn) return;
  const auto half = static_cast<uint8_t>(reading.half == 1 ? 1 : 0);
  if (half == state.pixelHalf) return;
  state.pixelHalf = half;
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

}  // namespace

void TrackMouse(Editor& editor, const InputEvent& event, std::span<const MouseBinding> bindings) {
  EditorState& state = editor.state;
  const MouseReading reading = ReadPointer(editor, event);
  if (!ReadingOnScreen(state, reading)) return;
  const bool rightPressed = reading.right && !state.rightButton;
  if (reading.column != state.mouseColumn || reading.row != state.mouseRow) state.pointerByHand = true;
  state.mouseColumn = static_cast<uint16_t>(reading.column);
  state.mouseRow = static_cast<uint16_t>(reading.row);
  state.leftButton = reading.left;
  state.rightButton = reading.right;
  // A pixel stroke ends with the release of its button (or a key, which lets
  // go of the buttons).
  if (!reading.left && !reading.right) EndPixelStroke(editor);

  if (DraggedBlockWaits(state)) {
    if (const MouseBinding* binding = BindingFor(bindings, state.editMode)) RunAction(editor, binding->dragReleased);
    return;
  }
  // A key never scrolls: it stops the scrolling and takes the pointer along.
  FollowPointer(editor, event.IsMouse() || (!event.IsKey() && EdgeScrollRepeats(state)));
  if (event.IsMouse()) FollowPointerHalf(editor, reading);
  ActOnButtons(editor, bindings, rightPressed);
}

int MouseRepeatWait(const Editor& editor) {
  const EditorState& state = editor.state;
  return state.mousePresent && EdgeScrollRepeats(state) ? kEdgeRepeatMilliseconds : Keyboard::kWaitWithoutLimit;
}

}  // namespace vx
