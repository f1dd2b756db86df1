/*
 * Checks the layout of the settings record, how it is read and written, and where its file lives
 * by default. The record is the last 308 bytes of its file, and other bytes may stand before it.
 * ReadConfig fills the record from there or with the factory settings, and notes in the ConfigFile
 * whether a record was found, the file size and any error. WriteConfig works with the same
 * ConfigFile: it appends a first record and overwrites one that is already there.
 */
#include "config/config_record.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <fstream>
#include <iterator>
#include <vector>

#include "other_user.h"
#include "platform/file_errors.h"
#include "test_support.h"

namespace vx {
namespace {

using testing::TemporaryFolder;

// Stream buffer iterators take the bytes raw, white space included. A file that cannot be opened
// gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held; the stream closes on return, so the caller can read the bytes back
// at once.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The factory record as raw bytes, which is also its form in the file, so the tests can compare
// whole records.
std::vector<uint8_t> DefaultBytes() {
  ConfigRecord record;
  ResetConfig(record);
  std::vector<uint8_t> bytes(ConfigRecord::kSize);
  std::memcpy(bytes.data(), &record, bytes.size());
  return bytes;
}

TEST(ConfigRecord, FactorySettingsSitAtTheirOffsets) {
  const std::vector<uint8_t> b = DefaultBytes();
  auto text = [&](size_t offset, size_t size) { return std::string(b.begin() + offset, b.begin() + offset + size); };
  EXPECT_EQ(text(0, 2), "VX");
  // Numbers of two bytes are stored low byte first: 120 is the bytes 120 and 0.
  EXPECT_EQ(b[2] | b[3] << 8, 120);
  EXPECT_EQ(b[4], 0);  // 80 columns
  EXPECT_EQ(b[5], 0);  // 25 lines
  EXPECT_EQ(b[7], 1);  // use extended memory
  EXPECT_EQ(b[8] | b[9] << 8, 2);
  // A length byte stands before the characters: 3 here, then the text from offset 11.
  EXPECT_EQ(b[10], 3);
  EXPECT_EQ(text(11, 3), "*.*");
  EXPECT_EQ(b[31], 1);
  EXPECT_EQ(b[32] | b[33] << 8, 7);
  EXPECT_EQ(b[34] | b[35] << 8, 0);
  EXPECT_EQ(b[41], 2);  // auto-detect the length of an ANSI
  EXPECT_EQ(b[43], 1);  // backup file
  EXPECT_EQ(text(45, 20), std::string(20, '\0'));
  // The explicit 20 keeps the four zeros after the 16 characters; without it the string would end
  // at the first zero.
  EXPECT_EQ(text(65, 20), std::string("Quib Productions\0\0\0\0", 20));
  const char* extensions[] = {"ANS", "ASC", "BIN", "PAS", "C", "OBJ", "PCB", "ANS", "ASM"};
  // Each slot is 4 bytes, a length and up to three characters: slot 4 has its length at 85 + 16 =
  // 101 and its text from 102. Nine slots end just before offset 121.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(b[85 + 4 * i], std::strlen(extensions[i]));
    EXPECT_EQ(text(86 + 4 * i, std::strlen(extensions[i])), extensions[i]);
  }
  EXPECT_EQ(b[121], 1);
  EXPECT_EQ(b[122], 1);
  EXPECT_EQ(b[124], 2);
  EXPECT_EQ(b[127], 0);  // empty swap path
  // One byte per column, set at 0, 8, 16 and so on; 148 + 160 = 308 is the end of the record.
  for (int column = 0; column < 160; ++column) EXPECT_EQ(b[148 + column], column % 8 == 0) << column;
}

TEST(ConfigRecord, UnusableFilesGiveTheFactorySettings) {
  std::vector<uint8_t> wrongVersion = DefaultBytes();
  // Changes the low byte of the version, which then reads 121 instead of 120.
  wrongVersion[2] = 121;
  std::vector<uint8_t> foreign = DefaultBytes();
  foreign[0] = 'Q';
  std::vector<uint8_t> shortFile(200, 0xAA);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {{"wrong version", wrongVersion}, {"foreign", foreign}, {"short", shortFile}, {"empty", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    ConfigFile file{(folder.Path() / "vellumax.cfg").string()};
    WriteBytes(file.programPath, c.bytes);
    ConfigRecord record;
    ReadConfig(record, file);
    EXPECT_FALSE(file.configFound);
    // The size is noted even when no record is found, here from 0 up to 308 bytes.
    EXPECT_EQ(file.programFileSize, c.bytes.size());
    std::vector<uint8_t> read(ConfigRecord::kSize);
    std::memcpy(read.data(), &record, read.size());
    EXPECT_EQ(read, DefaultBytes());
  }
}

TEST(ConfigRecord, FirstWriteAppendsLaterWritesOverwriteInPlace) {
  TemporaryFolder folder;
  ConfigFile file{(folder.Path() / "vellumax.cfg").string()};
  const std::vector<uint8_t> leading(1000, 0x55);
  WriteBytes(file.programPath, leading);

  ConfigRecord record;
  ReadConfig(record, file);
  record.screenWidth = 1;
  ASSERT_EQ(WriteConfig(record, file), 0);
  // 1000 leading bytes and the appended record of 308.
  EXPECT_EQ(ReadBytes(file.programPath).size(), 1308u);

  ReadConfig(record, file);
  EXPECT_TRUE(file.configFound);
  EXPECT_EQ(record.screenWidth, 1);
  record.maxPages = 1;
  ASSERT_EQ(WriteConfig(record, file), 0);
  // A write that appended again would make the file 1616 bytes long.
  ASSERT_EQ(WriteConfig(record, file), 0);  // twice without reading in between
  const std::vector<uint8_t> bytes = ReadBytes(file.programPath);
  ASSERT_EQ(bytes.size(), 1308u);
  EXPECT_TRUE(std::equal(leading.begin(), leading.end(), bytes.begin()));
  // maxPages starts at offset 8 of the record, and the factory value there is 2.
  EXPECT_EQ(bytes[1000 + 8], 1);
}

TEST(ConfigRecord, WriteCreatesTheFolder) {
  TemporaryFolder folder;
  ConfigFile file{(folder.Path() / "a" / "b" / "vellumax.cfg").string()};
  ConfigRecord record;
  ReadConfig(record, file);
  ASSERT_EQ(WriteConfig(record, file), 0);
  // With no bytes before it the record is the whole file, and reading the missing file had left
  // the factory settings in it.
  EXPECT_EQ(ReadBytes(file.programPath), DefaultBytes());
}

TEST(ConfigRecord, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TemporaryFolder folder;
  ConfigFile file{(folder.Path() / "vellumax.cfg").string()};
  std::filesystem::create_directory(file.programPath);
  ConfigRecord record;
  ReadConfig(record, file);
  EXPECT_NE(WriteConfig(record, file), 0);
  EXPECT_TRUE(std::filesystem::is_directory(file.programPath));
  // The one entry is the folder itself; a temporary file left behind would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

  // The parent in this path is a plain file, so the folder for the settings cannot be created.
  ConfigFile blocked{(folder.Path() / "plain-file" / "vellumax.cfg").string()};
  WriteBytes(folder.Path() / "plain-file", {1, 2, 3});
  EXPECT_NE(WriteConfig(record, blocked), 0);
  EXPECT_EQ(ReadBytes(folder.Path() / "plain-file"), (std::vector<uint8_t>{1, 2, 3}));
}

// Stops a test that blocks (a FIFO opened for reading waits for a writer) with
// a failure instead of hanging the suite.
class HangGuard {
 public:
  // SIGALRM ends the process after 20 seconds unless the destructor cancels it. A process has a
  // single alarm, so two guards must not overlap.
  HangGuard() { alarm(20); }
  ~HangGuard() { alarm(0); }
  // A copy's destructor would cancel the alarm while the first guard still needs it.
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};

bool HasFactorySettings(const ConfigRecord& record) {
  std::vector<uint8_t> read(ConfigRecord::kSize);
  std::memcpy(read.data(), &record, read.size());
  return read == DefaultBytes();
}

// Something in the settings file's place that is not a regular file is never
// opened: the editor starts at once with the factory settings and says why.
TEST(ConfigRecord, ANonRegularFileInItsPlaceIsNotOpened) {
  HangGuard guard;
  TemporaryFolder folder;
  const std::filesystem::path fifo = folder.Path() / "fifo.cfg";
  // Nothing ever writes to this FIFO, so a plain open for reading would wait until the guard's
  // alarm.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.Path() / "folder.cfg");
  struct Case {
    std::string path;
    int error;
  };
  const Case cases[] = {{fifo.string(), kNotRegularFile}, {(folder.Path() / "folder.cfg").string(), EISDIR}};
  for (const Case& c : cases) {
    ConfigFile file{c.path};
    ConfigRecord record;
    ReadConfig(record, file);
    EXPECT_FALSE(file.configFound) << c.path;
    EXPECT_EQ(file.readError, c.error) << c.path;
    EXPECT_TRUE(HasFactorySettings(record)) << c.path;
    EXPECT_EQ(ConfigReadProblem(file), "The settings file " + c.path + "\ncannot be used (" + FileErrorText(c.error) +
                                           "): the factory settings apply.");
  }
}

// Only the record at the end is read: a link to an endless device is refused,
// and a huge file costs one read of 308 bytes.
TEST(ConfigRecord, OnlyTheRecordIsRead) {
  TemporaryFolder folder;
  const std::filesystem::path zero = folder.Path() / "zero.cfg";
  // The link's target decides, not the link: a device has no end at which to look for a record.
  std::filesystem::create_symlink("/dev/zero", zero);
  ConfigFile file{zero.string()};
  ConfigRecord record;
  ReadConfig(record, file);
  EXPECT_EQ(file.readError, kNotRegularFile);
  EXPECT_TRUE(HasFactorySettings(record));

  // A sparse gigabyte, then a record with one setting changed.
  const std::filesystem::path huge = folder.Path() / "huge.cfg";
  std::vector<uint8_t> stored = DefaultBytes();
  stored[4] = 1;  // 160 columns
  WriteBytes(huge, {});
  // Growing the file this way leaves a hole that takes up next to no disk space.
  std::filesystem::resize_file(huge, 1u << 30);
  {
    // Opening with in and out keeps the contents; out alone would cut the file back to zero bytes.
    std::ofstream out(huge, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(0, std::ios::end);
    out.write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
  }
  ConfigFile hugeFile{huge.string()};
  ReadConfig(record, hugeFile);
  EXPECT_TRUE(hugeFile.configFound);
  EXPECT_EQ(hugeFile.readError, 0);
  EXPECT_EQ(record.screenWidth, 1);
  EXPECT_EQ(hugeFile.programFileSize, (1u << 30) + ConfigRecord::kSize);
  // It is not read whole to be written again.
  EXPECT_EQ(WriteConfig(record, hugeFile), kFileTooLarge);
  // The refused write leaves the size as it was.
  EXPECT_EQ(std::filesystem::file_size(huge), (1u << 30) + ConfigRecord::kSize);
}

TEST(ConfigRecord, AnUnreadableFileGivesTheFactorySettingsAndSaysWhy) {
  TemporaryFolder folder;
  const std::filesystem::path path = folder.Path() / "vellumax.cfg";
  WriteBytes(path, DefaultBytes());
  chmod(path.c_str(), 0);
  // Other users can now pass through the folder, so the refusal comes from the file's own mode.
  chmod(folder.Path().c_str(), 0755);
  // Mode 0 does not stop root, so the read has to run as an ordinary user for the test to mean
  // anything.
  const std::string outcome = testing::AsUnprivilegedUser([&] {
    ConfigFile file{path.string()};
    ConfigRecord record;
    ReadConfig(record, file);
    return std::to_string(file.readError) + (HasFactorySettings(record) ? " factory" : " other");
  });
  EXPECT_EQ(outcome, std::to_string(EACCES) + " factory");
}

TEST(ConfigRecord, AWriteReplacesOnlyARegularFile) {
  HangGuard guard;
  TemporaryFolder folder;
  const std::filesystem::path fifo = folder.Path() / "vellumax.cfg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ConfigFile file{fifo.string()};
  ConfigRecord record;
  // No ReadConfig runs here, so the record is filled directly.
  ResetConfig(record);
  EXPECT_EQ(WriteConfig(record, file), kNotRegularFile);
  // A write that renamed a new file over the path would have left a regular file here.
  EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
}

// Without $HOME and $XDG_CONFIG_HOME the settings go into the home folder of
// the user's account, never into the folder the editor happens to run in.
TEST(ConfigRecord, WithoutHomeTheAccountsHomeFolderHoldsTheSettings) {
  // Copies the value, because the pointer from getenv may not outlast the changes below. No value
  // means unset, which differs from empty.
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto home = saved("HOME"), configHome = saved("XDG_CONFIG_HOME");
  unsetenv("HOME");
  unsetenv("XDG_CONFIG_HOME");
  const std::string path = DefaultConfigPath();
  // A relative path must not count, as it would depend on the folder the editor runs in.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  const std::string relativeIgnored = DefaultConfigPath();
  setenv("XDG_CONFIG_HOME", "/config", 1);
  const std::string fromConfigHome = DefaultConfigPath();
  // The environment is put back before the first check, since a failing ASSERT returns at once and
  // would leave later tests with the changed variables.
  if (home) setenv("HOME", home->c_str(), 1);
  if (configHome) {
    setenv("XDG_CONFIG_HOME", configHome->c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  // The account entry gives the home folder independently of $HOME.
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(path, std::string(entry->pw_dir) + "/.config/vellumax/vellumax.cfg");
  EXPECT_EQ(relativeIgnored, path);
  EXPECT_EQ(fromConfigHome, "/config/vellumax/vellumax.cfg");
}

}  // namespace
}  // namespace vx
