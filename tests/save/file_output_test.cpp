/*
 * Checks saving from the name to the bytes on disk. Names are split, completed and looked up
 * first; then WriteFileReplacing puts bytes under a SaveTarget's first path and, unless the second
 * is empty, keeps the old file under that one. It returns 0 or an error code. The disk tests each
 * build their files in a TemporaryFolder of their own, and many compare the folder's names
 * afterwards, so that a stray temporary file or backup fails the test. Two of them make writes
 * fail half way, through a child process with a file size limit.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "formats/save_test_support.h"
#include "platform/file_errors.h"
#include "platform/file_output.h"
#include "platform/home_folder.h"
#include "save/file_naming.h"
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
  // The extension is empty both for "pic." and for a name without a dot, so hasDot is what tells
  // them apart. A dot in the directory does not count, as "/my.folder/LongNameWithCase" shows, and
  // ".ANS" is an extension with an empty base.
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
  // A closing dot counts as an extension already given, so the user can ask for a name without
  // one.
  EXPECT_EQ(AddDefaultExtension("pic.", "ANS"), "pic.");
  EXPECT_EQ(AddDefaultExtension("pic.txt", "ANS"), "pic.txt");
  EXPECT_EQ(AddDefaultExtension("my.dir/pic", "BIN"), "my.dir/pic.BIN");
  // The path as opened; its extension as it was when the format's is the same.
  EXPECT_EQ(GuessFileName("/home/me/art/Logo.final.ans", "BIN"), "/home/me/art/Logo.final.BIN");
  EXPECT_EQ(GuessFileName("/home/me/art/Logo.final.ans", "ANS"), "/home/me/art/Logo.final.ans");
  EXPECT_EQ(GuessFileName("../art/logo", "ANS"), "../art/logo.ANS");
  EXPECT_EQ(GuessFileName("PIC.001", "ANS"), "PIC.ANS");
  EXPECT_EQ(BackupFileName("/art/Pic.ans"), "/art/Pic.BAK");
  // The number takes the place of the extension, padded with zeros to three digits.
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
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
  EXPECT_EQ(LookUpName((dir / "file").string()), NameLookup::File);
  EXPECT_EQ(LookUpName((dir / "fifo").string()), NameLookup::Other);
  EXPECT_EQ(LookUpName((dir / "link-to-fifo").string()), NameLookup::Other);
  // A link to nothing counts as a file, not as a free name; a save through it creates the file it
  // points to, as ADanglingLinkGetsItsFileAndStays checks.
  EXPECT_EQ(LookUpName((dir / "dangling").string()), NameLookup::File);
  EXPECT_EQ(LookUpName((dir / "folder").string()), NameLookup::Folder);
  EXPECT_EQ(LookUpName((dir / "free").string()), NameLookup::NotFound);
  int error = 0;
  // NotFound means that the folder is there and the name is free. When the path leading to the
  // name cannot be followed, the answer is Failed with the errno: ENOENT for a missing folder,
  // ENOTDIR where a file stands in its place.
  EXPECT_EQ(LookUpName((dir / "missing" / "free").string(), &error), NameLookup::Failed);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(LookUpName((dir / "file" / "free").string(), &error), NameLookup::Failed);
  EXPECT_EQ(error, ENOTDIR);
}

TEST(FileNaming, TypedNamesNameAFile) {
  const std::string home = HomeFolder();
  struct Case {
    const char* typed;
    std::string name;
  };
  // An empty result means that no file was named, as for "art/", which ends at its folder. Only a
  // leading "~/" becomes the home folder; "~pic" and "a~/pic" are ordinary names, and spaces are
  // kept.
  const Case cases[] = {
      {"", ""},          {"art/", ""},          {"my picture", "my picture"}, {" ", " "},
      {".ANS", ".ANS"},  {"~/pic", home + "/pic"}, {"a~/pic", "a~/pic"},      {"~pic", "~pic"},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedSaveName(c.typed), c.name) << c.typed;
}

// The names in a folder, to see that no temporary file was left behind.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  // The iterator leaves out "." and ".." but lists other names that begin with a dot, so a hidden
  // temporary file shows up too.
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(FileOutput, WritesANewFile) {
  TemporaryFolder folder;
  const std::string path = (folder.Path() / "new.ans").string();
  // The length 7 is needed because the bytes hold a NUL: built from the bare literal, the string
  // would end after "bytes". The empty second path asks for no backup.
  ASSERT_EQ(WriteFileReplacing(SaveTarget{path, {}}, std::string("bytes\0\x1a", 7)), 0);
  EXPECT_EQ(ReadFile(path), std::string("bytes\0\x1a", 7));
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"new.ans"}));
}

TEST(FileOutput, ReplacesAFileKeepingItsPermissions) {
  TemporaryFolder folder;
  const std::string path = (folder.Path() / "pic.ans").string();
  WriteFile(path, "old old old");
  // An explicit chmod gives exactly 0640 whatever the umask, a mode that a newly created file is
  // unlikely to get by chance.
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
  // The backup must end up with what the path held just before this save, so the older backup's
  // contents are gone afterwards.
  ASSERT_EQ(WriteFileReplacing(SaveTarget{path, backup}, "new picture"), 0);
  EXPECT_EQ(ReadFile(path), "new picture");
  EXPECT_EQ(ReadFile(backup), "previous picture");
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"PIC.ANS", "PIC.BAK"}));
}

TEST(FileOutput, ABackupFileSavedUnderItsOwnNameIsReplaced) {
  TemporaryFolder folder;
  const std::string path = (folder.Path() / "PIC.BAK").string();
  WriteFile(path, "old");
  // The backup name of PIC.BAK is PIC.BAK itself, so both paths of the target are the same. The
  // new bytes must win, and the old ones are kept nowhere.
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

TEST(FileOutput, ADanglingLinkGetsItsFileAndStays) {
  TemporaryFolder folder;
  // The link's target is relative, so it must be resolved against the link's own folder and not
  // the process's working directory.
  fs::create_symlink("real.ans", folder.Path() / "link.ans");
  ASSERT_EQ(WriteFileReplacing(SaveTarget{(folder.Path() / "link.ans").string(), {}}, "new"), 0);
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "link.ans"));
  EXPECT_EQ(ReadFile((folder.Path() / "real.ans").string()), "new");
}

// Only regular files are replaced: a FIFO or a device keeps its name and its
// kind, whether the save names it or a link leads there. So does a backup name.
TEST(FileOutput, OnlyRegularFilesAreReplaced) {
  TemporaryFolder folder;
  const fs::path& dir = folder.Path();
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
  // Two links in a row, the second one relative: looking only at what the first link names would
  // find another link, not the FIFO.
  fs::create_symlink("link-to-fifo", dir / "link-to-link");
  WriteFile((dir / "PIC.ANS").string(), "previous picture");
  ASSERT_EQ(mkfifo((dir / "PIC.BAK").c_str(), 0600), 0);
  // A device needs the right to make one (root); a FIFO stands for it otherwise.
  const bool device = mknod((dir / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  if (device) fs::create_symlink(dir / "device", dir / "link-to-device");

  struct Case {
    const char* name;
    SaveTarget target;
    int error;
  };
  std::vector<Case> cases = {
      {"a FIFO", {(dir / "fifo").string(), {}}, kNotRegularFile},
      {"a link to a FIFO", {(dir / "link-to-fifo").string(), {}}, kNotRegularFile},
      {"a link to a link to a FIFO", {(dir / "link-to-link").string(), {}}, kNotRegularFile},
      {"a FIFO as the backup", {(dir / "PIC.ANS").string(), (dir / "PIC.BAK").string()}, kBackupNotRegularFile},
  };
  if (device) {
    cases.push_back({"a device", {(dir / "device").string(), {}}, kNotRegularFile});
    cases.push_back({"a link to a device", {(dir / "link-to-device").string(), {}}, kNotRegularFile});
  }
  // Taken once every fixture exists, so any name added or lost in a case shows as a difference.
  const std::set<std::string> before = Names(dir);
  for (const Case& c : cases) {
    // Merely opening a FIFO for writing waits until somebody reads it, so the kind has to be found
    // out before such an open; otherwise the test would hang here.
    EXPECT_EQ(WriteFileReplacing(c.target, "new picture"), c.error) << c.name;
    EXPECT_EQ(Names(dir), before) << c.name;
  }
  EXPECT_EQ(fs::status(dir / "fifo").type(), fs::file_type::fifo);
  EXPECT_EQ(fs::status(dir / "PIC.BAK").type(), fs::file_type::fifo);
  EXPECT_EQ(ReadFile((dir / "PIC.ANS").string()), "previous picture");
  if (device) {
    EXPECT_EQ(fs::status(dir / "device").type(), fs::file_type::character);
  }
}

// A world-writable sticky folder such as /tmp: each user may only remove their
// own names, so a link there is followed only when it is the user's own or the
// folder owner's, never a stranger's (who could point it at the user's files).
TEST(FileOutput, LinksInASharedStickyFolderAreFollowedOnlyWhenTrusted) {
  TemporaryFolder folder;
  const fs::path shared = folder.Path() / "shared";
  fs::create_directory(shared);
  // The leading 1 is the sticky bit. The mode is set separately because the umask would take bits
  // away from a folder's mode at its creation.
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string victim = (folder.Path() / "victim.ans").string();
  fs::create_symlink(victim, shared / "stranger.ans");
  fs::create_symlink(victim, shared / "mine.ans");
  constexpr uid_t kStranger = 65534;
  // lchown changes the link itself, where chown would follow it to the victim file, which does not
  // exist yet. Only root can give files away, so other users skip the rest.
  if (geteuid() != 0 || lchown((shared / "stranger.ans").c_str(), kStranger, kStranger) != 0) {
    GTEST_SKIP() << "giving a link to another user takes root";
  }
  WriteFile(victim, "the user's own file");

  EXPECT_EQ(WriteFileReplacing(SaveTarget{(shared / "stranger.ans").string(), {}}, "planted"), kUntrustedLink);
  EXPECT_EQ(ReadFile(victim), "the user's own file");
  EXPECT_TRUE(fs::is_symlink(shared / "stranger.ans"));
  // As the backup name, too.
  WriteFile((shared / "pic.ans").string(), "picture");
  EXPECT_EQ(WriteFileReplacing(SaveTarget{(shared / "pic.ans").string(), (shared / "stranger.ans").string()}, "new"),
            kUntrustedLink);
  // The refused link was only the backup name, yet the picture must be unchanged: both names have
  // to be accepted before anything is replaced.
  EXPECT_EQ(ReadFile((shared / "pic.ans").string()), "picture");

  // This link still belongs to root, the user running the test, so it is followed.
  ASSERT_EQ(WriteFileReplacing(SaveTarget{(shared / "mine.ans").string(), {}}, "through my link"), 0);
  EXPECT_EQ(ReadFile(victim), "through my link");

  // The folder's owner may link for its users.
  ASSERT_EQ(chown(shared.c_str(), kStranger, kStranger), 0);
  ASSERT_EQ(WriteFileReplacing(SaveTarget{(shared / "stranger.ans").string(), {}}, "through the owner's link"), 0);
  EXPECT_EQ(ReadFile(victim), "through the owner's link");

  // Without the sticky bit the folder keeps nobody to their own names: the
  // kernel's rule, and this one, do not apply.
  ASSERT_EQ(chown(shared.c_str(), 0, 0), 0);
  // With the folder back in root's hands, the link's owner is neither the user nor the folder's
  // owner, so only the missing sticky bit can let this save through.
  ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
  ASSERT_EQ(WriteFileReplacing(SaveTarget{(shared / "stranger.ans").string(), {}}, "no sticky bit"), 0);
  EXPECT_EQ(ReadFile(victim), "no sticky bit");
}

TEST(FileOutput, FailuresLeaveTheOldFilesAsTheyWere) {
  TemporaryFolder folder;
  const fs::path& dir = folder.Path();
  const std::string path = (dir / "PIC.ANS").string();
  WriteFile(path, "previous picture");
  WriteFile((dir / "OLD.BAK").string(), "old backup");
  // Both folders have something inside, since an empty one could be removed to make room for a
  // file without anyone noticing.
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
    // Which error comes back is left open, as it differs from case to case; what counts is that
    // the save fails and changes nothing.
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
  // The limit holds for the whole process, and an ordinary user cannot raise a lowered hard limit
  // again, so it is set in a child and the later tests keep theirs.
  const pid_t child = fork();
  if (child == 0) {
    // Going past the limit raises SIGXFSZ, which by default kills the process. With the signal
    // ignored, the write fails with EFBIG and the saving code can clean up.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit small{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(255);
    // _exit leaves without running the exit handlers or flushing the output buffers copied from
    // the parent, which could print the test output twice.
    _exit(WriteFileReplacing(target, bytes) & 0xFF);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal gives -1, which matches no errno.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileOutput, AFullDiskLeavesTheOldFileAndNoBackup) {
  TemporaryFolder folder;
  const std::string path = (folder.Path() / "PIC.ANS").string();
  const std::string backup = (folder.Path() / "PIC.BAK").string();
  const std::string old(600, 'o');
  WriteFile(path, old);
  // The old file's 600 bytes fit under the limit of 1000 and the new 5000 do not. A backup made
  // before the new bytes were written would therefore succeed and be left behind.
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
  // The new 500 bytes could already be written when the backup fails, so their temporary file has
  // to be removed as well.
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"PIC.ANS", "PIC.BAK"}));
}

}  // namespace
}  // namespace vx
