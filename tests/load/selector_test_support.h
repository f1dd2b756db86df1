#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "formats/load_test_support.h"
#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx::testing {

// An editor whose process works in a temporary art folder, with $HOME another
// temporary folder; both are put back after the test, as the selector moves the
// current folder.
class SelectorFixture : public ::testing::Test {
 protected:
  SelectorFixture() : savedDirectory_(std::filesystem::current_path()) {
    if (const char* home = std::getenv("HOME")) savedHome_ = home;
    setenv("HOME", home.Path().c_str(), 1);
    std::filesystem::current_path(art.Path());
  }
  ~SelectorFixture() override {
    std::filesystem::current_path(savedDirectory_);
    if (savedHome_) {
      setenv("HOME", savedHome_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
  }

  void MakeFiles(std::initializer_list<const char*> names, const std::filesystem::path& where) {
    for (const char* name : names) WriteFile(where / name, Bytes(name));
  }
  void MakeFiles(std::initializer_list<const char*> names) { MakeFiles(names, art.Path()); }

  void Queue(std::initializer_list<uint16_t> codes) { editor.platform.keyboard.Push(codes); }
  void QueueText(std::string_view text) { editor.platform.keyboard.Type(text); }

  std::string Folder(const TemporaryFolder& folder) const {
    return std::filesystem::canonical(folder.Path()).string() + "/";
  }

  TemporaryFolder home;
  TemporaryFolder art;
  TestEditor editor;

 private:
  std::filesystem::path savedDirectory_;
  std::optional<std::string> savedHome_;
};

}  // namespace vx::testing
