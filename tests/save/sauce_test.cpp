/*
 * Checks how the SAUCE record of a loaded file travels through the page into the next save. The
 * helpers build a file in memory, load it into a test editor, and save one cell as binary, so
 * whatever follows the first two bytes of the saved file is comment block or record. The page
 * carries the record, its comments and the switch from the load to the save, so steps within one
 * test depend on each other and their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/colours.h"
#include "formats/save_test_support.h"
#include "load/load_picture.h"
#include "platform/key_codes.h"
#include "save/save.h"
#include "test_editor.h"

namespace vx {
namespace {

TEST(Sauce, LoadTakesOverTheRecordIntoTheCurrentPageOnly) {
  testing::TestEditor test;
  PageInfo& page = test.editor.CurrentPageInfo();
  page.useSauce = 1;
  page.modified = 1;
  const std::string path = (test.folder.Path() / "plain.ans").string();
  // 500 bytes is more than the 128 a record takes, so the load has to look for one and find none.
  testing::WriteFile(path, std::string(500, 'a'));
  ASSERT_EQ(LoadFile(test.editor, path, nullptr), LoadResult::Loaded);
  EXPECT_EQ(page.sauce.bytes, SauceRecord{}.bytes) << "a file without a record empties title, author and group";
  EXPECT_EQ(page.useSauce, 1);
  EXPECT_EQ(page.modified, 1);
}

// A record as another program wrote it: author "ARTIST", flags 06h (letter
// spacing and aspect), `comments` lines counted.
std::string ForeignRecord(uint8_t comments, uint8_t flags = 0x06) {
  std::string record(sauce::kSize, '\0');
  // Each replace puts in as many characters as it takes out, so the record keeps its size and the
  // field offsets stay valid.
  record.replace(0, 7, "SAUCE00");
  record.replace(sauce::kAuthor, 6, "ARTIST");
  record[sauce::kDataType] = 1;
  record[sauce::kFileType] = 1;
  record[sauce::kComments] = static_cast<char>(comments);
  record[sauce::kTFlags] = static_cast<char>(flags);
  return record;
}

void LoadInto(testing::TestEditor& test, const std::string& file) {
  const std::string path = (test.folder.Path() / "in.ans").string();
  testing::WriteFile(path, file);
  EXPECT_EQ(LoadFile(test.editor, path, &formats::kAnsiFormat), LoadResult::Loaded);
}

// Saves the page's first cell as binary and returns the file written.
std::string SaveFirstCell(testing::TestEditor& test) {
  // The keys are queued before the call because SavePicture reads them itself: format, name,
  // Enter. A second save in the same test finds out.bin in place, and the factory backup mode asks
  // nothing about it.
  const std::string path = (test.folder.Path() / "out.bin").string();
  test.platform.keyboard.Push(keys::CharacterKey('b'));
  test.platform.keyboard.Type(path);
  test.platform.keyboard.Push(keys::kEnter);
  EXPECT_EQ(SavePicture(test.editor, SaveScope::Block), 1);
  return testing::ReadFile(path);
}

std::string LoadThenSave(testing::TestEditor& test, const std::string& file) {
  LoadInto(test, file);
  return SaveFirstCell(test);
}

// The cell SaveFirstCell writes.
constexpr size_t kSavedCell = 2;

TEST(SauceKept, ALoadedRecordIsWrittenAgainOnTheNextSave) {
  testing::TestEditor test;
  PageInfo& page = test.editor.CurrentPageInfo();
  ASSERT_EQ(page.useSauce, 0) << "the factory setting";
  const std::string file = LoadThenSave(test, "A\x1a" + ForeignRecord(0));
  EXPECT_EQ(page.useSauce, 1);
  ASSERT_EQ(file.size(), kSavedCell + sauce::kSize);
  EXPECT_EQ(file.substr(kSavedCell, 7), "SAUCE00");
  EXPECT_EQ(file.substr(kSavedCell + sauce::kAuthor, 6), "ARTIST");

  // Switched off, it stays off; a file without a record leaves the switch alone.
  page.useSauce = 0;
  EXPECT_EQ(LoadThenSave(test, "A").size(), kSavedCell);
  EXPECT_EQ(page.useSauce, 0);
}

TEST(SauceKept, TheCommentBlockGoesBackBeforeTheRecord) {
  testing::TestEditor test;
  const std::string comments = "COMNT" + std::string(64, 'x') + std::string(64, 'y');
  // The comment block is 5 + 64 + 64 = 133 bytes, so the saved file has 2 + 133 + 128 = 263.
  const std::string file = LoadThenSave(test, "A\x1a" + comments + ForeignRecord(2));
  ASSERT_EQ(file.size(), kSavedCell + comments.size() + sauce::kSize);
  EXPECT_EQ(file.substr(kSavedCell, comments.size()), comments);
  const std::string record = file.substr(kSavedCell + comments.size());
  EXPECT_EQ(record.substr(0, 7), "SAUCE00");
  EXPECT_EQ(record[sauce::kComments], 2);
  EXPECT_EQ(record[sauce::kFileSize], static_cast<char>(kSavedCell)) << "the size leaves the comments out";
}

TEST(SauceKept, ACountWithoutItsBlockIsWrittenAsNone) {
  testing::TestEditor test;
  const std::string file = LoadThenSave(test, "A\x1a" + ForeignRecord(3));
  ASSERT_EQ(file.size(), kSavedCell + sauce::kSize);
  // The count of 3 has no COMNT block in front of the record. Written back as 3, it would make a
  // reader look for 192 bytes of comment lines that are not there.
  EXPECT_EQ(file[kSavedCell + sauce::kComments], 0);
  EXPECT_EQ(file.substr(kSavedCell + sauce::kAuthor, 6), "ARTIST");
}

// Bit 0 of the flags says how attribute bit 7 is meant: the mode of the save.
TEST(SauceKept, TheIceFlagFollowsTheModeTheSaveIsMadeIn) {
  testing::TestEditor test;
  const std::string blink = LoadThenSave(test, "A\x1a" + ForeignRecord(0, 0x06));
  EXPECT_EQ(blink[kSavedCell + sauce::kTFlags], 0x06);
  ToggleBlinkMode(test.editor);
  // Outside blink mode bit 0 is set on the way out: 06h becomes 07h, while the spacing and aspect
  // bits stay.
  const std::string ice = LoadThenSave(test, "A\x1a" + ForeignRecord(0, 0x06));
  EXPECT_EQ(ice[kSavedCell + sauce::kTFlags], 0x07);

  LoadInto(test, "A\x1a" + ForeignRecord(0, 0x07));
  // The mode is read first because a toggle made while blink is already on would switch it off.
  if (!test.State().blinkMode) ToggleBlinkMode(test.editor);
  EXPECT_EQ(SaveFirstCell(test)[kSavedCell + sauce::kTFlags], 0x06) << "saved in blink mode";
}

}  // namespace
}  // namespace vx
