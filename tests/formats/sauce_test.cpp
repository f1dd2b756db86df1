/*
 * Checks that AppendSauce puts a 128-byte record behind a picture's bytes and that LocateSauce
 * finds it again, in memory and on disk. PageRecord supplies a record that mixes fields a save
 * keeps with fields it must overwrite. AppendSauce changes the record it is given as well as the
 * byte string, so the tests inspect the same object they passed in. The reading tests compare
 * whole records, and a default-made SauceRecord stands for "nothing found".
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formats/sauce.h"
#include "formats/sauce_reading.h"
#include "save_test_support.h"
#include "test_support.h"

namespace vx {
namespace {

using testing::TemporaryFolder;

// Low byte first: 34h, 12h reads as 0x1234. The shift binds tighter than the |, so it moves the
// second byte alone.
uint16_t Word(const SauceRecord& record, int offset) {
  return static_cast<uint16_t>(record.bytes[offset] | record.bytes[offset + 1] << 8);
}
// Goes from the highest byte down, so the byte at `offset` ends up lowest: A1h, 0Fh, 0, 0 gives
// 0FA1h, which is 4001.
uint32_t DoubleWord(const SauceRecord& record, int offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | record.bytes[offset + i];
  return value;
}
// Takes exactly `size` bytes and does not stop at a zero byte, so a whole record can be compared
// as one string.
std::string Text(const SauceRecord& record, int offset, int size) {
  return std::string(reinterpret_cast<const char*>(record.bytes.data()) + offset, static_cast<size_t>(size));
}

// A page record as set-up leaves it, with a loaded file's extra bytes.
SauceRecord PageRecord() {
  SauceRecord record;
  std::memcpy(record.bytes.data() + sauce::kAuthor, "ART", 3);
  std::memcpy(record.bytes.data() + sauce::kGroup, "Quib Productions", 16);
  std::memcpy(record.bytes.data() + sauce::kTitle, "Title", 5);
  record.bytes[sauce::kTInfo4] = 0x34;
  record.bytes[sauce::kTInfo4 + 1] = 0x12;
  record.bytes[sauce::kComments] = 3;  // without its lines: written as 0
  record.bytes[sauce::kTFlags] = 0x07;  // bit 0 follows the mode of the save
  record.bytes[sauce::kFiller + 21] = 0xEE;
  record.bytes[sauce::kTInfo3] = 9;  // cleared by every save
  return record;
}

TEST(Sauce, EveryFieldAtItsOffsetForEachFormat) {
  struct Case {
    const formats::FileFormat& format;
    uint8_t dataType, fileType;
    uint16_t tinfo1;
  };
  const Case cases[] = {
      {formats::kAnsiFormat, 1, 1, 80},   {formats::kAsciiFormat, 1, 0, 80}, {formats::kBinaryFormat, 5, 1, 40},
      {formats::kPcBoardFormat, 1, 1, 80}, {formats::kComFormat, 1, 1, 80},  {formats::kPascalFormat, 1, 1, 80},
      {formats::kCFormat, 1, 1, 80},      {formats::kAsmFormat, 1, 1, 80},
  };
  for (const Case& c : cases) {
    SauceRecord record = PageRecord();
    std::string bytes(4001, 'x');
    AppendSauce(bytes, record, c.format, SaveRegion{0, 0, 79, 24}, SauceDate{1995, 3, 7});
    ASSERT_EQ(bytes.size(), 4001u + 128);
    // The record must hold the same 128 bytes as the file, otherwise the field checks below would
    // say nothing about what was written.
    EXPECT_EQ(bytes.substr(4001), std::string(reinterpret_cast<const char*>(record.bytes.data()), 128));
    const std::string_view name = c.format.name;
    EXPECT_EQ(Text(record, sauce::kId, 7), "SAUCE00") << name;
    EXPECT_EQ(Text(record, sauce::kDate, 8), "19950307") << name;
    EXPECT_EQ(DoubleWord(record, sauce::kFileSize), 4001u) << name;
    EXPECT_EQ(record.bytes[sauce::kDataType], c.dataType) << name;
    EXPECT_EQ(record.bytes[sauce::kFileType], c.fileType) << name;
    EXPECT_EQ(Word(record, sauce::kTInfo1), c.tinfo1) << name;
    EXPECT_EQ(Word(record, sauce::kTInfo2), 25) << name;
    EXPECT_EQ(Word(record, sauce::kTInfo3), 0) << name;
    // Kept from the page.
    EXPECT_EQ(Text(record, sauce::kAuthor, 3), "ART");
    EXPECT_EQ(Text(record, sauce::kGroup, 16), "Quib Productions");
    EXPECT_EQ(Text(record, sauce::kTitle, 5), "Title");
    EXPECT_EQ(Word(record, sauce::kTInfo4), 0x1234);
    EXPECT_EQ(record.bytes[sauce::kTFlags], 0x06);
    EXPECT_EQ(record.bytes[sauce::kFiller + 21], 0xEE);
    // Counted from the comment lines written: none.
    EXPECT_EQ(record.bytes[sauce::kComments], 0);
  }
}

TEST(Sauce, TheCommentBlockComesBeforeTheRecordAndTheIceFlagInIt) {
  SauceRecord record = PageRecord();
  const std::string lines = std::string(64, 'a') + std::string(64, 'b');
  const std::span<const uint8_t> comments(reinterpret_cast<const uint8_t*>(lines.data()), lines.size());
  std::string bytes = "pic\x1a";
  AppendSauce(bytes, record, formats::kAnsiFormat, SaveRegion{0, 0, 79, 0}, SauceDate{1995, 3, 7}, {true, comments});
  // The literal is split because C is a hex digit and would be taken into the \x1a escape. The
  // block is 5 + 2 * 64 = 133 bytes and sits between the picture and the record.
  EXPECT_EQ(bytes, "pic\x1a" "COMNT" + lines + Text(record, 0, sauce::kSize));
  EXPECT_EQ(DoubleWord(record, sauce::kFileSize), 4u) << "the picture alone";
  EXPECT_EQ(record.bytes[sauce::kComments], 2);
  EXPECT_EQ(record.bytes[sauce::kTFlags], 0x07);

  // Only whole lines are written.
  bytes = "pic";
  // The record is reused on purpose: its comment count of 2 and its set bit 0 must give way to
  // this save's values. Of the 100 comment bytes one line of 64 is whole and the other 36 are left
  // out.
  AppendSauce(bytes, record, formats::kAnsiFormat, SaveRegion{0, 0, 79, 0}, SauceDate{1995, 3, 7},
              {false, comments.first(100)});
  EXPECT_EQ(bytes.size(), 3u + 5 + 64 + sauce::kSize);
  EXPECT_EQ(record.bytes[sauce::kComments], 1);
  EXPECT_EQ(record.bytes[sauce::kTFlags], 0x06);
}

TEST(Sauce, OddBinaryWidthsRoundDownAndDatesArePadded) {
  SauceRecord record;
  std::string bytes;
  // Columns 3 to 7 are 5 wide, and 5 / 2 rounds down to 2. The region does not start at 0, so a
  // width taken from the right edge alone would show up here.
  AppendSauce(bytes, record, formats::kBinaryFormat, SaveRegion{3, 10, 7, 10}, SauceDate{2024, 12, 9});
  EXPECT_EQ(Word(record, sauce::kTInfo1), 2);
  EXPECT_EQ(Word(record, sauce::kTInfo2), 1);
  EXPECT_EQ(DoubleWord(record, sauce::kFileSize), 0u);
  EXPECT_EQ(Text(record, sauce::kDate, 8), "20241209");
}

TEST(Sauce, ReadsTheRecordThatEndsTheBytes) {
  SauceRecord written = PageRecord();
  std::string file = "picture\x1a";
  AppendSauce(file, written, formats::kAnsiFormat, SaveRegion{0, 0, 79, 0}, SauceDate{1995, 3, 7});
  const auto read = [](const std::string& s) {
    MemorySource source(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
    return LocateSauce(source).record;
  };
  EXPECT_EQ(read(file).bytes, written.bytes);

  const SauceRecord zero;
  // The picture is 8 bytes with its end mark, so this leaves the bare record. Index 8 below is
  // therefore the first letter of the record's id.
  EXPECT_EQ(read(file.substr(8)).bytes, zero.bytes) << "exactly 128 bytes is too short";
  EXPECT_EQ(read("").bytes, zero.bytes);
  std::string foreign = file;
  foreign[8] = 's';
  EXPECT_EQ(read(foreign).bytes, zero.bytes);
  EXPECT_EQ(read(file + "x").bytes, zero.bytes) << "the record must end the file";
}

TEST(Sauce, ReadsTheRecordThatEndsAFile) {
  TemporaryFolder folder;
  SauceRecord written = PageRecord();
  std::string file(3000, 'p');
  AppendSauce(file, written, formats::kBinaryFormat, SaveRegion{0, 0, 159, 9}, SauceDate{1995, 3, 7});
  const std::string path = (folder.Path() / "art.bin").string();
  const auto read = [](const std::string& name) {
    FileSource source(name);
    return LocateSauce(source).record;
  };
  testing::WriteFile(path, file);
  EXPECT_EQ(read(path).bytes, written.bytes);
  const SauceRecord zero;
  EXPECT_EQ(read((folder.Path() / "missing").string()).bytes, zero.bytes);
  EXPECT_EQ(read(folder.Path().string()).bytes, zero.bytes);
  // 2000 bytes cut into the 3000 bytes of picture, so the tail read from disk holds no id.
  testing::WriteFile(path, file.substr(0, 2000));
  EXPECT_EQ(read(path).bytes, zero.bytes);
}

}  // namespace
}  // namespace vx
