/*
 * Checks where LocateSauce says the picture data of a file end and which record it hands over.
 * Each test builds a file in memory from plain bytes, an end-of-file mark, a comment block and a
 * 128-byte record, then looks at the layout found. That layout is also what ReadSauceComments
 * needs to fetch the comment lines, so LocateSauce has to run first on the same source.
 */
#include "formats/sauce_reading.h"

#include <gtest/gtest.h>

#include "load_test_support.h"

namespace vx {
namespace {

using testing::Bytes;
using testing::Concat;

struct SauceCase {
  const char* name;
  std::vector<uint8_t> file;
  bool present;
  // Offset just past the data. An end-of-file mark counts as data, so "ABC", byte 26 and a record
  // give 4, while a comment block does not. With no record it is the file's size.
  uint64_t dataEnd;
};

TEST(SauceReading, FindsTheRecordAndWhereTheDataEnd) {
  auto versionOne = testing::SauceBytes();
  versionOne[6] = '1';
  auto lowerCase = testing::SauceBytes();
  lowerCase[0] = 's';
  // A picture may hold the five letters, or the whole id, where a record would
  // begin: only a record whose fields make sense ends the data.
  const auto wordInText = Bytes("ABC" + std::string("SAUCE is a word in a picture") + std::string(100, '-'));
  // The date takes bytes 82 to 89 of the record, so index 88 is the tens digit of the day and
  // index 85 the last digit of the year.
  auto dated = testing::SauceBytes();
  std::copy_n("19990502", 8, dated.begin() + 82);
  auto spaceInDate = dated;
  spaceInDate[88] = ' ';
  auto letterInDate = dated;
  letterInDate[85] = 'x';
  auto binaryText = testing::SauceBytes();
  // Byte 94 is the data type.
  binaryText[94] = 5;
  auto unknownType = testing::SauceBytes();
  unknownType[94] = 9;
  const std::vector<SauceCase> cases = {
      {"no record", Bytes(std::string(300, 'x')), false, 300},
      {"record after the mark", Concat({Bytes("ABC"), {26}, testing::SauceBytes()}), true, 4},
      {"record without the mark", Concat({Bytes("ABC"), testing::SauceBytes()}), true, 3},
      {"comment block", Concat({Bytes("ABC"), {26}, testing::CommentBlock(2), testing::SauceBytes(2)}), true, 4},
      {"comments counted, block missing", Concat({Bytes("ABC"), testing::SauceBytes(2)}), true, 3},
      {"comments counted beyond the file's start", Concat({Bytes("A"), testing::SauceBytes(255)}), true, 1},
      {"a record alone is too short", testing::SauceBytes(), false, 128},
      {"version 01 is not a record", Concat({Bytes("AB"), versionOne}), false, 130},
      {"the five letters in the text", wordInText, false, wordInText.size()},
      {"a date of digits", Concat({Bytes("AB"), dated}), true, 2},
      {"a blank in the date", Concat({Bytes("AB"), spaceInDate}), true, 2},
      {"a letter in the date", Concat({Bytes("AB"), letterInDate}), false, 130},
      {"binary text", Concat({Bytes("AB"), binaryText}), true, 2},
      {"a data type no record has", Concat({Bytes("AB"), unknownType}), false, 130},
      {"the id is case-sensitive", Concat({Bytes("AB"), lowerCase}), false, 130},
      {"a record not at the end", Concat({Bytes("AB"), testing::SauceBytes(), Bytes("tail")}), false, 134},
      {"empty file", {}, false, 0},
  };
  for (const SauceCase& test : cases) {
    MemorySource source(test.file);
    const SauceLayout layout = LocateSauce(source);
    EXPECT_EQ(layout.present, test.present) << test.name;
    EXPECT_EQ(layout.dataEnd, test.dataEnd) << test.name;

    // The record a loaded page takes over is the one the data end at.
    if (test.present) {
      // The last 128 bytes are the record whether or not a mark or comment block stands before it.
      EXPECT_TRUE(std::equal(layout.record.bytes.begin(), layout.record.bytes.end(), test.file.end() - 128))
          << test.name;
    } else {
      EXPECT_EQ(layout.record.bytes, SauceRecord{}.bytes) << test.name;
    }
  }
}

TEST(SauceReading, TheCommentLinesOfABlockThatIsThere) {
  std::vector<uint8_t> block = testing::CommentBlock(2);
  // The second line gets its own letter, so lines swapped or read twice would show. The 5 skips
  // the block's id, which is not part of the comments returned.
  std::fill(block.begin() + 5 + 64, block.end(), 'd');
  const auto file = Concat({Bytes("ABC"), {26}, block, testing::SauceBytes(2)});
  MemorySource source(file);
  const SauceLayout layout = LocateSauce(source);
  EXPECT_EQ(layout.commentLines, 2);
  EXPECT_EQ(ReadSauceComments(source, layout), std::vector<uint8_t>(block.begin() + 5, block.end()));

  // The record claims two lines but no block precedes it; the layout reports the lines found, not
  // the record's count.
  const auto countOnly = Concat({Bytes("ABC"), testing::SauceBytes(2)});
  MemorySource noBlock(countOnly);
  const SauceLayout counted = LocateSauce(noBlock);
  EXPECT_EQ(counted.commentLines, 0);
  EXPECT_TRUE(ReadSauceComments(noBlock, counted).empty());
}

// A failed read is treated like a file without a record: the data run to the source's full size
// and the record stays as default-constructed.
TEST(SauceReading, ReadErrorMeansNoRecord) {
  testing::FailingSource source(1000, 0);
  const SauceLayout layout = LocateSauce(source);
  EXPECT_FALSE(layout.present);
  EXPECT_EQ(layout.dataEnd, 1000u);
  EXPECT_EQ(layout.record.bytes, SauceRecord{}.bytes);
}

}  // namespace
}  // namespace vx
