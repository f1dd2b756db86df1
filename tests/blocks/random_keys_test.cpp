// Random keys in every block mode and in the shapes. Each page line is an allocation of its own,
// so under the address sanitizer a write outside the page stops the run.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>

#include "app/main_loop.h"
#include "block_test_support.h"
#include "blocks/blocks.h"

namespace vx {
namespace {

using namespace keys;
using testing::EditorOptions;
using testing::InFolder;
using testing::InvariantsHold;
using testing::Letter;
using testing::TestEditor;

// Keys that reach the block modes and the shapes often: marking and Alt+W,
// the block menu's, the floating block's and the shapes' letters, movements, page and view switches, the global
// commands, and the answers the prompts take. Exit, shell, setup and load are
// left out: they leave the block modes' ground.
std::vector<uint16_t> BlockKeys(std::mt19937& random, int count) {
  const std::array<uint16_t, 36> movements = {
      kUp,   kDown,    kLeft,     kRight,     kPageUp, kPageDown, kHome,   kEnd,    kTab,
      kShiftTab, kUp,  kDown,     kLeft,      kRight,  kRight,    kDown,   Alt('b'), Alt('b'),
      Alt('b'), kEscape, kEscape, Alt('g'),   Alt('e'), Alt('m'),  kCtrlPrintScreen, kEnter, F(1),
      Alt('r'), kSpace, Alt('s'), kRight, kDown, kRight, kDown, Alt('w'), Alt('w'),
  };
  const char letters[] = "cmfedoltsxyvwupakbrCMSXYVW12390.#";
  std::uniform_int_distribution<int> kind(0, 9), pick(0, 1 << 30);
  std::vector<uint16_t> keys;
  for (int i = 0; i < count; ++i) {
    if (kind(random) < 6) {
      keys.push_back(movements[pick(random) % movements.size()]);
    } else {
      keys.push_back(Letter(letters[pick(random) % (sizeof letters - 1)]));
    }
  }
  return keys;
}

// After each key: the cursor on its canvas cell and on the picture, the view
// inside the canvas, the floating or loaded block inside the page, and the
// shapes' bar on the top row while they are drawn.
::testing::AssertionResult BlockInvariantsHold(TestEditor& test) {
  const EditorState& s = test.State();
  if (auto held = InvariantsHold(s); !held) return held;
  if (s.editMode != EditMode::Normal && s.statusRows != 1) return ::testing::AssertionFailure() << "no status line";
  if (s.editMode == EditMode::Shape && !test.ScreenText(0).starts_with("SHAPE: Line  Rectangle  Box  Ellipse  ESC")) {
    return ::testing::AssertionFailure() << "no shapes' bar: " << test.ScreenText(0);
  }
  if (s.editMode == EditMode::BlockCopy || s.editMode == EditMode::BlockMove) {
    if (s.blockLeft + s.floatWidth > s.canvasWidth || s.blockTop + s.floatHeight - 1 > s.lastLine ||
        s.floatWidth == 0 || s.floatHeight == 0) {
      return ::testing::AssertionFailure() << "floating block's source outside the page";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(BlockRandomKeys, EveryBlockModeKeepsTheInvariantsAndKeepsAnswering) {
  struct Config {
    const char* name;
    void (*configure)(ConfigRecord&);
  };
  const Config configs[] = {
      {"80 x 25", nullptr},
      {"160 x 25", testing::WideCanvas},
      {"80 x 50, full screen", [](ConfigRecord& r) { r.screenResolution = 1; r.startFullScreen = 1; }},
      {"160 x 50, full screen, one page",
       [](ConfigRecord& r) { r.screenWidth = 1; r.screenResolution = 1; r.maxPages = 1; r.startFullScreen = 1; }},
  };
  std::mt19937 random(1216);
  for (const Config& config : configs) {
    SCOPED_TRACE(config.name);
    TestEditor test(EditorOptions{.configure = config.configure});
    InFolder inside(test.folder.Path());
    for (int line = 0; line <= test.State().lastLine; line += 3) {
      testing::PutText(test, line % 70, line, "\xDA\xC4\xBF text \xDD", static_cast<uint8_t>(line));
    }
    const std::vector<uint16_t> keys = BlockKeys(random, 15000);
    size_t next = 0;
    int answers = 0;
    test.platform.keyboard.onWait = [&] {
      if (test.platform.keyboard.Pending() > 0) return;
      if (next < keys.size()) {
        test.platform.keyboard.Push(keys[next++]);
      } else if (answers++ < 100) {
        test.platform.keyboard.Push(answers % 2 != 0 ? kEscape : Letter('n'));
      }
    };
    std::map<EditMode, int> passesIn;
    while (next < keys.size()) {
      RunLoopPass(test.editor, 0);
      test.State().quitRequested = false;
      ++passesIn[test.State().editMode];
      ASSERT_TRUE(BlockInvariantsHold(test))
          << "after key " << std::hex << test.State().lastKey << std::dec << " in mode "
          << static_cast<int>(test.State().editMode);
    }
    for (EditMode mode : {EditMode::BlockMark, EditMode::BlockCopy, EditMode::BlockMove, EditMode::Shape}) {
      EXPECT_GT(passesIn[mode], 100) << "mode " << static_cast<int>(mode);
    }
    // Whatever mode the keys left, ESC brings the editor back to drawing; in
    // drawing ESC opens the quick palette, which a further ESC closes.
    test.platform.keyboard.onWait = [&] {
      if (test.platform.keyboard.Pending() == 0) test.platform.keyboard.Push(kEscape);
    };
    test.Press({kEscape, kEscape});
    if (test.State().editMode == EditMode::Normal) test.Press({Alt('b'), kEscape});
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
    test.Press({Alt('w'), kRight, kDown});
    EXPECT_EQ(test.State().editMode, EditMode::Shape);
    test.Press({kEscape});
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
  }
}

}  // namespace
}  // namespace vx
