#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
}  // namespace vx
