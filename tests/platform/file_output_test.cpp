#include "platform/file_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_errors.h"
#include "test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The names in `folder`, sorted: what a write left behind.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteNewFile, AllOrNothingAndNeverOverAnExistingNameUnlessAsked) {
  testing::TemporaryFolder folder;
  const fs::path file = folder.Path() / "out.bin";
  ASSERT_EQ(WriteNewFile(file.string(), "first", NameInUse::Keep).error, 0);
  EXPECT_EQ(WriteNewFile(file.string(), "second", NameInUse::Keep).error, EEXIST);
  EXPECT_EQ(testing::ReadWholeFile(file), "first");
  EXPECT_EQ(WriteNewFile(file.string(), "third", NameInUse::Replace).error, 0);
  EXPECT_EQ(testing::ReadWholeFile(file), "third");
  // A dangling link is a name in use too: the file it points at is not made.
  fs::create_symlink(folder.Path() / "elsewhere", folder.Path() / "link.bin");
  EXPECT_EQ(WriteNewFile((folder.Path() / "link.bin").string(), "x", NameInUse::Keep).error, EEXIST);
  EXPECT_FALSE(fs::exists(folder.Path() / "elsewhere"));
  fs::create_directory(folder.Path() / "dir.bin");
  EXPECT_NE(WriteNewFile((folder.Path() / "dir.bin").string(), "x", NameInUse::Replace).error, 0);
  EXPECT_NE(WriteNewFile((folder.Path() / "missing" / "x.bin").string(), "x", NameInUse::Keep).error, 0);
  // No temporary file is left behind by any of them.
  EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"dir.bin", "link.bin", "out.bin"}));
}

// Replace puts a file in place of a link, and leaves the file the link led to
// alone; what is neither a file nor a link stays.
TEST(WriteNewFile, ReplaceTakesTheLinkItselfAndRefusesFoldersAndFifos) {
  testing::TemporaryFolder folder;
  const fs::path target = folder.Path() / "target.bin";
  const fs::path link = folder.Path() / "link.bin";
  const fs::path fifo = folder.Path() / "fifo.bin";
  const fs::path subfolder = folder.Path() / "dir.bin";
  ASSERT_EQ(WriteNewFile(target.string(), "old", NameInUse::Keep).error, 0);
  fs::create_symlink(target, link);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(subfolder);

  const NewFileResult written = WriteNewFile(link.string(), "new", NameInUse::Replace);
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.path, link.string());
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(testing::ReadWholeFile(link), "new");
  EXPECT_EQ(testing::ReadWholeFile(target), "old");
  EXPECT_EQ(WriteNewFile(fifo.string(), "x", NameInUse::Replace).error, kNotRegularFile);
  EXPECT_EQ(WriteNewFile(subfolder.string(), "x", NameInUse::Replace).error, EISDIR);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"dir.bin", "fifo.bin", "link.bin", "target.bin"}));
}

// The numbered names: the number goes before the extension of the last
// component, and a name with no extension (a leading dot starts none) ends in it.
TEST(WriteNewFile, NumberedNamesGoBeforeTheExtension) {
  struct Case {
    const char* name;
    const char* second;
  };
  const Case cases[] = {
      {"art.png", "art-1.png"},
      {"art.ans.png", "art.ans-1.png"},
      {"vellumax-view", "vellumax-view-1"},
      {".png", ".png-1"},
      {"my.dir/view", "my.dir/view-1"},
  };
  for (const Case& c : cases) {
    testing::TemporaryFolder folder;
    fs::create_directory(folder.Path() / "my.dir");
    const std::string name = (folder.Path() / c.name).string();
    EXPECT_EQ(WriteNewFile(name, "first", NameInUse::NextNumbered).path, name) << c.name;
    const NewFileResult second = WriteNewFile(name, "second", NameInUse::NextNumbered);
    EXPECT_EQ(second.error, 0) << c.name;
    EXPECT_EQ(second.path, (folder.Path() / c.second).string()) << c.name;
    EXPECT_EQ(testing::ReadWholeFile(name), "first") << c.name;
    EXPECT_EQ(testing::ReadWholeFile(second.path), "second") << c.name;
  }
}

// Whatever holds a name (a file, a folder, a dangling link) is passed over and
// kept; after the 999th number there is no name left.
TEST(WriteNewFile, NumberedNamesPassOverEveryNameInUseAndEndAt999) {
  testing::TemporaryFolder folder;
  const fs::path name = folder.Path() / "view.png";
  ASSERT_EQ(WriteNewFile(name.string(), "file", NameInUse::Keep).error, 0);
  fs::create_directory(folder.Path() / "view-1.png");
  fs::create_symlink(folder.Path() / "elsewhere", folder.Path() / "view-2.png");
  const NewFileResult written = WriteNewFile(name.string(), "new", NameInUse::NextNumbered);
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.path, (folder.Path() / "view-3.png").string());
  EXPECT_EQ(testing::ReadWholeFile(name), "file");
  EXPECT_FALSE(fs::exists(folder.Path() / "elsewhere"));

  for (int number = 4; number <= 999; ++number) {
    ASSERT_EQ(WriteNewFile((folder.Path() / ("view-" + std::to_string(number) + ".png")).string(), "",
                           NameInUse::Keep).error, 0);
  }
  const NewFileResult none = WriteNewFile(name.string(), "new", NameInUse::NextNumbered);
  EXPECT_EQ(none.error, EEXIST);
  EXPECT_EQ(none.path, "");
  EXPECT_EQ(NamesIn(folder.Path()).size(), 1000U) << "no temporary file is left";
}

}  // namespace
}  // namespace vx
