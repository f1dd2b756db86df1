#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/editor.h"
#include "core/main_loop.h"
#include "platform/headless.h"

namespace vx::testing {

// A fresh temporary folder, removed again at the end of the test.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellumax-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct EditorOptions {
  bool xmsPresent = true;
  uint32_t xmsKb = XmsDriver::kDefaultCapacityKb;
  // Adjusts the factory settings before set-up reads them.
  void (*configure)(ConfigRecord&) = nullptr;
};

// An editor on a headless platform, set up like at start-up, with its settings
// file in a temporary folder.
class TestEditor {
 public:
  explicit TestEditor(EditorOptions options = {})
      : platform(options.xmsPresent, options.xmsKb), editor(platform.Services()) {
    editor.configFile.programPath = (folder.Path() / "vellumax.cfg").string();
    if (options.configure != nullptr) {
      ConfigRecord record;
      ResetConfig(record);
      options.configure(record);
      ConfigFile file{editor.configFile.programPath};
      EXPECT_EQ(WriteConfig(record, file), 0);
    }
    editor.state.xmsPresent = platform.xms.Detect();
    editor.state.startMemory = platform.host.freeMemory;
    EXPECT_TRUE(SetUp(editor));
  }

  // Presses each key through the main loop.
  void Press(std::initializer_list<uint16_t> codes) {
    for (uint16_t code : codes) {
      platform.keyboard.Push(code);
      RunLoopPass(editor, 0);
    }
  }
  void Type(std::string_view text) {
    platform.keyboard.Type(text);
    while (platform.keyboard.Pending() != 0) RunLoopPass(editor, 0);
  }

  Cell PageCell(int column, int line) { return CellAt(editor, column, line); }
  Cell ScreenCell(int column, int row) { return platform.screen.At(column, row); }
  // The characters of a screen row, character 0 read as a space.
  std::string ScreenText(int row) {
    std::string text;
    for (const Cell& cell : platform.screen.Row(row)) text.push_back(cell.character == 0 ? ' ' : static_cast<char>(cell.character));
    return text;
  }
  EditorState& State() { return editor.state; }

  TemporaryFolder folder;
  HeadlessPlatform platform;
  Editor editor;
};

}  // namespace vx::testing
