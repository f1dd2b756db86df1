/*
 * Builds headless editors from hand-made configuration records and checks what set-up leaves in
 * the state, the page memory and the page info. Each `configure` function is handed over with the
 * constructor's options, so a test can read the results straight after construction. The later
 * tests run set-up a second time, bring a page back from a snapshot, and work out attribute bytes
 * from a bare EditorState.
 */
#include <gtest/gtest.h>

#include "core/refresh.h"
#include "platform/key_codes.h"
#include "headless_editor.h"

namespace vx {
namespace {

using testing::EditorOptions;
using testing::HeadlessEditor;

TEST(SetUp, GeometryFollowsTheStoredWidth) {
  struct Case {
    void (*configure)(ConfigRecord&);
    int width;
    int lastLine;
  };
  // Both shapes hold 80000 cells, as 80 by 1000 or 160 by 500. The value 7 selects no width of its
  // own and gives the same page as 0.
  const Case cases[] = {
      {[](ConfigRecord& r) { r.screenWidth = 0; }, 80, 999},
      {[](ConfigRecord& r) { r.screenWidth = 1; }, 160, 499},
      {[](ConfigRecord& r) { r.screenWidth = 7; }, 80, 999},
  };
  for (const Case& c : cases) {
    HeadlessEditor test(EditorOptions{.configure = c.configure});
    EXPECT_EQ(test.State().canvasWidth, c.width);
    EXPECT_EQ(test.State().lastLine, c.lastLine);
    EXPECT_EQ(test.State().lineBytes, 2 * c.width);
    EXPECT_EQ(test.editor.pages.workingLines[c.lastLine][c.width - 1], kBlankCell);
    // The guard keeps the index inside the line table when the page's last line is also the
    // table's last entry.
    if (c.lastLine + 1 < kTableLines) {
      EXPECT_EQ(test.editor.pages.workingLines[c.lastLine + 1], nullptr);
    }
  }
}

TEST(SetUp, StartsFromTheSettings) {
  HeadlessEditor test(EditorOptions{.configure = [](ConfigRecord& r) {
    // 23 is 16 + 7: the 16 becomes blink 1 and the rest foreground 7, so with background 0 the
    // attribute is 0x80 | 0x00 | 0x07 = 0x87.
    r.defaultForeground = 23;
    r.defaultBackground = 0;
    r.screenResolution = 1;
    r.startFullScreen = 1;
    r.autoSauce = 1;
    std::copy_n("Artist", 6, r.defaultSauceAuthor.begin());
  }});
  const EditorState& state = test.State();
  EXPECT_EQ(state.foreground, 7);
  EXPECT_EQ(state.blink, 1);
  EXPECT_EQ(state.attribute, 0x87);
  EXPECT_TRUE(state.lines50);
  EXPECT_EQ(state.screenRows, 50);
  EXPECT_EQ(test.platform.screen.Rows(), 50);
  // Full screen leaves no status row, so the picture gets all 50 rows and starts at row 1.
  EXPECT_EQ(state.statusRows, 0);
  EXPECT_EQ(state.pictureRows, 50);
  EXPECT_EQ(state.screenRow, 1);
  for (int page = 0; page < 2; ++page) {
    const PageInfo& info = test.editor.pageInfo[page];
    EXPECT_EQ(info.useSauce, 1);
    EXPECT_EQ(std::string(info.sauce.bytes.begin() + 42, info.sauce.bytes.begin() + 48), "Artist");
    EXPECT_EQ(std::string(info.sauce.bytes.begin() + 62, info.sauce.bytes.begin() + 78), "Quib Productions");
  }
}

TEST(SetUp, WithoutVgaTheFiftyLineSettingIsIgnored) {
  HeadlessEditor test(EditorOptions{.configure = [](ConfigRecord& r) { r.screenResolution = 1; }, .vgaPresent = false});
  EXPECT_FALSE(test.State().lines50);
  EXPECT_EQ(test.State().screenRows, 25);
}

TEST(SetUp, PageCountFollowsTheSettingsAndTheDriver) {
  struct Case {
    EditorOptions options;
    int pages;
  };
  // A default set-up has two pages and takes 320 KB, as the end of the next test shows; 300 KB
  // falls short of that and 500 KB covers it.
  const Case cases[] = {
      {{}, 2},
      {{.xmsPresent = false}, 1},
      {{.xmsKb = 300}, 1},
      {{.xmsKb = 500}, 2},
      {{.configure = [](ConfigRecord& r) { r.useXms = 0; }}, 1},
      {{.configure = [](ConfigRecord& r) { r.maxPages = 1; }}, 1},
  };
  for (const Case& c : cases) {
    HeadlessEditor test(c.options);
    EXPECT_EQ(test.editor.pages.pageCount, c.pages);
  }
}

TEST(SetUp, RunningAgainEmptiesThePagesAndForgetsTheState) {
  HeadlessEditor test;
  CellAt(test.editor, 3, 3) = Cell{'x', 0x1F};
  TakeSnapshot(test.editor);
  MarkModified(test.editor);
  test.State().cursorColumn = 40;
  test.State().screenColumn = 41;
  test.State().currentSet = 5;
  // Giving the pages back first lets the last check count the 320 KB of a single set-up.
  ReleasePages(test.editor.pages, test.platform.xms);
  // Inside a test body a plain `SetUp` would find the member of GoogleTest's Test class, hence the
  // `vx::`.
  ASSERT_TRUE(vx::SetUp(test.editor));
  EXPECT_EQ(test.PageCell(3, 3), kBlankCell);
  EXPECT_FALSE(test.State().undoValid);
  EXPECT_FALSE(test.editor.CurrentPageInfo().modified);
  EXPECT_EQ(test.State().cursorColumn, 0);
  EXPECT_EQ(test.State().screenColumn, 1);
  EXPECT_EQ(test.State().currentSet, 0);
  EXPECT_EQ(test.platform.xms.QueryFree().totalKb, XmsDriver::kDefaultCapacityKb - 320);
}

TEST(Snapshot, RestoreBringsBackTheWholePage) {
  HeadlessEditor test;
  CellAt(test.editor, 0, 0) = Cell{'a', 1};
  CellAt(test.editor, 79, 999) = Cell{'z', 2};
  TakeSnapshot(test.editor);
  EXPECT_TRUE(test.State().undoValid);
  ClearLines(test.editor, test.editor.pages.workingLines);
  RestoreSnapshot(test.editor);
  EXPECT_EQ(test.PageCell(0, 0), (Cell{'a', 1}));
  EXPECT_EQ(test.PageCell(79, 999), (Cell{'z', 2}));
}

TEST(Colours, ComposeAttributeByMode) {
  EditorState state;
  state.foreground = 14;
  state.background = 1;
  state.blink = 1;
  EXPECT_EQ(ComposeAttribute(state), 0x9E);
  state.blinkMode = false;
  // Background 9 fills the whole high half of the byte: 0x90 | 0x0E is again 0x9E.
  state.background = 9;
  EXPECT_EQ(ComposeAttribute(state), 0x9E);
  EXPECT_EQ(SplitDefaultForeground(23).foreground, 7);
  EXPECT_EQ(SplitDefaultForeground(23).blink, 1);
  EXPECT_EQ(SplitDefaultForeground(15).blink, 0);
}

}  // namespace
}  // namespace vx
