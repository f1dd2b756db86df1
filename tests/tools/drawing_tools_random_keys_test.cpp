// Random keys and mouse changes in pixel and mirror mode and through the flood
// fill's bar. Each page line is an allocation of its own, so under the address
// sanitizer a write outside the page stops the run.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "app/main_loop.h"
#include "blocks/block_test_support.h"

namespace vx {
namespace {

using namespace keys;
using testing::EditorOptions;
using testing::InFolder;
using testing::InvariantsHold;
using testing::Letter;
using testing::TestEditor;

// After each pass: the cursor and view on the canvas, and in Normal mode the
// status line (when the screen has one) naming the modes that are on.
::testing::AssertionResult ToolInvariantsHold(TestEditor& test) {
  const EditorState& s = test.State();
  if (auto held = InvariantsHold(s); !held) return held;
  if (s.pixelHalf > 1) return ::testing::AssertionFailure() << "half " << int(s.pixelHalf);
  if (!s.pixelMode && s.pixelHalf != 0) return ::testing::AssertionFailure() << "a half outside pixel mode";
  if (s.editMode != EditMode::Normal || s.statusRows == 0) return ::testing::AssertionSuccess();
  const std::string top = test.ScreenText(0);
  if (top[0] != '(') return ::testing::AssertionFailure() << "no status line: " << top;
  const bool pixel = top.find("Pix", 11) < 20, mirror = top.find("Mir", 11) < 20;
  if (pixel != s.pixelMode || mirror != s.mirrorMode) return ::testing::AssertionFailure() << "status line " << top;
  return ::testing::AssertionSuccess();
}

TEST(DrawingToolsRandomKeys, PixelMirrorAndFillKeepTheInvariantsAndEscapeLeaves) {
  const std::array<uint16_t, 36> pool = {
      Alt('p'), Alt('p'), Alt('f'), Alt('k'), kUp,      kDown,    kDown,    kLeft,   kRight,
      kSpace,   kSpace,   kDelete,  kBackspace, kPageUp, kPageDown, kHome,  kEnd,    kEnter,
      kInsert,  Alt('z'), kCtrlUp,  kCtrlRight, F(1),   F(3),     Alt('e'), Alt('m'), kCtrlPrintScreen,
      kEscape,  Letter('a'), Letter('c'), Letter('f'), Letter('k'), Letter('b'), Letter('#'), Alt('b'), Alt('r'),
  };
  struct Config {
    const char* name;
    void (*configure)(ConfigRecord&);
  };
  const Config configs[] = {
      {"80 x 25", nullptr},
      {"160 x 50, full screen", [](ConfigRecord& r) { r.screenWidth = 1; r.screenResolution = 1; r.startFullScreen = 1; }},
  };
  std::mt19937 random(2301);
  for (const Config& config : configs) {
    SCOPED_TRACE(config.name);
    TestEditor test(EditorOptions{.configure = config.configure});
    test.State().mousePresent = true;
    InFolder inside(test.folder.Path());
    for (int line = 0; line <= test.State().lastLine; line += 4) {
      testing::PutText(test, line % 60, line, "\xDF\xDC\xDB ab \xDA\xC4\xBF", static_cast<uint8_t>(line * 7));
    }
    std::uniform_int_distribution<int> pick(0, 1 << 30);
    int keysLeft = 12000, answers = 0, pixelPasses = 0, mirrorPasses = 0;
    test.platform.keyboard.onWait = [&] {
      if (test.platform.keyboard.Pending() > 0) return;
      if (keysLeft > 0) {
        --keysLeft;
        if (pick(random) % 5 == 0) {
          // The pointer somewhere on the screen, a button or none, either half.
          const int bits = pick(random);
          test.platform.keyboard.Push(MouseReading{.column = 1 + bits % 80,
                                                   .row = 1 + (bits >> 7) % test.State().screenRows,
                                                   .left = (bits >> 13) % 3 == 0,
                                                   .right = (bits >> 15) % 5 == 0,
                                                   .half = (bits >> 17) & 1});
        } else {
          test.platform.keyboard.Push(pool[pick(random) % pool.size()]);
        }
      } else if (answers++ < 100) {
        test.platform.keyboard.Push(answers % 2 != 0 ? kEscape : Letter('n'));
      }
    };
    while (keysLeft > 0) {
      RunLoopPass(test.editor, 0);
      test.State().quitRequested = false;
      pixelPasses += test.State().pixelMode;
      mirrorPasses += test.State().mirrorMode;
      ASSERT_TRUE(ToolInvariantsHold(test)) << "after key " << std::hex << test.State().lastKey;
    }
    EXPECT_GT(pixelPasses, 1000);
    EXPECT_GT(mirrorPasses, 1000);
    // ESC, as often as it takes, brings the editor back to Normal drawing.
    test.platform.keyboard.onWait = [&] {
      if (test.platform.keyboard.Pending() == 0) test.platform.keyboard.Push(kEscape);
    };
    test.Press({kEscape, kEscape});
    EXPECT_EQ(test.State().editMode, EditMode::Normal);
    EXPECT_FALSE(test.State().pixelMode);
  }
}

}  // namespace
}  // namespace vx
