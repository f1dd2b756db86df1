#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "app/features.h"
#include "app/main_loop.h"
#include "headless_editor.h"

namespace vx::testing {

// A headless editor with the program's features, driven by keys through the
// main loop.
class TestEditor : public HeadlessEditor {
 public:
  explicit TestEditor(EditorOptions options = {}) : HeadlessEditor(options, InstallFeatures) {
    platform.keyboard.onWait = [this] { TypeLaterKey(); };
  }
  // Presses each key through the main loop.
  void Press(std::initializer_list<uint16_t> codes) { Press(std::vector<uint16_t>(codes)); }
  // Keys typed one at a time whenever the program waits with nothing queued, as
  // a person answers a prompt once it shows (prompts may drop keys typed ahead).
  void Later(std::initializer_list<uint16_t> codes) { later.insert(later.end(), codes); }
  void TypeLaterKey() {
    if (platform.keyboard.Pending() == 0 && !later.empty()) {
      platform.keyboard.Push(later.front());
      later.pop_front();
    }
  }

  // Queues the keys, then runs the main loop until they are used up; a prompt
  // that a key opens reads the keys after it.
  void Press(const std::vector<uint16_t>& codes) {
    for (uint16_t code : codes) platform.keyboard.Push(code);
    while (platform.keyboard.Pending() != 0) RunLoopPass(editor, 0);
  }
  void Type(std::string_view text) {
    platform.keyboard.Type(text);
    while (platform.keyboard.Pending() != 0) RunLoopPass(editor, 0);
  }

  std::deque<uint16_t> later;
};

}  // namespace vx::testing
