// A picture's own colours and font go with the page it is loaded into: shown,
// kept per page, given up when the page starts afresh, and not taken from a
// block.
#include <gtest/gtest.h>

#include <string>

#include "core/editor.h"
#include "core/refresh.h"
#include "core/view.h"
#include "formats/format_table.h"
#include "load/load_picture.h"
#include "platform/key_codes.h"
#include "formats/load_test_support.h"
#include "test_editor.h"

namespace vx {
namespace {

PicturePalette TestPalette() {
  PicturePalette palette;
  palette.colours[1] = Rgb{0x12, 0x34, 0x56};
  palette.colours[15] = Rgb{0xFE, 0xDC, 0xBA};
  return palette;
}

PictureFont TestFont() {
  PictureFont font;
  font.height = 8;
  font.rows.assign(8 * 256, 0x81);
  return font;
}

// A reader that draws one cell and tells of its palette and font, as the
// formats that bring them do.
LoadEnding ReadWithLook(ByteSource&, PageView page, LoadMonitor& monitor) {
  page.Clear();
  monitor.PaletteRead(TestPalette());
  monitor.FontRead(TestFont());
  page.WritableLine(0)[0] = Cell{'L', 0x1F};
  return LoadEnding::Complete;
}

const formats::FileFormat kWithLook{.name = "LOOK", .read = ReadWithLook};

class PageLookTest : public ::testing::Test {
 protected:
  PageLookTest() {
    testing::WriteFile(editor.folder.Path() / "look.xyz", {'x'});
    testing::WriteFile(editor.folder.Path() / "plain.ans", {'p'});
  }
  std::string Path(const char* name) const { return (editor.folder.Path() / name).string(); }
  PageInfo& Info() { return editor.editor.CurrentPageInfo(); }
  const std::array<Rgb, 16>& Shown() {
    RefreshPicture(editor.editor);
    return editor.platform.screen.Colours();
  }

  testing::TestEditor editor;
};

TEST_F(PageLookTest, ThePageTakesThePicturesLookAndShowsIt) {
  ASSERT_EQ(LoadFile(editor.editor, Path("look.xyz"), &kWithLook), LoadResult::Loaded);
  ASSERT_TRUE(Info().palette.has_value());
  ASSERT_TRUE(Info().font.has_value());
  EXPECT_EQ(*Info().palette, TestPalette());
  EXPECT_EQ(*Info().font, TestFont());
  EXPECT_EQ(Shown(), TestPalette().colours);
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'L', 0x1F}));

  // The other page has its own: none.
  ShowPage(editor.editor, 2);
  EXPECT_FALSE(Info().palette.has_value());
  EXPECT_EQ(editor.platform.screen.Colours(), kVgaColours);
  ShowPage(editor.editor, 1);
  EXPECT_EQ(editor.platform.screen.Colours(), TestPalette().colours);

  // A block read from a file is drawn in the page's colours.
  ShowPage(editor.editor, 2);
  LoadFileWithReport(editor.editor, Path("look.xyz"), &kWithLook, PageLook::Keep);
  EXPECT_FALSE(Info().palette.has_value());
  EXPECT_FALSE(Info().font.has_value());
  ShowPage(editor.editor, 1);

  // A picture without them brings the VGA's back.
  ASSERT_EQ(LoadFile(editor.editor, Path("plain.ans"), nullptr), LoadResult::Loaded);
  EXPECT_FALSE(Info().palette.has_value());
  EXPECT_FALSE(Info().font.has_value());
  EXPECT_EQ(Shown(), kVgaColours);
}

TEST_F(PageLookTest, ClearingThePageGivesItUp) {
  ASSERT_EQ(LoadFile(editor.editor, Path("look.xyz"), &kWithLook), LoadResult::Loaded);
  editor.Press({keys::Alt('c'), keys::CharacterKey('y')});
  EXPECT_EQ(editor.PageCell(0, 0), kBlankCell);
  EXPECT_FALSE(Info().palette.has_value());
  EXPECT_FALSE(Info().font.has_value());
  EXPECT_EQ(editor.platform.screen.Colours(), kVgaColours);
}

}  // namespace
}  // namespace vx
