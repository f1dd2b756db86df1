// File names between the keyboard, the system and the screen, and the files
// the program agrees to open.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/file_errors.h"
#include "platform/file_input.h"
#include "platform/home_folder.h"
#include "platform/utf8.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(FileNameText, TypedCharactersBecomeUtf8) {
  struct Case {
    std::string typed;  // code page 437
    std::string utf8;
  };
  // Each non-ASCII byte stands for one glyph and grows to two or three bytes: 82h becomes C3 A9,
  // and DBh B0h becomes the six bytes E2 96 88 E2 96 91. Bytes below 20h are taken as their glyphs
  // too, so 01h comes out as U+263A and not as U+0001.
  const Case cases[] = {
      {"my picture", "my picture"},
      {"\x82", "\xC3\xA9"},                 // é
      {"caf\x82.ans", "caf\xC3\xA9.ans"},
      {"\xDB\xB0", "\xE2\x96\x88\xE2\x96\x91"},  // █░
      {"\x01", "\xE2\x98\xBA"},             // the smiley glyph, not a control character
      {"\xFF", "\xC2\xA0"},                 // the no-break space
      {"\xE0", "\xCE\xB1"},                 // α
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUtf8(c.typed), c.utf8) << c.utf8;
}

// Every character 01h-FEh typed and shown again is the same character.
TEST(FileNameText, TypedNamesShowAsTyped) {
  // Zero is left out, so the string holds 255 characters. Its UTF-8 form has more bytes than that,
  // and the length check therefore proves that Utf8Length counts characters, not bytes.
  std::string all;
  for (int character = 1; character <= 0xFF; ++character) all.push_back(static_cast<char>(character));
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
  EXPECT_EQ(Utf8Length(Cp437ToUtf8(all)), all.size());
}

TEST(FileNameText, NamesWithoutAGlyphShowTheMark) {
  struct Case {
    const char* name;
    std::string shown;
  };
  const Case cases[] = {
      {"plain.ans", "plain.ans"},
      {"caf\xC3\xA9", "caf\x82"},
      {"caf\xE9", "caf?"},                    // Latin-1, not UTF-8
      {"\xE2\x82\xAC", "?"},                  // €: no glyph
      {"a\x01" "b", "a?b"},                   // a control character
      {"\x7F", "?"},
      {"\xC0\xAF", "??"},                     // an overlong "/"
      {"\xED\xA0\x80", "???"},                // a surrogate
      {"\xF4\x90\x80\x80", "????"},           // past U+10FFFF
      {"\xE2\x96", "??"},                     // cut short
      {"\xF0\x9F\x98\x80x", "?x"},            // an emoji: one character, no glyph
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp437(c.name), c.shown) << c.name;
}

class FileFolder : public ::testing::Test {
 protected:
  FileFolder() {
    // mkdtemp writes the chosen name over the six X's, so it needs this writable string and not a
    // literal.
    std::string pattern = (fs::temp_directory_path() / "vellumax-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~FileFolder() override { fs::remove_all(path_); }
  std::string At(const char* name) const { return (path_ / name).string(); }
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before the next step reads it.
  void Write(const char* name, const std::string& bytes) { std::ofstream(At(name), std::ios::binary) << bytes; }

 private:
  fs::path path_;
};

TEST_F(FileFolder, OnlyRegularFilesAreOpenedAndNothingWaits) {
  Write("file", "bytes");
  // No writer ever opens this FIFO, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(mkfifo(At("fifo").c_str(), 0600), 0);
  fs::create_directory(At("folder"));
  fs::create_symlink(At("fifo"), At("link-to-fifo"));
  fs::create_symlink(At("file"), At("link-to-file"));
  struct Case {
    std::string path;
    int error;
  };
  // A link is judged by what it leads to: the one to the file opens, the one to the FIFO is
  // refused. A folder gets EISDIR, apart from the other things that are not regular files.
  const Case cases[] = {
      {At("file"), 0},           {At("link-to-file"), 0},    {At("fifo"), kNotRegularFile},
      {At("link-to-fifo"), kNotRegularFile}, {"/dev/zero", kNotRegularFile}, {At("folder"), EISDIR},
      {At("missing"), ENOENT},   {At("file/inside"), ENOTDIR}, {"", ENOENT},
  };
  for (const Case& c : cases) {
    RegularFile file(c.path);
    EXPECT_EQ(file.Error(), c.error) << c.path;
    EXPECT_EQ(file.IsOpen(), c.error == 0) << c.path;
  }
  // "bytes" is 5 long, so a read at offset 2 into an 8-byte buffer stops at the end of the file
  // and returns 3, for "tes".
  RegularFile file(At("link-to-file"));
  uint8_t buffer[8] = {};
  EXPECT_EQ(file.Size(), 5u);
  EXPECT_EQ(file.ReadAt(2, buffer), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "tes");
}

TEST(FileErrors, SayWhyInWords) {
  EXPECT_EQ(FileErrorText(ENOENT), "no such file or folder");
  EXPECT_EQ(FileErrorText(ENOSPC), "the disk is full");
  EXPECT_EQ(FileErrorText(EACCES), "permission denied");
  EXPECT_EQ(FileErrorText(kNotRegularFile), "it is not a regular file");
  EXPECT_EQ(FileErrorText(EXDEV), "invalid cross-device link");  // the system's words, as a clause
}

// Restores an environment variable at the end of a test.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    // The value is copied because a later setenv may invalidate the pointer from getenv. An empty
    // optional means the variable was unset, which differs from set but empty.
    if (const char* value = std::getenv(name)) value_ = value;
  }
  ~SavedVariable() {
    if (value_) {
      setenv(name_, value_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  // Just the pointer is kept, so the name must outlive this object; a string literal does.
  const char* name_;
  std::optional<std::string> value_;
};

TEST(HomeFolder, IsHomeElseTheAccountsHome) {
  SavedVariable home("HOME");
  setenv("HOME", "/somewhere/else", 1);
  EXPECT_EQ(HomeFolder(), "/somewhere/else");
  // The expected folder comes from the account database, so the test holds for whichever user runs
  // it, as long as that user has an entry.
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  for (const char* unusable : {"", "relative/home"}) {
    setenv("HOME", unusable, 1);
    EXPECT_EQ(HomeFolder(), entry->pw_dir) << unusable;
  }
  unsetenv("HOME");
  EXPECT_EQ(HomeFolder(), entry->pw_dir);
}

}  // namespace
}  // namespace vx
