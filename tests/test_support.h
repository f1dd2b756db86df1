#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/text_screen.h"

// What tests need besides an editor: temporary folders and the text of a screen.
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

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Works in `folder` while the guard lives, for whatever a test saves or loads
// by a bare name; the previous working folder comes back at the end.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// The characters of `count` cells of a screen row from `column`, character 0
// read as a space.
inline std::string ScreenRowText(const TextScreen& screen, int row, int column = 0, int count = 80) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const uint8_t character = screen.At(column + i, row).character;
    text.push_back(character == 0 ? ' ' : static_cast<char>(character));
  }
  return text;
}

}  // namespace vx::testing
