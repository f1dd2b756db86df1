#include <gtest/gtest.h>

#include <string>

#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::EditorOptions;
using testing::TestEditor;

// Writes `text` into a line from column 0, one character a cell in attribute 7.
void Fill(TestEditor& test, int line, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) CellAt(test.editor, static_cast<int>(i), line) = Cell{static_cast<uint8_t>(text[i]), 7};
}

// The characters of a page line from column 0, blanks read as '.'.
std::string LineText(TestEditor& test, int line, int width = 10) {
  std::string text;
  for (int column = 0; column < width; ++column) {
    const uint8_t c = test.PageCell(column, line).character;
    text.push_back(c == 0 ? '.' : static_cast<char>(c));
  }
  return text;
}

struct EditCase {
  const char* name;
  int column;
  int line;
  std::vector<uint16_t> keys;
  std::string line0, line1, line999;  // expected first 10 characters
  int cursorColumn;
};

TEST(LineEditing, ChangesCellsAsTheKeysSay) {
  using namespace keys;
  const EditCase cases[] = {
      {"del shifts the rest left", 2, 0, {kDelete}, "abdefg....", "ABCDEFG...", "0123456...", 2},
      {"backspace deletes to the left", 2, 0, {kBackspace}, "acdefg....", "ABCDEFG...", "0123456...", 1},
      {"backspace in column 0", 0, 0, {kBackspace}, "abcdefg...", "ABCDEFG...", "0123456...", 0},
      {"insert mode pushes the line", 1, 0, {kInsert, CharacterKey('x')}, "axbcdefg..", "ABCDEFG...", "0123456...", 2},
      {"overwrite replaces", 1, 0, {CharacterKey('x')}, "axcdefg...", "ABCDEFG...", "0123456...", 2},
      {"delete line", 3, 0, {Alt('y')}, "ABCDEFG...", "..........", "..........", 3},
      {"insert line", 3, 0, {Alt('i')}, "..........", "abcdefg...", "..........", 3},
      {"delete the last line", 0, 999, {Alt('y')}, "abcdefg...", "ABCDEFG...", "..........", 0},
      {"insert at the last line", 0, 999, {Alt('i')}, "abcdefg...", "ABCDEFG...", "..........", 0},
      {"delete column", 1, 0, {kAltLeft}, "acdefg....", "ACDEFG....", "023456....", 1},
      {"delete column by alt+keypad 4", 1, 0, {kAltPad4}, "acdefg....", "ACDEFG....", "023456....", 1},
      {"insert column", 1, 0, {kAltRight}, "a.bcdefg..", "A.BCDEFG..", "0.123456..", 1},
      {"delete line then undo", 3, 0, {Alt('y'), Alt('r')}, "abcdefg...", "ABCDEFG...", "0123456...", 3},
      {"insert column then undo", 3, 0, {kAltPad6, Alt('r')}, "abcdefg...", "ABCDEFG...", "0123456...", 3},
      {"ctrl+d draws, it does not delete a column", 1, 0, {Ctrl('d')}, "a\x04" "cdefg...", "ABCDEFG...", "0123456...", 2},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEditor test;
    Fill(test, 0, "abcdefg");
    Fill(test, 1, "ABCDEFG");
    Fill(test, 999, "0123456");
    test.Place(c.column, c.line, 0, c.line == 999 ? 976 : 0);
    test.Press(c.keys);
    EXPECT_EQ(LineText(test, 0), c.line0);
    EXPECT_EQ(LineText(test, 1), c.line1);
    EXPECT_EQ(LineText(test, 999), c.line999);
    EXPECT_EQ(test.State().cursorColumn, c.cursorColumn);
    EXPECT_TRUE(testing::InvariantsHold(test.State()));
  }
}

TEST(LineEditing, TheLastColumnIsBlankedOrKept) {
  TestEditor test;
  Fill(test, 0, std::string(80, 'q'));
  test.Place(79, 0, 0, 0);
  test.Press({keys::kDelete});
  EXPECT_EQ(test.PageCell(79, 0), kBlankCell);
  EXPECT_EQ(test.PageCell(78, 0).character, 'q');

  // Typing in the last column keeps replacing the cell: lines do not wrap.
  test.Type("xyz");
  EXPECT_EQ(test.PageCell(79, 0).character, 'z');
  EXPECT_EQ(test.State().cursorColumn, 79);
  EXPECT_EQ(test.PageCell(0, 1), kBlankCell);
}

TEST(LineEditing, InsertModeLosesTheLastCellOfTheLine) {
  TestEditor test;
  // The only Z marks the last cell. F1 draws 218 at column 0 and pushes the rest right, so the a
  // from column 78 lands in 79 and the Z is gone.
  std::string line(79, 'a');
  line.push_back('Z');
  Fill(test, 0, line);
  test.Press({keys::kInsert, keys::F(1)});
  EXPECT_EQ(test.PageCell(0, 0).character, 218);
  EXPECT_EQ(test.PageCell(79, 0).character, 'a');
}

TEST(LineEditing, InsertColumnInTheLastColumnStillLeavesAnUndo) {
  TestEditor test;
  test.editor.settings.classicUndo = true;  // the one snapshot
  Fill(test, 0, std::string(80, 'k'));
  test.Place(79, 0, 0, 0);
  // Inserting at column 79 leaves the k in place and the page unmodified. The snapshot is taken
  // all the same, so Alt+R succeeds without the beep for a missing undo.
  test.Press({keys::kAltRight});
  EXPECT_EQ(test.PageCell(79, 0).character, 'k');
  EXPECT_FALSE(test.editor.CurrentPageInfo().modified);
  EXPECT_TRUE(test.State().undoValid);
  test.Press({keys::Alt('r')});
  EXPECT_TRUE(test.platform.speaker.tones.empty());
}

TEST(LineEditing, UndoIsGoneAfterTypingAndThenBeeps) {
  TestEditor test;
  test.editor.settings.classicUndo = true;  // the one snapshot
  Fill(test, 0, "abc");
  // Deleting the line takes the snapshot and typing x discards it, so Alt+R has nothing to restore
  // and the x stays.
  test.Press({keys::Alt('y'), keys::CharacterKey('x'), keys::Alt('r')});
  EXPECT_EQ(test.platform.speaker.tones, (std::vector<RecordedTone>{{100, 200}}));
  EXPECT_EQ(test.PageCell(0, 0).character, 'x');
}

TEST(LineEditing, WideCanvasTypingAtTheWindowEdgeScrollsOneColumn) {
  TestEditor test(EditorOptions{.configure = testing::WideCanvas});
  test.Place(79, 0, 0, 0);
  // The a is drawn at column 79 and the b at 80, each moving the window on by one. With left
  // column 2, b is at screen cell 80 - 2 = 78 and the cursor at 81 - 2 = 79, which screenColumn
  // counts from 1 as 80.
  test.Type("ab");
  EXPECT_EQ(test.State().leftColumn, 2);
  EXPECT_EQ(test.State().screenColumn, 80);
  EXPECT_EQ(test.State().cursorColumn, 81);
  EXPECT_EQ(test.ScreenCell(78, 1).character, 'b');
  EXPECT_EQ(test.ScreenCell(77, 1).character, 'a');
}

TEST(LineEditing, EditsMarkThePageModified) {
  using namespace keys;
  for (uint16_t key : {kDelete, kBackspace, Alt('y'), Alt('i'), kAltLeft, kAltRight, F(3), CharacterKey('a')}) {
    TestEditor test;
    // Column 4 gives Backspace a cell to its left. The page is blank, so the flag must be set even
    // where an edit leaves the cells looking the same.
    test.Place(4, 4, 0, 0);
    test.Press({key});
    EXPECT_TRUE(test.editor.CurrentPageInfo().modified) << std::hex << key;
  }
}

}  // namespace
}  // namespace vx
