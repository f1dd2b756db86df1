// The mouse step driven by scripted mouse states: following the pointer,
// scrolling at the edges, dragging out a block, stamping a floating block, the
// right button by mode and readings that make no sense.
#include <gtest/gtest.h>

#include <array>

#include "blocks/block_test_support.h"
#include "blocks/blocks.h"
#include "app/mouse_bindings.h"

namespace vx {
namespace {

using namespace vx::testing;
using namespace vx::keys;

// The marked block's corners: left, top, right, bottom.
std::array<int, 4> Corners(const EditorState& state) {
  return {state.blockLeft, state.blockTop, state.blockRight, state.blockBottom};
}

struct Pointer {
  int column;
  int row;
};

// An editor with a mouse, the pointer on the cursor.
struct MouseEditor : TestEditor {
  explicit MouseEditor(EditorOptions options = {}) : TestEditor(options) {
    editor.state.mousePresent = true;
    Idle();
  }
  // Mouse changes through the main loop, as the terminal delivers them.
  void Changes(std::initializer_list<MouseReading> readings) {
    for (const MouseReading& reading : readings) platform.keyboard.Push(reading);
    while (platform.keyboard.Pending() != 0) RunLoopPass(editor, 0);
  }
  void MoveTo(Pointer at, bool left = false) { Changes({{.column = at.column, .row = at.row, .left = left}}); }
  // Press at `from`, drag to `to`, release there.
  void Drag(Pointer from, Pointer to) {
    MoveTo(from);
    Changes({{.column = from.column, .row = from.row, .left = true},
             {.column = to.column, .row = to.row, .left = true},
             {.column = to.column, .row = to.row}});
  }
  void Click(Pointer at, bool right = false) {
    MoveTo(at);
    Changes({{.column = at.column, .row = at.row, .left = !right, .right = right}, {.column = at.column, .row = at.row}});
  }
  // A pass of the loop whose wait ended without input (the edge timer).
  void Idle() { MouseStep(editor, InputEvent{}); }
};

int leftActions = 0;
int rightActions = 0;
AfterPress CountLeft(Editor&) {
  ++leftActions;
  return AfterPress::Nothing;
}
AfterPress CountRight(Editor&) {
  ++rightActions;
  return AfterPress::Nothing;
}
// Normal mode's buttons counted, and no row for the other modes.
constexpr MouseBinding kCountingTable[] = {{EditMode::Normal, CountLeft, CountRight, nullptr}};

// The buttons run what the table the mouse is given says for the mode: the
// left action on every pass while the button is held, the right one once a
// press; a mode without a row does nothing.
TEST(TrackMouse, TheButtonsRunTheActionsTheTableGivesTheMode) {
  MouseEditor test;
  leftActions = rightActions = 0;
  const auto step = [&](const InputEvent& event) { TrackMouse(test.editor, event, kCountingTable); };
  const MouseReading left{.column = 30, .row = 12, .left = true};
  step(InputEvent::MouseChange(left));
  step(InputEvent{});  // the button still held
  EXPECT_EQ(leftActions, 2);
  step(InputEvent::MouseChange({.column = 30, .row = 12}));
  const MouseReading right{.column = 30, .row = 12, .right = true};
  test.platform.mouse.reading = right;
  step(InputEvent::MouseChange(right));
  step(InputEvent::MouseChange({.column = 31, .row = 12, .right = true}));
  EXPECT_EQ(rightActions, 1);
  EXPECT_EQ(test.State().editMode, EditMode::Normal) << "the table's actions only: no block begun";
  test.State().editMode = EditMode::BlockLoad;
  step(InputEvent::MouseChange(left));
  EXPECT_EQ(leftActions, 2);
}

TEST(MouseStep, TheCursorFollowsThePointerAndKeysTakeThePointerAlong) {
  MouseEditor test;
  test.MoveTo({30, 12});
  EXPECT_EQ(test.State().cursorColumn, 29);
  EXPECT_EQ(test.State().cursorLine, 10);
  EXPECT_TRUE(InvariantsHold(test.State()));
  test.Press({kRight, kDown});
  test.Idle();  // the next pass of the loop
  EXPECT_EQ(test.platform.mouse.reading, (MouseReading{.column = 31, .row = 13}));
  // Moving on from there starts from the cursor's cell.
  test.MoveTo({31, 14});
  EXPECT_EQ(test.State().cursorColumn, 30);
  EXPECT_EQ(test.State().cursorLine, 12);
}

// Down and to the right of the press keeps the block for the menu keys; up or
// left of it cancels. While a kept block waits, the pointer leaves the cursor
// alone.
TEST(MouseStep, ADragKeepsABlockDownRightAndCancelsItUpLeft) {
  struct Case {
    Pointer from, to;
    bool kept;
  };
  const Case cases[] = {
      {{10, 5}, {20, 8}, true},
      {{10, 5}, {10, 5}, true},   // a click marks one cell
      {{20, 8}, {10, 5}, false},  // up and left
      {{20, 8}, {25, 5}, false},  // up only
      {{20, 8}, {10, 12}, false},  // left only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from.column << "," << c.from.row << " to " << c.to.column << "," << c.to.row);
    MouseEditor test;
    const Cell before = test.ScreenCell(c.to.column - 1, c.to.row - 1);
    test.Drag(c.from, c.to);
    const EditorState& state = test.State();
    if (!c.kept) {
      EXPECT_EQ(state.editMode, EditMode::Normal);
      EXPECT_EQ(test.ScreenCell(c.to.column - 1, c.to.row - 1), before) << "a highlight stayed";
      continue;
    }
    EXPECT_EQ(state.editMode, EditMode::BlockMark);
    EXPECT_EQ(Corners(state), (std::array<int, 4>{c.from.column - 1, c.from.row - 2, c.to.column - 1, c.to.row - 2}));
    test.MoveTo({60, 20});
    EXPECT_EQ(state.cursorColumn, c.to.column - 1) << "the pointer moved a kept block's corner";
    test.Press({Letter('C')});
    EXPECT_EQ(state.editMode, EditMode::BlockCopy);
    EXPECT_EQ(state.floatWidth, c.to.column - c.from.column + 1);
    EXPECT_EQ(state.floatHeight, c.to.row - c.from.row + 1);
  }
}

// Pressing again while a dragged block waits goes on with the same anchor.
TEST(MouseStep, PressingAgainContinuesTheDrag) {
  MouseEditor test;
  test.Drag({10, 5}, {20, 8});
  test.Drag({30, 10}, {30, 10});
  EXPECT_EQ(test.State().editMode, EditMode::BlockMark);
  EXPECT_EQ(Corners(test.State()), (std::array<int, 4>{9, 3, 29, 8}));
}

// A pointer that keeps reporting on an edge scrolls once a report, up to the
// canvas's end, and then the loop may sleep again.
TEST(MouseStep, EdgeScrollingRepeatsWhileThePointerReportsAndStopsAtTheCanvasEnds) {
  struct Case {
    const char* name;
    void (*configure)(ConfigRecord&);
    Pointer start;  // cursor's canvas cell and view set first, as leftColumn/topLine
    int leftColumn, topLine;
    Pointer edge;
    int endLeftColumn, endTopLine, endColumn, endLine;
  };
  const Case cases[] = {
      {"bottom", nullptr, {5, 980}, 0, 970, {5, 25}, 0, 976, 4, 999},
      {"top", nullptr, {5, 12}, 0, 10, {5, 2}, 0, 0, 4, 0},
      {"status line", nullptr, {5, 12}, 0, 10, {5, 1}, 0, 0, 4, 0},
      {"right, wide canvas", WideCanvas, {70, 3}, 60, 0, {80, 5}, 80, 0, 159, 3},
      {"left, wide canvas", WideCanvas, {70, 3}, 10, 0, {1, 5}, 0, 0, 0, 3},
      {"right, 80 columns", nullptr, {70, 3}, 0, 0, {80, 5}, 0, 0, 79, 3},
      {"left, 80 columns", nullptr, {70, 3}, 0, 0, {1, 5}, 0, 0, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseEditor test(EditorOptions{.configure = c.configure});
    test.Place(c.start.column, c.start.row, c.leftColumn, c.topLine);
    test.Idle();
    for (int reports = 0; reports < 2000; ++reports) {
      const EditorState before = test.State();
      test.MoveTo(c.edge);
      ASSERT_TRUE(InvariantsHold(test.State()));
      EXPECT_EQ(MouseRepeatWait(test.editor), Keyboard::kWaitWithoutLimit) << "no button held: no timer";
      if (test.State().topLine == before.topLine && test.State().leftColumn == before.leftColumn) break;
    }
    const EditorState& state = test.State();
    EXPECT_EQ(state.leftColumn, c.endLeftColumn);
    EXPECT_EQ(state.topLine, c.endTopLine);
    EXPECT_EQ(state.cursorColumn, c.endColumn);
    EXPECT_EQ(state.cursorLine, c.endLine);
    // Off the edge the loop blocks again.
    test.MoveTo({40, 12});
    EXPECT_EQ(MouseRepeatWait(test.editor), Keyboard::kWaitWithoutLimit);
  }
}

// Keys that take the cursor (and with it the pointer) to an edge row do not
// start the edge scrolling: only a pointer the user put there does.
TEST(MouseStep, APointerTakenToAnEdgeByKeysDoesNotScroll) {
  for (const uint16_t key : {kDown, kUp}) {
    MouseEditor test;
    test.Place(5, key == kDown ? 112 : 91, 0, 90);
    test.Idle();
    test.Press({key});  // to the bottom row, or to the first picture row
    test.Idle();
    const EditorState before = test.State();
    ASSERT_EQ(test.platform.mouse.reading.row, before.screenRow);
    EXPECT_EQ(MouseRepeatWait(test.editor), Keyboard::kWaitWithoutLimit);
    test.Idle();
    EXPECT_EQ(test.State().topLine, before.topLine);
    EXPECT_EQ(test.State().cursorLine, before.cursorLine);
  }
}

// The main loop's wait follows the edge: a timed wait while a button is held
// on it (a drag), a blocking one otherwise.
TEST(MouseStep, TheLoopWaitsOnATimerOnlyWhileAButtonIsHeldOnAnEdge) {
  MouseEditor test;
  HeadlessKeyboard& keyboard = test.platform.keyboard;
  test.MoveTo({40, 24});
  test.MoveTo({40, 24}, true);
  test.MoveTo({40, 25}, true);
  keyboard.waits.clear();
  const uint16_t top = test.State().topLine;
  // The third wait ends with the pointer leaving the edge.
  keyboard.onWait = [&] {
    if (keyboard.waits.size() == 3) keyboard.Push(MouseReading{.column = 40, .row = 12, .left = true});
  };
  for (int pass = 0; pass < 3; ++pass) RunLoopPass(test.editor, MouseRepeatWait(test.editor));
  EXPECT_EQ(keyboard.waits, (std::vector<int>{50, 50, 50}));
  EXPECT_EQ(test.State().topLine, top + 2);
  EXPECT_EQ(MouseRepeatWait(test.editor), Keyboard::kWaitWithoutLimit);
}

// A terminal cannot tell that the pointer left the window: one report on the
// bottom row, then nothing. That scrolls once, not for ever; a button held
// there scrolls on the timer until a key or its release.
TEST(MouseStep, APointerThatStopsReportingStopsScrolling) {
  MouseEditor test;
  const uint16_t top = test.State().topLine;
  test.MoveTo({40, 25});
  EXPECT_EQ(MouseRepeatWait(test.editor), Keyboard::kWaitWithoutLimit);
  for (int pass = 0; pass < 20; ++pass) test.Idle();
  test.Press({kUp});
  test.Idle();
  EXPECT_EQ(test.State().topLine, top + 1) << "one line for the one report";

  // Held (a drag to the bottom row): it scrolls by itself; a key stops it and
  // takes the pointer along.
  test.MoveTo({40, 20}, true);
  test.MoveTo({40, 25}, true);
  const uint16_t held = test.State().topLine;
  for (int pass = 0; pass < 5; ++pass) test.Idle();
  const uint16_t dragged = test.State().topLine;
  EXPECT_EQ(dragged, held + 5);
  test.Press({kUp});
  EXPECT_EQ(MouseRepeatWait(test.editor), Keyboard::kWaitWithoutLimit);
  for (int pass = 0; pass < 20; ++pass) test.Idle();
  EXPECT_EQ(test.State().topLine, dragged);
  EXPECT_EQ(test.platform.mouse.reading.row, test.State().screenRow);
}

// A press whose release never comes (a report lost, or the release of another
// button): keys still work, and the first one ends the drag.
TEST(MouseStep, AKeyEndsADragWhoseReleaseNeverCame) {
  MouseEditor test;
  test.MoveTo({10, 5});
  test.Changes({{.column = 10, .row = 5, .left = true}});
  ASSERT_EQ(test.State().editMode, EditMode::BlockMark);
  test.Press({kEscape});
  EXPECT_EQ(test.State().editMode, EditMode::Normal);
  const int column = test.State().cursorColumn;
  const int line = test.State().cursorLine;
  test.Press({Letter('x')});
  test.Idle();
  EXPECT_EQ(test.State().editMode, EditMode::Normal);
  EXPECT_EQ(test.PageCell(column, line).character, 'x');
  EXPECT_FALSE(test.State().leftButton);
}

// A left click while a copy or move floats stamps the block under the pointer
// and ends the mode at once.
TEST(MouseStep, AClickStampsTheFloatingBlockAndEndsTheMode) {
  for (const uint16_t mode : {Letter('C'), Letter('M')}) {
    SCOPED_TRACE(static_cast<char>(CharacterCode(mode)));
    MouseEditor test;
    PutText(test, 0, 0, "AB");
    test.Place(0, 0, 0, 0);
    test.Press({Alt('b'), kRight, mode});
    test.Click({31, 11});
    const EditorState& state = test.State();
    EXPECT_EQ(state.editMode, EditMode::Normal);
    EXPECT_EQ(PageText(test, 30, 9, 2), "AB");
    EXPECT_EQ(PageText(test, 0, 0, 2), mode == Letter('M') ? "  " : "AB");
    // A second click marks, it does not stamp again.
    test.Click({41, 11});
    EXPECT_EQ(PageText(test, 40, 9, 2), "  ");
  }
}

TEST(MouseStep, AClickCancelsABlockMarkedByKeys) {
  MouseEditor test;
  test.Press({Alt('b'), kRight, kDown});
  test.Click({40, 12});
  EXPECT_EQ(test.State().editMode, EditMode::Normal);
}

// The right button acts only in Normal mode (the quick palette); in the block
// modes it changes nothing.
TEST(MouseStep, ARightClickDoesNothingInTheBlockModes) {
  for (const uint16_t mode : {uint16_t{0}, Letter('C'), Letter('M')}) {
    MouseEditor test;
    test.Press({Alt('b'), kRight});
    if (mode != 0) test.Press({mode});
    test.MoveTo({10, 5});
    const EditorState before = test.State();
    test.Changes({{.column = 10, .row = 5, .right = true}, {.column = 10, .row = 5}});
    EXPECT_EQ(test.State().editMode, before.editMode);
    EXPECT_EQ(test.State().cursorColumn, before.cursorColumn);
  }
}

// The right button opens the quick palette in Normal mode; there a left click
// chooses the colour under the pointer, a held button on the blink mark
// toggles blink once, and the right button closes it with the cursor back.
TEST(MouseStep, TheQuickPaletteOpensOnTheRightButtonAndTakesClicks) {
  MouseEditor test;
  test.MoveTo({40, 5});
  const MouseReading clicks[] = {
      {.column = 40, .row = 5, .right = true},   // opens
      {.column = 40, .row = 5},                  // let go
      {.column = 45, .row = 20, .left = true},   // foreground 15
      {.column = 46, .row = 20, .left = true},   // between the swatches: nothing
      {.column = 51, .row = 20, .left = true},   // background 0
      {.column = 64, .row = 20, .left = true},   // background 7
      {.column = 12, .row = 20, .left = true},   // blink on
      {.column = 13, .row = 20, .left = true},   // still held on the mark: no second toggle
      {.column = 13, .row = 20},                 // let go
      {.column = 30, .row = 3, .right = true},   // closes
  };
  for (const MouseReading& reading : clicks) test.platform.keyboard.Push(reading);
  RunLoopPass(test.editor, 0);
  const EditorState& state = test.State();
  EXPECT_EQ(test.platform.keyboard.Pending(), 0u);
  EXPECT_EQ(state.foreground, 15);
  EXPECT_EQ(state.background, 7);
  EXPECT_EQ(state.blink, 1);
  EXPECT_EQ(state.attribute, 0xFF);
  EXPECT_EQ(state.screenColumn, 40);
  EXPECT_EQ(state.screenRow, 5);
  EXPECT_EQ(state.editMode, EditMode::Normal);
}

// Readings off the screen are no position: nothing moves.
TEST(MouseStep, ReadingsOffTheScreenAreIgnored) {
  const MouseReading readings[] = {{.column = 0, .row = 5}, {.column = 81, .row = 5}, {.column = 5, .row = 0},
                                   {.column = 5, .row = 27, .left = true}, {.column = -3, .row = -3, .left = true}};
  for (const MouseReading& reading : readings) {
    MouseEditor test;
    test.Place(10, 10, 0, 0);
    test.Idle();
    test.Changes({reading});
    EXPECT_EQ(test.State().cursorColumn, 10);
    EXPECT_EQ(test.State().cursorLine, 10);
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
  }
}

}  // namespace
}  // namespace vx
