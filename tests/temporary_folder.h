/*
 * Gives a test its own directory, made in the constructor and deleted with its contents in the
 * destructor; copying is disabled so that two objects never delete the same one.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace vx::testing {

// A fresh temporary folder, removed again at the end of the test.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellumax-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the writable buffer of `pattern`.
    path_ = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    // Restores access a test may have removed, which would keep remove_all from deleting the
    // contents.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vx::testing
