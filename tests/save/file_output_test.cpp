#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "save/file_naming.h"
#include "platform/file_output.h"
#include "save_test_support.h"
#include "test_editor.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

TEST(FileNaming, SplitsAtTheLastSlashAndTheLastDotAfterIt) {
  struct Case {
    const char* name;
    const char* directory;
    const char* base;
    const char* extension;
    bool hasDot;
  };
  const Case cases[] = {
      {"PIC.ANS", "", "PIC", "ANS", true},
      {"art/pic.tar.ans", "art/", "pic.tar", "ans", true},
      {"/my.folder/LongNameWithCase", "/my.folder/", "LongNameWithCase", "", false},
      {"pic.", "", "pic", "", true},
      {"", "", "", "", false},
      {"dir/", "dir/", "", "", false},
      {".ANS", "", "", "ANS", true},
      {"name.extension", "", "name", "extension", true},
  };
  for (const Case& c : cases) {
    const FileNameParts parts = SplitFileName(c.name);
    EXPECT_EQ(parts.directory, c.directory) << c.name;
    EXPECT_EQ(parts.base, c.base) << c.name;
    EXPECT_EQ(parts.extension, c.extension) << c.name;
    EXPECT_EQ(parts.hasDot, c.hasDot) << c.name;
  }
}

TEST(FileNaming, DefaultExtensionGuessAndBackupNames) {
  EXPECT_EQ(AddDefaultExtension("", "ANS"), ".ANS");
  EXPECT_EQ(AddDefaultExtension("/art/LONGNAMEX", "ANS"), "/art/LONGNAMEX.ANS");
  EXPECT_EQ(AddDefaultExtension("pic.", "ANS"), "pic.");
  EXPECT_EQ(AddDefaultExtension("pic.txt", "ANS"), "pic.txt");
  EXPECT_EQ(AddDefaultExtension("my.dir/pic", "BIN"), "my.dir/pic.BIN");
  EXPECT_EQ(GuessFileName("/home/me/art/Logo.final.ans", "BIN"), "Logo.final.BIN");
  EXPECT_EQ(GuessFileName("PIC.001", "ANS"), "PIC.ANS");
  EXPECT_EQ(BackupFileName("/art/Pic.ans"), "/art/Pic.BAK");
  EXPECT_EQ(SequentialFileName("/art/PIC.ANS", 0), "/art/PIC.000");
  EXPECT_EQ(SequentialFileName("PIC.ANS", 42), "PIC.042");
  EXPECT_EQ(SequentialFileName("PIC.ANS", 999), "PIC.999");
}

TEST(FileNaming, LooksNamesUp) {
  TemporaryFolder folder;
  const fs::path& dir = folder.Path();
  WriteFile((dir / "file").string(), "x");
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  EXPECT_EQ(LookUpName((dir / "file").string()), NameLookup::File);
  EXPECT_EQ(LookUpName((dir / "dangling").string()), NameLookup::File);
  EXPECT_EQ(LookUpName((dir / "folder").string()), NameLookup::Folder);
  EXPECT_EQ(LookUpName((dir / "free").string()), NameLookup::NotFound);
  EXPECT_EQ(LookUpName((dir / "missing" / "free").string()), NameLookup::Failed);
  EXPECT_EQ(LookUpName((dir / "file" / "free").string()), NameLookup::Failed);
}

// The names in a folder, to see that no temporary file was left behind.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(FileOutput, WritesANewFile) {
  TemporaryFolder folder;
  const std::string path = (folder.Path() / "new.ans").string();
  ASSERT_EQ(WriteFileReplacing(SaveTarget{path, {}}, std::string("bytes\0\x1a", 7)), 0);
  EXPECT_EQ(ReadFile(path), std::string("bytes\0\x1a", 7));
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"new.ans"}));
}

TEST(FileOutput, ReplacesAFileKeepingItsPermissions) {
  TemporaryFolder folder;
  const std::string path = (folder.Path() / "pic.ans").string();
  WriteFile(path, "old old old");
  chmod(path.c_str(), 0640);
  ASSERT_EQ(WriteFileReplacing(SaveTarget{path, {}}, "new"), 0);
  EXPECT_EQ(ReadFile(path), "new");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"pic.ans"}));
}

TEST(FileOutput, KeepsTheOldFileAsTheBackupReplacingAnOldBackup) {
  TemporaryFolder folder;
  const std::string path = (folder.Path() / "PIC.ANS").string();
  const std::string backup = (folder.Path() / "PIC.BAK").string();
  WriteFile(path, "previous picture");
  WriteFile(backup, "an older backup");
  ASSERT_EQ(WriteFileReplacing(SaveTarget{path, backup}, "new picture"), 0);
  EXPECT_EQ(ReadFile(path), "new picture");
  EXPECT_EQ(ReadFile(backup), "previous picture");
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"PIC.ANS", "PIC.BAK"}));
}

TEST(FileOutput, ABackupFileSavedUnderItsOwnNameIsReplaced) {
  TemporaryFolder folder;
  const std::string path = (folder.Path() / "PIC.BAK").string();
  WriteFile(path, "old");
  ASSERT_EQ(WriteFileReplacing(SaveTarget{path, BackupFileName(path)}, "new"), 0);
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"PIC.BAK"}));
}

TEST(FileOutput, FollowsALinkAndKeepsIt) {
  TemporaryFolder folder;
  const fs::path real = folder.Path() / "real.ans";
  WriteFile(real.string(), "old");
  fs::create_symlink(real, folder.Path() / "link.ans");
  ASSERT_EQ(WriteFileReplacing(SaveTarget{(folder.Path() / "link.ans").string(), {}}, "new"), 0);
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.ans"));
  EXPECT_EQ(ReadFile(real.string()), "new");
}

TEST(FileOutput, FailuresLeaveTheOldFilesAsTheyWere) {
  TemporaryFolder folder;
  const fs::path& dir = folder.Path();
  const std::string path = (dir / "PIC.ANS").string();
  WriteFile(path, "previous picture");
  WriteFile((dir / "OLD.BAK").string(), "old backup");
  fs::create_directories(dir / "FOLDER.ANS" / "inside");
  fs::create_directories(dir / "PIC.BAK" / "inside");
  const std::set<std::string> before = Names(dir);

  struct Case {
    const char* name;
    SaveTarget target;
  };
  const Case cases[] = {
      {"a folder has the name", {(dir / "FOLDER.ANS").string(), {}}},
      {"a folder has the name, backup asked", {(dir / "FOLDER.ANS").string(), (dir / "FOLDER.BAK").string()}},
      {"the folder is missing", {(dir / "missing" / "PIC.ANS").string(), {}}},
      {"a file stands for the folder", {(dir / "PIC.ANS" / "x.ANS").string(), {}}},
      {"the backup name is a folder", {path, (dir / "PIC.BAK").string()}},
  };
  for (const Case& c : cases) {
    EXPECT_NE(WriteFileReplacing(c.target, "new picture"), 0) << c.name;
    EXPECT_EQ(ReadFile(path), "previous picture") << c.name;
    EXPECT_EQ(Names(dir), before) << c.name;
    EXPECT_TRUE(fs::exists(dir / "PIC.BAK" / "inside")) << c.name;
  }
}

// Runs `WriteFileReplacing` in a child process whose files may not grow past
// `limit` bytes, as on a full disk (which stops root too); the child's exit code
// is the errno it got.
int WriteWithFileSizeLimit(const SaveTarget& target, const std::string& bytes, rlim_t limit) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit small{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(255);
    _exit(WriteFileReplacing(target, bytes) & 0xFF);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileOutput, AFullDiskLeavesTheOldFileAndNoBackup) {
  TemporaryFolder folder;
  const std::string path = (folder.Path() / "PIC.ANS").string();
  const std::string backup = (folder.Path() / "PIC.BAK").string();
  const std::string old(600, 'o');
  WriteFile(path, old);
  EXPECT_EQ(WriteWithFileSizeLimit(SaveTarget{path, backup}, std::string(5000, 'n'), 1000), EFBIG);
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"PIC.ANS"})) << "no backup, no temporary file";
}

TEST(FileOutput, AFailedBackupLeavesTheOldFileAndTheOldBackup) {
  TemporaryFolder folder;
  const std::string path = (folder.Path() / "PIC.ANS").string();
  const std::string backup = (folder.Path() / "PIC.BAK").string();
  const std::string old(1500, 'o');
  WriteFile(path, old);
  WriteFile(backup, "older backup");
  // The new file fits under the limit; the copy of the old one does not.
  EXPECT_EQ(WriteWithFileSizeLimit(SaveTarget{path, backup}, std::string(500, 'n'), 1000), EFBIG);
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(ReadFile(backup), "older backup");
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"PIC.ANS", "PIC.BAK"}));
}

}  // namespace
}  // namespace vx
