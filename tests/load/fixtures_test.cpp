#include <gtest/gtest.h>

#include <string>

#include "formats/load_test_support.h"
#include "load/load_picture.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::Fixture;
using testing::WideBinaryCell;

// The editor's load, the loader chosen by the extension: the record at the end
// of the file becomes the page's, credits and all.
TEST(Fixtures, TheEditorTakesTheSauceRecordOver) {
  testing::TestEditor editor;
  ASSERT_EQ(LoadFile(editor.editor, Fixture("sauce-credits.ans").string(), nullptr), LoadResult::Loaded);
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'S', 0x0B}));
  const auto& record = editor.editor.CurrentPageInfo().sauce.bytes;
  const auto field = [&](size_t offset, size_t size) {
    return std::string(reinterpret_cast<const char*>(&record[offset]), size);
  };
  EXPECT_EQ(field(0, 7), "SAUCE00");
  EXPECT_EQ(field(7, 35), "Fixture" + std::string(28, ' '));
  EXPECT_EQ(field(42, 20), "Vellumax tests      ");
  EXPECT_EQ(field(62, 20), "Vellumax            ");
  EXPECT_EQ(field(82, 8), "20240101");
}

// A 160-column binary file on the editor's wide page keeps its rows whole.
TEST(Fixtures, TheWideEditorLoadsA160ColumnBinaryRowForRow) {
  testing::TestEditor editor({.configure = testing::WideCanvas});
  ASSERT_EQ(editor.State().canvasWidth, 160);
  ASSERT_EQ(LoadFile(editor.editor, Fixture("binary-160-columns.bin").string(), nullptr), LoadResult::Loaded);
  for (int i = 0; i < 320; ++i) ASSERT_EQ(editor.PageCell(i % 160, i / 160), WideBinaryCell(i)) << "cell " << i;
  EXPECT_EQ(editor.PageCell(0, 2), kBlankCell);
}

}  // namespace
}  // namespace vx
