// Alt+Q: the page as the next save's file looks in a terminal as wide as the
// window, and what the file relies on.
#include <gtest/gtest.h>

#include <string>

#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::TestEditor;

std::string ShownRow(const TestEditor& test, int row, int from, int count) {
  std::string text;
  const auto& graphics = test.platform.graphics;
  for (int column = from; column < from + count; ++column) {
    text += static_cast<char>(graphics.cells[static_cast<size_t>(row) * graphics.cellColumns + column].character);
  }
  return text;
}

TEST(Preview, ShowsTheFileAsAWiderTerminalWouldWithWhatItReliesOn) {
  TestEditor test;
  for (int column = 0; column < 80; ++column) CellAt(test.editor, column, 0) = Cell{'x', 0x1F};
  const std::string hello = "hello";
  for (size_t i = 0; i < hello.size(); ++i) CellAt(test.editor, static_cast<int>(i), 1) = Cell{static_cast<uint8_t>(hello[i]), 0x84};
  test.platform.graphics.displaySize = {120, 30};
  test.Later({keys::CharacterKey(' ')});
  test.Press({keys::Alt('q')});
  auto& graphics = test.platform.graphics;
  EXPECT_FALSE(graphics.showingCells) << "a key ends the preview";
  ASSERT_EQ(graphics.cellColumns, 120);
  // The full row wraps only on an 80-column screen: here the next row joins it.
  // Its coloured 80th cell is drawn from the row below, with a move up.
  EXPECT_EQ(ShownRow(test, 0, 78, 7), "xxhello");
  EXPECT_EQ(graphics.cells[80].attribute, 0x84);
  EXPECT_EQ(graphics.cells[0].attribute, 0x1F);
  EXPECT_EQ(graphics.caption, "Ansi file, 120 columns wide: relies on 80-column wrap, blink, cursor moves. Press a key.");
  // The page is as it was, and the editor's screen shows it again.
  EXPECT_EQ(test.PageCell(0, 1).character, 'h');
  EXPECT_EQ(test.ScreenText(2).substr(0, 5), "hello");
}

TEST(Preview, AFileThatReliesOnNothingSaysSo) {
  TestEditor test;
  CellAt(test.editor, 0, 0) = Cell{'a', 0x07};
  test.platform.graphics.displaySize = {80, 25};
  test.Later({keys::CharacterKey(' ')});
  test.Press({keys::Alt('q')});
  EXPECT_EQ(test.platform.graphics.caption, "Ansi file, 80 columns wide: shows alike on any terminal. Press a key.");
  EXPECT_EQ(test.platform.graphics.cells[0].character, 'a');
}

}  // namespace
}  // namespace vx
