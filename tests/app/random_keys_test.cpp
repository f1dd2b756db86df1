#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "app/key_bindings.h"
#include "app/main_loop.h"
#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::EditorOptions;
using testing::InFolder;
using testing::InvariantsHold;
using testing::TestEditor;

std::vector<uint16_t> RandomKeys(std::mt19937& random, int count) {
  std::vector<uint16_t> pool;
  for (const KeyBinding& row : KeyTable()) pool.push_back(row.code);
  std::uniform_int_distribution<int> kind(0, 9), any(0, 0xFFFF), pick(0, 1 << 30);
  std::vector<uint16_t> keys;
  for (int i = 0; i < count; ++i) {
    const int k = kind(random);
    if (k < 6) {
      keys.push_back(pool[pick(random) % pool.size()]);
    } else if (k < 9) {
      keys.push_back(keys::CharacterKey(static_cast<uint8_t>(any(random))));
    } else {
      keys.push_back(static_cast<uint16_t>(any(random)));
    }
  }
  return keys;
}

TEST(RandomKeys, ThousandsOfKeysKeepEveryInvariant) {
  struct Config {
    const char* name;
    void (*configure)(ConfigRecord&);
  };
  const Config configs[] = {
      {"80 x 25", nullptr},
      {"160 x 25", testing::WideCanvas},
      {"80 x 50, full screen", [](ConfigRecord& r) { r.screenResolution = 1; r.startFullScreen = 1; }},
      {"160 x 50, one page", [](ConfigRecord& r) { r.screenWidth = 1; r.screenResolution = 1; r.maxPages = 1; }},
  };
  std::mt19937 random(20261216);
  for (const Config& config : configs) {
    SCOPED_TRACE(config.name);
    TestEditor test(EditorOptions{.configure = config.configure});
    // Whatever the keys save or load stays in the test's folder.
    InFolder inside(test.folder.Path());
    const std::vector<uint16_t> keys = RandomKeys(random, 12000);
    // The keys come as a user types them: one whenever the program waits. Once
    // they are used up, prompts still open get ESC and "n" until they close.
    size_t next = 0;
    int answers = 0;
    test.platform.keyboard.onWait = [&] {
      if (test.platform.keyboard.Pending() > 0) return;
      if (next < keys.size()) {
        test.platform.keyboard.Push(keys[next++]);
      } else if (answers++ < 100) {
        test.platform.keyboard.Push(answers % 2 != 0 ? keys::kEscape : keys::CharacterKey('n'));
      }
    };
    int pass = 0;
    while (next < keys.size()) {
      RunLoopPass(test.editor, 0);
      test.State().quitRequested = false;
      if (pass++ % 97 == 0) test.platform.keyboard.SetScrollLock(!test.platform.keyboard.ScrollLock());
      ASSERT_TRUE(InvariantsHold(test.State())) << "after key " << std::hex << test.State().lastKey << std::dec
                                                << " (pass " << pass << ")";
    }
    EXPECT_GT(pass, 1000);  // many keys were commands, not only answers to prompts and dialogs
  }
}

std::vector<Cell> WorkingPage(Editor& editor) {
  std::vector<Cell> cells;
  for (int line = 0; line <= editor.state.lastLine; ++line) {
    cells.insert(cells.end(), LineAt(editor, line), LineAt(editor, line) + editor.state.canvasWidth);
  }
  return cells;
}

// Random editing keys, undo and redo among them, on both pages: afterwards each
// page is undone back to the blank page it started as, and redone to exactly
// the page the keys left. The commands that start the pages anew, leave the
// editor or hand it to other programs are left out; everything else that
// changes cells is in.
TEST(RandomKeys, UndoBackToTheStartAndRedoToTheEndGiveThePagesExactly) {
  const std::vector<uint16_t> leftOut = {keys::Alt('o'), keys::Alt('x'), keys::Alt('j'), keys::Alt('s'),
                                         keys::Alt('l'), keys::Alt('v'), keys::Alt('h'), keys::Alt('d')};
  struct Config {
    const char* name;
    void (*configure)(ConfigRecord&);
  };
  const Config configs[] = {
      {"80 x 25", nullptr},
      {"160 x 50", [](ConfigRecord& r) { r.screenWidth = 1; r.screenResolution = 1; }},
  };
  std::mt19937 random(20270105);
  for (const Config& config : configs) {
    SCOPED_TRACE(config.name);
    TestEditor test(EditorOptions{.configure = config.configure});
    InFolder inside(test.folder.Path());
    ASSERT_EQ(test.editor.pages.pageCount, 2);
    // Every step kept: the check is of going back all the way.
    test.editor.history.SetLimit(SIZE_MAX);
    const std::vector<Cell> blank = WorkingPage(test.editor);
    std::vector<uint16_t> keys;
    for (uint16_t key : RandomKeys(random, 4000)) {
      if (std::find(leftOut.begin(), leftOut.end(), key) == leftOut.end()) keys.push_back(key);
      // A page switch is answered with a page, so that both pages are drawn on.
      if (key == keys::Alt('e')) keys.push_back(keys::CharacterKey(keys.size() % 2 != 0 ? '1' : '2'));
      // Undo and redo come often enough to interleave with the changes.
      if (key % 11 == 0) keys.push_back(key % 2 == 0 ? keys::Alt('r') : keys::Alt('n'));
    }
    size_t next = 0;
    int answers = 0;
    test.platform.keyboard.onWait = [&] {
      if (test.platform.keyboard.Pending() > 0) return;
      if (next < keys.size()) {
        test.platform.keyboard.Push(keys[next++]);
      } else if (answers++ < 100) {
        test.platform.keyboard.Push(answers % 2 != 0 ? keys::kEscape : keys::CharacterKey('n'));
      }
    };
    while (next < keys.size()) {
      RunLoopPass(test.editor, 0);
      test.State().quitRequested = false;
    }
    test.platform.keyboard.onWait = nullptr;
    // ESC ends a block mode.
    for (int i = 0; i < 3 && test.State().editMode != EditMode::Normal; ++i) test.Press({keys::kEscape});
    ASSERT_EQ(test.State().editMode, EditMode::Normal);
    RunLoopPass(test.editor, 0);

    for (int page : {test.editor.pages.currentPage, 3 - test.editor.pages.currentPage}) {
      SCOPED_TRACE(page);
      if (test.editor.pages.currentPage != page) test.Press({keys::Alt('e'), keys::CharacterKey('0' + page)});
      ASSERT_EQ(test.editor.pages.currentPage, page);
      RunLoopPass(test.editor, 0);  // a change the page had while away is a step too
      const std::vector<Cell> end = WorkingPage(test.editor);
      const size_t steps = test.editor.history.UndoCount(page);
      const size_t redo = test.editor.history.RedoCount(page);
      test.Press(std::vector<uint16_t>(steps, keys::Alt('r')));
      EXPECT_TRUE(WorkingPage(test.editor) == blank) << steps << " steps back";
      test.Press(std::vector<uint16_t>(steps + redo, keys::Alt('n')));
      test.Press(std::vector<uint16_t>(redo, keys::Alt('r')));
      EXPECT_TRUE(WorkingPage(test.editor) == end);
      ASSERT_TRUE(InvariantsHold(test.State()));
    }
  }
}

}  // namespace
}  // namespace vx
