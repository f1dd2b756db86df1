#include "config/config_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "test_editor.h"

namespace vx {
namespace {

using testing::TemporaryFolder;

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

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
  EXPECT_EQ(b[2] | b[3] << 8, 120);
  EXPECT_EQ(b[4], 0);  // 80 columns
  EXPECT_EQ(b[5], 0);  // 25 lines
  EXPECT_EQ(b[7], 1);  // use extended memory
  EXPECT_EQ(b[8] | b[9] << 8, 2);
  EXPECT_EQ(b[10], 3);
  EXPECT_EQ(text(11, 3), "*.*");
  EXPECT_EQ(b[31], 1);
  EXPECT_EQ(b[32] | b[33] << 8, 7);
  EXPECT_EQ(b[34] | b[35] << 8, 0);
  EXPECT_EQ(b[41], 2);  // auto-detect the length of an ANSI
  EXPECT_EQ(b[43], 1);  // backup file
  EXPECT_EQ(text(45, 20), std::string(20, '\0'));
  EXPECT_EQ(text(65, 20), std::string("Quib Productions\0\0\0\0", 20));
  const char* extensions[] = {"ANS", "ASC", "BIN", "PAS", "C", "OBJ", "PCB", "ANS", "ASM"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(b[85 + 4 * i], std::strlen(extensions[i]));
    EXPECT_EQ(text(86 + 4 * i, std::strlen(extensions[i])), extensions[i]);
  }
  EXPECT_EQ(b[121], 1);
  EXPECT_EQ(b[122], 1);
  EXPECT_EQ(b[124], 2);
  EXPECT_EQ(b[127], 0);  // empty swap path
  for (int column = 0; column < 160; ++column) EXPECT_EQ(b[148 + column], column % 8 == 0) << column;
}

TEST(ConfigRecord, UnusableFilesGiveTheFactorySettings) {
  std::vector<uint8_t> wrongVersion = DefaultBytes();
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
  EXPECT_EQ(ReadBytes(file.programPath).size(), 1308u);

  ReadConfig(record, file);
  EXPECT_TRUE(file.configFound);
  EXPECT_EQ(record.screenWidth, 1);
  record.maxPages = 1;
  ASSERT_EQ(WriteConfig(record, file), 0);
  ASSERT_EQ(WriteConfig(record, file), 0);  // twice without reading in between
  const std::vector<uint8_t> bytes = ReadBytes(file.programPath);
  ASSERT_EQ(bytes.size(), 1308u);
  EXPECT_TRUE(std::equal(leading.begin(), leading.end(), bytes.begin()));
  EXPECT_EQ(bytes[1000 + 8], 1);
}

TEST(ConfigRecord, WriteCreatesTheFolder) {
  TemporaryFolder folder;
  ConfigFile file{(folder.Path() / "a" / "b" / "vellumax.cfg").string()};
  ConfigRecord record;
  ReadConfig(record, file);
  ASSERT_EQ(WriteConfig(record, file), 0);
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
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

  ConfigFile blocked{(folder.Path() / "plain-file" / "vellumax.cfg").string()};
  WriteBytes(folder.Path() / "plain-file", {1, 2, 3});
  EXPECT_NE(WriteConfig(record, blocked), 0);
  EXPECT_EQ(ReadBytes(folder.Path() / "plain-file"), (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace vx
