/*
 * Checks the steps behind the file list separately: matching a mask, building the list, reading a
 * folder, cutting names for display and splitting what was typed. BuildFileList gets directory
 * items made by hand, so filtering and order are tested without a disk; ReadDirectory is run on a
 * temporary folder. File names are UTF-8 bytes, while ShownName gives one code page 437 byte per
 * character, so an e with an acute accent goes in as C3 A9 and comes out as 82h.
 */
#include "load/file_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "formats/load_test_support.h"
#include "test_editor.h"

namespace vx {
namespace {

using Kind = FileEntryKind;

// The entries that the caller puts ahead of whatever the folder holds.
std::vector<FileListEntry> Drives() { return {{"[/]", Kind::Drive}, {"[~]", Kind::Drive}}; }

std::vector<std::string> Names(const std::vector<FileListEntry>& list) {
  std::vector<std::string> names;
  for (const auto& entry : list) names.push_back(entry.name);
  return names;
}

TEST(FileList, MasksMatchWithoutRegardToCase) {
  struct MaskCase {
    const char* mask;
    const char* name;
    bool matches;
  };
  const MaskCase cases[] = {
      {"*.ANS", "a.ans", true},      {"*.ans", "PICTURE.ANS", true}, {"*.ANS", "a.ans.bak", false},
      {"*.ANS", "ans", false},       {"*.*", "README", true},        {"*.*", ".profile", true},
      {"*", "x.y.z", true},          {"A?.BIN", "ab.bin", true},     {"A?.BIN", "a.bin", false},
      {"*.AN?", "x.ans", true},      {"*ART*", "myartwork", true},   {"*.ANS", "long.name.ans", true},
      {"NEW.ANS", "new.ans", true},  {"NEW.ANS", "new.ansi", false}, {"", "anything", true},
      {"**.a", "b.a", true},         {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"caf?.ans", "caf\xC3\xA9.ans", true},  {"?", "\xE2\x96\x88", true},  {"??", "\xC3\xA9", false},
      {"my *.ans", "my picture.ans", true},
  };
  for (const MaskCase& test : cases) {
    EXPECT_EQ(MaskMatches(test.mask, test.name), test.matches) << test.mask << " / " << test.name;
  }
}

TEST(FileList, DrivesThenFoldersThenMatchingFiles) {
  const std::vector<DirectoryItem> items = {
      {"B.ANS", false}, {"zeta", true}, {"..", true}, {"A.ANS", false}, {"C.TXT", false},
      {".", true},      {".hidden.ans", false},       {".git", true},   {"alpha", true},
  };
  // With sorting off, each group keeps the order of the items, except that "." and ".." lead the
  // folders. The mask applies to files alone, so "zeta" stays, while names starting with a dot are
  // left out even when they match, as ".hidden.ans" does.
  const auto list = BuildFileList(Drives(), items, "*.ans", false);
  const std::vector<FileListEntry> expected = {
      {"[/]", Kind::Drive},       {"[~]", Kind::Drive},      {".", Kind::Directory}, {"..", Kind::Directory},
      {"zeta", Kind::Directory},  {"alpha", Kind::Directory}, {"B.ANS", Kind::File},  {"A.ANS", Kind::File},
  };
  EXPECT_EQ(list, expected);
}

TEST(FileList, SortingFoldsCaseAndSortsEvenTwoFiles) {
  const std::vector<DirectoryItem> items = {
      {"b.ans", false}, {"Zdir", true}, {"A.ANS", false}, {"adir", true}, {"a.ans", false}, {"AB.ANS", false},
  };
  // Folders are sorted apart from files. The dot comes before letters, so "a.ans" precedes
  // "AB.ANS".
  EXPECT_EQ(Names(BuildFileList({}, items, "*.*", true)),
            (std::vector<std::string>{"adir", "Zdir", "A.ANS", "a.ans", "AB.ANS", "b.ans"}));
  // Two files, which directory order would leave in any order, are sorted too.
  const std::vector<DirectoryItem> two = {{"B.ANS", false}, {"A.ANS", false}};
  EXPECT_EQ(Names(BuildFileList({}, two, "*.ANS", true)), (std::vector<std::string>{"A.ANS", "B.ANS"}));
  EXPECT_EQ(Names(BuildFileList({}, two, "*.ANS", false)), (std::vector<std::string>{"B.ANS", "A.ANS"}));
}

TEST(FileList, ListHoldsAtMost2499Entries) {
  std::vector<DirectoryItem> items;
  for (int i = 0; i < 3000; ++i) items.push_back({"f" + std::to_string(i), false});
  const auto list = BuildFileList(Drives(), items, "*.*", true);
  // The two drives and 3000 files are more than the limit. The drives count towards it and take
  // places 0 and 1; the check stops the test before place 2 is read from a list that is too short.
  ASSERT_EQ(list.size(), kMaxFileEntries);
  EXPECT_EQ(list[2].name, "f0");
}

TEST(FileList, ReadsRegularFilesAndFoldersOnly) {
  testing::TemporaryFolder folder;
  const auto& path = folder.Path();
  testing::WriteFile(path / "pic.ans", {});
  std::filesystem::create_directory(path / "sub");
  // A named pipe matches the mask by name but is not a regular file, so it must not be listed.
  ASSERT_EQ(mkfifo((path / "pipe.ans").c_str(), 0600), 0);
  std::filesystem::create_symlink(path / "pic.ans", path / "link.ans");
  // A link is judged by what it points to: link.ans counts as a file, and this one leads nowhere
  // and is dropped.
  std::filesystem::create_symlink(path / "missing.ans", path / "broken.ans");
  auto items = ReadDirectory(path.string());
  // A directory is read in no fixed order, so the items are sorted before they are compared.
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  std::vector<std::pair<std::string, bool>> found;
  for (const auto& item : items) found.emplace_back(item.name, item.isDirectory);
  EXPECT_EQ(found, (std::vector<std::pair<std::string, bool>>{
                       {".", true}, {"..", true}, {"link.ans", false}, {"pic.ans", false}, {"sub", true}}));
}

TEST(FileList, LongNamesShowCut) {
  EXPECT_EQ(ShownName("exactly14chars"), "exactly14chars");
  // This name takes 20 bytes but is only 12 characters, so it fits the default width of 14 uncut.
  EXPECT_EQ(ShownName("\xC3\xA9t\xC3\xA9-\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88-long"), "\x82t\x82-\xDB\xDB\xDB-long");
  // A cut name keeps its start and its last nine characters: the extension and
  // what tells numbered names apart.
  EXPECT_EQ(ShownName("\xC3\xA9t\xC3\xA9 long name.ans"), "\x82t\x82 ~ name.ans");
  // Fifteen characters are one too many: four from the start, "~" and the last nine make 14.
  EXPECT_EQ(ShownName("fifteen-letters"), "fift~n-letters");
  EXPECT_EQ(ShownName("a-very-long-picture-name.ans"), "a-ve~-name.ans");
  EXPECT_EQ(ShownName("recovered-20261218-115700-unnamed-page1.bin"), "reco~page1.bin");
  EXPECT_EQ(ShownName("recovered-20261218-115700-unnamed-page2.bin"), "reco~page2.bin");
  EXPECT_EQ(ShownName("a-very-long-picture-name.ans", 63), "a-very-long-picture-name.ans");
  // At width 8 the tail is given up, leaving seven characters and the "~".
  EXPECT_EQ(ShownName("a-very-long-picture-name.ans", 8), "a-very-~") << "too narrow for the end";
}

TEST(FileList, SplitsTypedPatterns) {
  const char* home = std::getenv("HOME");
  // Without an absolute HOME this stays empty, and the "~" case below is not added.
  const std::string homeFolder = home != nullptr && home[0] == '/' ? std::string(home) : "";
  struct SplitCase {
    std::string text;
    std::string directory;
    std::string name;
  };
  // ".." is resolved in the text alone, as these folders need not exist. Text that ends in a
  // slash, or is empty, leaves the name empty.
  std::vector<SplitCase> cases = {
      {"*.ANS", "/work/art/", "*.ANS"},
      {"/pics/*.bin", "/pics/", "*.bin"},
      {"sub/new.ans", "/work/art/sub/", "new.ans"},
      {"../other/x.ans", "/work/other/", "x.ans"},
      {"sub/", "/work/art/sub/", ""},
      {"/", "/", ""},
      {"", "/work/art/", ""},
  };
  if (!homeFolder.empty() && std::filesystem::is_directory(homeFolder)) {
    // Joining an empty name puts the slash at the end that a split directory has.
    cases.push_back({"~/x.ans", (std::filesystem::path(homeFolder) / "").lexically_normal().string(), "x.ans"});
  }
  for (const SplitCase& test : cases) {
    const SplitPath split = SplitPattern(test.text, "/work/art/");
    EXPECT_EQ(split.directory, test.directory) << test.text;
    EXPECT_EQ(split.name, test.name) << test.text;
  }
}

}  // namespace
}  // namespace vx
