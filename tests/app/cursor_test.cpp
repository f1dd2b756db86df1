/*
 * Checks where the cursor and the window over the canvas end up after keys are pressed. A table
 * gives a start, the keys and the expected end; each row runs in a new editor, so no row depends
 * on another. After the keys the state is compared with the row, then with the screen's own
 * cursor. The expected numbers follow from a window of 80 columns by 24 lines on a canvas of 80 by
 * 1000, or 160 by 500 when wide.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::EditorOptions;
using testing::InvariantsHold;
using testing::TestEditor;

// All four count from 0; leftColumn and topLine are the canvas cell in the window's top left
// corner.
struct Position {
  int column, line, leftColumn, topLine;
  friend bool operator==(const Position&, const Position&) = default;
};

// Lets googletest print a readable position when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Position& p) {
  return out << "cursor " << p.column << "," << p.line << " view " << p.leftColumn << "," << p.topLine;
}

struct MoveCase {
  const char* name;
  bool wide;
  Position start;
  std::vector<uint16_t> keys;
  Position expected;
  // At -1 the line stays empty, which is a case of its own for Ctrl+Home.
  int filledColumn = -1;  // a cell of the cursor's line that holds a character
};

TEST(CursorMovement, StopsAtTheEdgesAndScrollsTheWindow) {
  using namespace keys;
  const MoveCase cases[] = {
      {"up on line 0", false, {5, 0, 0, 0}, {kUp}, {5, 0, 0, 0}},
      {"left in column 0", false, {0, 3, 0, 0}, {kLeft}, {0, 3, 0, 0}},
      {"right in the last column", false, {79, 3, 0, 0}, {kRight}, {79, 3, 0, 0}},
      {"down on the last line", false, {3, 999, 0, 976}, {kDown}, {3, 999, 0, 976}},
      {"down on the bottom row scrolls", false, {0, 23, 0, 0}, {kDown}, {0, 24, 0, 1}},
      {"up on the top row scrolls", false, {0, 10, 0, 10}, {kUp}, {0, 9, 0, 9}},
      {"wide: right at the window edge scrolls", true, {79, 0, 0, 0}, {kRight}, {80, 0, 1, 0}},
      {"wide: left at the window edge scrolls", true, {40, 0, 40, 0}, {kLeft}, {39, 0, 39, 0}},
      {"wide: right in the last canvas column", true, {159, 0, 80, 0}, {kRight}, {159, 0, 80, 0}},
      {"wide: down on line 499", true, {0, 499, 0, 476}, {kDown}, {0, 499, 0, 476}},
      {"page down from the top", false, {0, 0, 0, 0}, {kPageDown}, {0, 24, 0, 24}},
      {"page down near the end", false, {0, 970, 0, 960}, {kPageDown}, {0, 999, 0, 976}},
      {"page down at the last view", false, {0, 980, 0, 975}, {kPageDown}, {0, 999, 0, 976}},
      {"page up near the top keeps the screen row", false, {0, 15, 0, 10}, {kPageUp}, {0, 5, 0, 0}},
      {"page up by a window", false, {0, 100, 0, 90}, {kPageUp}, {0, 76, 0, 66}},
      {"page up at the top", false, {0, 12, 0, 0}, {kPageUp}, {0, 0, 0, 0}},
      {"tab from column 0", false, {0, 0, 0, 0}, {kTab}, {8, 0, 0, 0}},
      {"tab from column 75", false, {75, 0, 0, 0}, {kTab}, {79, 0, 0, 0}},
      {"tab in the last column", false, {79, 0, 0, 0}, {kTab}, {79, 0, 0, 0}},
      {"wide: tab scrolls the window", true, {150, 0, 71, 0}, {kTab}, {152, 0, 73, 0}},
      {"shift+tab from column 3", false, {3, 0, 0, 0}, {kShiftTab}, {0, 0, 0, 0}},
      {"wide: shift+tab scrolls the window", true, {79, 0, 75, 0}, {kShiftTab}, {72, 0, 72, 0}},
      {"home", false, {40, 0, 0, 0}, {kHome}, {0, 0, 0, 0}},
      {"wide: home goes to the visible half first", true, {100, 0, 80, 0}, {kHome}, {80, 0, 80, 0}},
      {"wide: home twice", true, {100, 0, 80, 0}, {kHome, kHome}, {0, 0, 0, 0}},
      {"end", false, {3, 0, 0, 0}, {kEnd}, {79, 0, 0, 0}},
      {"end in the last column", false, {79, 0, 0, 0}, {kEnd}, {79, 0, 0, 0}},
      {"wide: end twice", true, {3, 0, 0, 0}, {kEnd, kEnd}, {159, 0, 80, 0}},
      {"wide: end from a scrolled window", true, {50, 0, 40, 0}, {kEnd}, {159, 0, 80, 0}},
      {"enter", false, {30, 5, 0, 0}, {kEnter}, {0, 6, 0, 0}},
      {"enter on the bottom row scrolls", false, {5, 23, 0, 0}, {kPadEnter}, {0, 24, 0, 1}},
      {"enter on the last line only returns", false, {5, 999, 0, 976}, {kEnter}, {0, 999, 0, 976}},
      {"wide: enter brings the window back", true, {100, 3, 80, 0}, {kEnter}, {0, 4, 0, 0}},
      {"ctrl+home on an empty line", false, {30, 0, 0, 0}, {kCtrlHome}, {30, 0, 0, 0}},
      {"ctrl+home", false, {70, 0, 0, 0}, {kCtrlHome}, {12, 0, 0, 0}, 12},
      {"ctrl+end", false, {0, 0, 0, 0}, {kCtrlEnd}, {12, 0, 0, 0}, 12},
      {"wide: ctrl+end shows the right half", true, {0, 0, 0, 0}, {kCtrlEnd}, {80, 0, 80, 0}, 80},
      {"wide: ctrl+home shows the left half", true, {120, 0, 80, 0}, {kCtrlHome}, {79, 0, 0, 0}, 79},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test(EditorOptions{.configure = c.wide ? testing::WideCanvas : nullptr});
    if (c.filledColumn >= 0) {
      CellAt(test.editor, c.filledColumn, c.start.line) = Cell{'x', 0x07};
      // The coloured space right of the character makes Ctrl+End prove that it stops at the
      // character and not one cell later.
      CellAt(test.editor, c.filledColumn + 1, c.start.line) = Cell{' ', 0x70};  // spaces count as empty
    }
    test.Place(c.start.column, c.start.line, c.start.leftColumn, c.start.topLine);
    test.Press(c.keys);
    const EditorState& s = test.State();
    EXPECT_EQ((Position{s.cursorColumn, s.cursorLine, s.leftColumn, s.topLine}), c.expected);
    EXPECT_TRUE(InvariantsHold(s));
    // The screen's cursor must follow the state, or the user would see it in another place than
    // the one edited.
    EXPECT_EQ(test.platform.screen.CursorColumn(), s.screenColumn);
    EXPECT_EQ(test.platform.screen.CursorRow(), s.screenRow);
  }
}

TEST(CursorMovement, TheWindowShowsTheViewAfterScrolling) {
  TestEditor test(EditorOptions{.configure = testing::WideCanvas});
  CellAt(test.editor, 159, 499) = Cell{'z', 0x1E};
  test.Place(159, 499, 80, 476);
  EXPECT_EQ(test.ScreenCell(79, 24), (Cell{'z', 0x1E}));
  EXPECT_EQ(test.State().screenColumn, 80);
}

}  // namespace
}  // namespace vx
