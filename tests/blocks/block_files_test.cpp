// Block save and block load, through the save dialogs and the file selector.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "block_test_support.h"
#include "blocks/blocks.h"
#include "load/selector_test_support.h"

namespace vx {
namespace {

using namespace keys;
using testing::kErrorTone;
using testing::Letter;
using testing::PageCells;
using testing::PageText;
using testing::PutText;
using testing::Times;

class BlockFilesTest : public testing::SelectorFixture {
 protected:
  void Press(const std::vector<uint16_t>& keys) { editor.Press(keys); }
  void Type(std::string_view text) { editor.platform.keyboard.Type(text); }
  void Mark(int column, int line, int width, int height) {
    editor.Place(column, line, 0, 0);
    Press({Alt('b')});
    Press(Times(width - 1, kRight));
    Press(Times(height - 1, kDown));
  }
  // A binary picture 80 columns wide: cell (c, l) holds 'A' + l in colour c.
  void WriteBinary(const std::string& name, int lines) {
    std::vector<uint8_t> bytes;
    for (int line = 0; line < lines; ++line) {
      for (int column = 0; column < 80; ++column) {
        bytes.push_back(static_cast<uint8_t>('A' + line));
        bytes.push_back(static_cast<uint8_t>(column));
      }
    }
    testing::WriteFile(art.Path() / name, bytes);
  }
  // Lines 0-9 of the page full of 'p'.
  void FillPage() {
    for (int line = 0; line < 10; ++line) PutText(editor, 0, line, std::string(80, 'p'), 0x1E);
  }
  // Marks a 10 x 3 block at (2, 3), loads `name` and leaves the block's window
  // at (column, line) of the loaded picture.
  void LoadInto(const std::string& name, int column, int line) {
    Mark(2, 3, 10, 3);
    editor.platform.keyboard.Push(Letter('l'));
    Type(name);
    Press({kEnter});
    ASSERT_EQ(editor.State().editMode, EditMode::BlockLoad);
    Press(Times(column, kRight));
    Press(Times(line, kDown));
  }
  EditorState& State() { return editor.State(); }
};

TEST_F(BlockFilesTest, SaveWritesTheBlockAndSaysSo) {
  PutText(editor, 0, 0, "abcdef");
  PutText(editor, 0, 1, "ghijkl");
  MarkModified(editor.editor);
  Mark(1, 0, 3, 2);
  const std::string path = (art.Path() / "part").string();
  std::string message;
  Cell messageStart;
  editor.platform.keyboard.onWait = [&] {
    if (editor.platform.keyboard.Pending() == 0 && editor.later.size() == 1) {
      message = editor.ScreenText(24);
      messageStart = editor.ScreenCell(0, 24);
    }
    editor.TypeLaterKey();
  };
  editor.Later({kSpace});
  editor.platform.keyboard.Push(Letter('s'));
  editor.platform.keyboard.Push(Letter('i'));
  Type(path);
  Press({kEnter});
  EXPECT_EQ(testing::ReadFile(path + ".ASC"), testing::Bytes("bcd\r\nhij\r\n\x1a"));
  const std::string said = path + ".ASC Saved, with 2 lines.";
  EXPECT_EQ(message.substr(0, said.size()), said);
  EXPECT_EQ(messageStart.attribute, 0x0C);
  EXPECT_EQ(editor.editor.CurrentPageInfo().modified, 0);
  EXPECT_EQ(State().editMode, EditMode::Normal);
  EXPECT_EQ(State().currentFileName, path + ".ASC");
}

TEST_F(BlockFilesTest, ACancelledOrFailedSaveBeepsAndKeepsTheOldFile) {
  testing::WriteFile(art.Path() / "kept.ASC", testing::Bytes("old"));
  PutText(editor, 0, 0, "abc");
  MarkModified(editor.editor);
  Mark(0, 0, 3, 1);
  Press({Letter('s'), kEscape});
  EXPECT_EQ(editor.platform.speaker.tones.back(), kErrorTone);
  EXPECT_EQ(State().editMode, EditMode::Normal);
  // A folder that does not exist: the bottom row says so and waits for a key.
  Mark(0, 0, 3, 1);
  editor.Later({kSpace});
  editor.platform.keyboard.Push(Letter('s'));
  editor.platform.keyboard.Push(Letter('i'));
  Type((art.Path() / "missing" / "x").string());
  Press({kEnter});
  EXPECT_EQ(editor.platform.speaker.tones.back(), kErrorTone);
  EXPECT_EQ(State().editMode, EditMode::Normal);
  EXPECT_EQ(editor.editor.CurrentPageInfo().modified, 1);
  EXPECT_EQ(testing::ReadFile(art.Path() / "kept.ASC"), testing::Bytes("old"));
}

TEST_F(BlockFilesTest, LoadPastesExactlyTheBlocksSize) {
  WriteBinary("pic.bin", 6);
  FillPage();
  const std::vector<Cell> before = PageCells(editor.editor);
  LoadInto("pic.bin", 5, 1);
  EXPECT_EQ(editor.ScreenText(0).substr(0, 23), "BLOCK LOAD:  Stamp  ESC");
  // The window over the loaded picture is highlighted.
  EXPECT_EQ(editor.ScreenCell(5, 2).attribute, HighlightAttribute(5));
  EXPECT_EQ(editor.ScreenCell(14, 4).attribute, HighlightAttribute(14));
  EXPECT_EQ(editor.ScreenCell(15, 4).attribute, 15);
  EXPECT_EQ(editor.ScreenCell(5, 5).attribute, 5);
  Press({Letter('S')});
  EXPECT_EQ(State().editMode, EditMode::Normal);
  EXPECT_EQ(editor.editor.CurrentPageInfo().modified, 1);
  const std::vector<Cell> after = PageCells(editor.editor);
  int changed = 0;
  for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
  EXPECT_EQ(changed, 30);
  EXPECT_EQ(editor.PageCell(2, 3), (Cell{'B', 5}));
  EXPECT_EQ(editor.PageCell(11, 5), (Cell{'D', 14}));
  EXPECT_EQ(editor.PageCell(12, 5), (Cell{'p', 0x1E}));
}

TEST_F(BlockFilesTest, LoadNearThePicturesEdgePastesWhatFits) {
  WriteBinary("pic.bin", 6);
  FillPage();
  LoadInto("pic.bin", 76, 0);
  Press({Letter('s')});
  EXPECT_EQ(editor.PageCell(2, 3), (Cell{'A', 76}));
  EXPECT_EQ(editor.PageCell(5, 5), (Cell{'C', 79}));
  EXPECT_EQ(editor.PageCell(6, 3), (Cell{'p', 0x1E}));
  EXPECT_EQ(editor.PageCell(11, 5), (Cell{'p', 0x1E}));
}

TEST_F(BlockFilesTest, EscapeOrAFileThatDoesNotLoadLeavesThePageAsItWas) {
  WriteBinary("pic.bin", 6);
  FillPage();
  const std::vector<Cell> before = PageCells(editor.editor);
  LoadInto("pic.bin", 3, 3);
  Press({kEscape});
  EXPECT_EQ(State().editMode, EditMode::Normal);
  EXPECT_TRUE(PageCells(editor.editor) == before);

  // A name that cannot be read: the loader says so and waits for a key.
  Mark(2, 3, 10, 3);
  editor.Later({kSpace});
  editor.platform.keyboard.Push(Letter('l'));
  Type("nothing-here.bin");
  Press({kEnter});
  EXPECT_EQ(State().editMode, EditMode::Normal);
  EXPECT_TRUE(PageCells(editor.editor) == before);
  EXPECT_TRUE(testing::InvariantsHold(State()));
}

// While a loaded block is placed the snapshot holds the page from before the
// load: a page switch or a new snapshot would lose it or overwrite another
// page with it, so both are refused with the error beep.
TEST_F(BlockFilesTest, NoPageSwitchOrWholePageFillWhileALoadedBlockIsPlaced) {
  WriteBinary("pic.bin", 6);
  FillPage();
  const std::vector<Cell> before = PageCells(editor.editor);
  LoadInto("pic.bin", 0, 0);
  Press({Alt('e'), Letter('2')});
  EXPECT_EQ(editor.editor.pages.currentPage, 1);
  EXPECT_EQ(editor.platform.speaker.tones.back(), kErrorTone);
  Press({Alt('g'), Letter('f'), kEscape});
  EXPECT_EQ(State().editMode, EditMode::BlockLoad);
  Press({kEscape});
  EXPECT_TRUE(PageCells(editor.editor) == before);
}

// Saving while a move floats or a loaded block is placed saves the user's
// whole page: the lifted block back in its place, the page from before the
// load rather than the loaded picture.
TEST_F(BlockFilesTest, SavingDuringAMoveOrABlockLoadSavesTheWholePage) {
  for (bool load : {false, true}) {
    SCOPED_TRACE(load ? "block load" : "move");
    WriteBinary("pic.bin", 6);
    editor.Place(0, 0, 0, 0);
    FillPage();
    const std::vector<Cell> before = PageCells(editor.editor);
    if (load) {
      LoadInto("pic.bin", 1, 1);
    } else {
      Mark(2, 3, 10, 3);
      Press({Letter('m'), kDown});
    }
    const std::string path = (art.Path() / (load ? "whileload" : "whilemove")).string();
    editor.Later({kSpace});
    editor.platform.keyboard.Push(Alt('s'));
    editor.platform.keyboard.Push(Letter('b'));
    Type(path);
    Press({kEnter});
    EXPECT_EQ(State().editMode, EditMode::Normal);
    EXPECT_TRUE(PageCells(editor.editor) == before);
    const std::vector<uint8_t> file = testing::ReadFile(path + ".BIN");
    ASSERT_EQ(file.size(), 10u * 160);
    EXPECT_EQ(file[(3 * 80 + 2) * 2], 'p');
  }
}

}  // namespace
}  // namespace vx
