// sauce and diff as the command line runs them: the record printed, set and
// stripped with the picture's bytes untouched, and the cells two pictures
// differ in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch_test_support.h"
#include "formats/sauce_record.h"
#include "test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using testing::RunCommand;

// What a command printed on stdout, its exit code and its stderr.
struct Printed {
  int exitCode;
  std::string output;
  std::string errors;
};

// Runs one command with stdout captured. Stderr comes back from RunCommand itself, so only stdout
// needs capturing, and the capture is ended after each call because gtest allows one at a time.
Printed Call(const std::vector<std::string>& arguments) {
  ::testing::internal::CaptureStdout();
  // The result is kept in a variable so that the command has finished before the captured text is
  // collected.
  const testing::CommandResult result = RunCommand(arguments);
  return {result.exitCode, ::testing::internal::GetCapturedStdout(), result.errors};
}

// Reads a field by counting from the file's end, where the record is its last kSize bytes. The
// file must be at least that long, or the unsigned subtraction wraps round. Nothing is trimmed, so
// padding is part of the result.
std::string Field(const std::string& file, int offset, int size) {
  return file.substr(file.size() - sauce::kSize + offset, static_cast<size_t>(size));
}

// Has neither a record nor an EOF mark, so anything found after these bytes was put there by the
// command.
constexpr std::string_view kPicture = "\x1b[1;31mRed\x1b[0m and grey\r\n";

// One file goes through the whole life of a record: none, created, printed, partly changed,
// stripped. Each step relies on the file the step before left behind.
TEST(SauceCommand, SetsPrintsAndStripsWithThePictureBytesUntouched) {
  testing::TemporaryFolder folder;
  const fs::path file = folder.Path() / "pic.ans";
  testing::WriteWholeFile(file, std::string(kPicture));

  // No record yet: printing says so; setting a field makes one after the EOF mark.
  Printed shown = Call({"sauce", file.string()});
  EXPECT_EQ(shown.exitCode, 1);
  EXPECT_NE(shown.errors.find("no SAUCE record"), std::string::npos);
  ASSERT_EQ(Call({"sauce", "--title", "Né ░", "--author", "Me", "--comment", "one", "--comment", "two", "--ice",
                 file.string()})
                .exitCode,
            0);
  std::string bytes = testing::ReadWholeFile(file);
  ASSERT_EQ(bytes.substr(0, kPicture.size()), kPicture);
  EXPECT_EQ(bytes[kPicture.size()], '\x1a');
  EXPECT_EQ(bytes.substr(kPicture.size() + 1, 5), "COMNT");
  // The EOF mark, the id COMNT, two comment lines of 64 bytes each and the record: 1 + 5 + 128 +
  // 128 = 262 bytes more than the picture.
  EXPECT_EQ(bytes.size(), kPicture.size() + 1 + 5 + 2 * 64 + 128u);
  EXPECT_EQ(Field(bytes, 0, 7), "SAUCE00");
  EXPECT_EQ(Field(bytes, sauce::kTitle, 5), "N\x82 \xb0 ");  // code page 437, blank-padded
  EXPECT_EQ(static_cast<uint8_t>(Field(bytes, sauce::kDataType, 1)[0]), 1);   // character
  EXPECT_EQ(static_cast<uint8_t>(Field(bytes, sauce::kFileType, 1)[0]), 1);   // ANSI
  EXPECT_EQ(static_cast<uint8_t>(Field(bytes, sauce::kComments, 1)[0]), 2);
  // The lowest flag bit stands for iCE colours; --ice sets it here and --no-ice clears it below.
  EXPECT_EQ(static_cast<uint8_t>(Field(bytes, sauce::kTFlags, 1)[0]) & 1, 1);
  // The page's width, not that of the longest line, which is only 12 characters.
  EXPECT_EQ(static_cast<uint8_t>(Field(bytes, sauce::kTInfo1, 1)[0]), 80);

  shown = Call({"sauce", file.string()});
  EXPECT_EQ(shown.exitCode, 0);
  // The title was stored in code page 437 and must be printed in UTF-8 again, as it was typed.
  for (const char* line : {"Title:    Né ░\n", "Author:   Me\n", "Type:     Character, ANSi\n", "Comments: 2\n",
                           "  one\n", "  two\n", "Flags:    iCE colours"}) {
    EXPECT_NE(shown.output.find(line), std::string::npos) << line << " in\n" << shown.output;
  }

  // A change of one field keeps the others, and the comments when none are given.
  ASSERT_EQ(Call({"sauce", "--group", "Us", "--date", "19940706", "--no-ice", file.string()}).exitCode, 0);
  bytes = testing::ReadWholeFile(file);
  EXPECT_EQ(Field(bytes, sauce::kAuthor, 3), "Me ");
  EXPECT_EQ(Field(bytes, sauce::kGroup, 3), "Us ");
  EXPECT_EQ(Field(bytes, sauce::kDate, 8), "19940706");
  EXPECT_EQ(static_cast<uint8_t>(Field(bytes, sauce::kComments, 1)[0]), 2);
  EXPECT_EQ(static_cast<uint8_t>(Field(bytes, sauce::kTFlags, 1)[0]) & 1, 0);

  // Strip takes the record, its comments and the EOF mark, and nothing else.
  ASSERT_EQ(Call({"sauce", "--strip", file.string()}).exitCode, 0);
  // Equal to the very first bytes, after a record was made, changed and removed.
  EXPECT_EQ(testing::ReadWholeFile(file), kPicture);
  // Stripping a file without a record succeeds and changes nothing, whereas printing its record
  // gave exit code 1.
  const Printed again = Call({"sauce", "--strip", file.string()});
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_EQ(testing::ReadWholeFile(file), kPicture);
}

TEST(SauceCommand, RefusesWhatTheRecordCannotHoldAndChangesNothing) {
  testing::TemporaryFolder folder;
  const fs::path file = folder.Path() / "pic.ans";
  testing::WriteWholeFile(file, std::string(kPicture));
  // Values just past a limit (36 of 35 characters, 21 for the author, 65 of 64), characters code
  // page 437 lacks or that are controls, a date one digit short, a month 13, and options that
  // clash, are unknown or lack their value.
  const struct {
    std::vector<std::string> options;
    std::string message;
  } cases[] = {
      {{"--title", std::string(36, 'x')}, "the title has 36 characters; a SAUCE record holds 35"},
      {{"--author", std::string(21, 'x')}, "the author has 21 characters"},
      {{"--group", "\xe2\x82\xac"}, "the group has a character a SAUCE record cannot hold"},  // the euro sign
      {{"--comment", std::string(65, 'x')}, "the comment has 65 characters; a SAUCE record holds 64"},
      {{"--title", "a\x1b[2Jb"}, "cannot hold"},
      {{"--date", "2024011"}, "is not a date (CCYYMMDD)"},
      {{"--date", "20241301"}, "is not a date"},
      {{"--strip", "--title", "x"}, "--strip changes nothing else"},
      {{"--colour"}, "unknown option '--colour'"},
      {{"--title"}, "option '--title' needs a value"},
  };
  for (const auto& [options, message] : cases) {
    std::vector<std::string> command = {"sauce"};
    command.insert(command.end(), options.begin(), options.end());
    // The last case ends in a bare --title; a file name after it would be taken as the title, and
    // the missing value would go unnoticed.
    if (options.back() != "--title") command.push_back(file.string());
    const Printed result = Call(command);
    EXPECT_EQ(result.exitCode, 2) << message;
    EXPECT_NE(result.errors.find(message), std::string::npos) << result.errors;
  }
  // Checked once after the loop, as all cases share the file and none may have changed it.
  EXPECT_EQ(testing::ReadWholeFile(file), kPicture);
  // With valid arguments, a file that cannot be read or changed gives 1; the 2 above is for
  // mistakes in the arguments.
  EXPECT_EQ(Call({"sauce", (folder.Path() / "none.ans").string()}).exitCode, 1);
  EXPECT_EQ(Call({"sauce", "--title", "x", folder.Path().string()}).exitCode, 1);
}

TEST(SauceCommand, CorpusRecordsChangeAndStripWithTheirPicturesIntact) {
  for (const char* name : {"ansilove/examples/burps/bs-alove.ans", "ansilove/examples/burps/bs-ansilove.ans"}) {
    const fs::path source = testing::CorpusFile(name);
    // The first file not found skips the rest of the test, not just this turn of the loop.
    if (source.empty()) GTEST_SKIP() << "no corpus beside the source";
    testing::TemporaryFolder folder;
    // Works on a copy, because the command changes files in place.
    const fs::path file = folder.Path() / source.filename();
    const std::string original = testing::ReadWholeFile(source);
    testing::WriteWholeFile(file, original);
    const size_t record = original.size() - sauce::kSize;
    ASSERT_EQ(original.substr(record, 7), "SAUCE00") << name;
    const Printed shown = Call({"sauce", file.string()});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_NE(shown.output.find("Author:   burps"), std::string::npos) << shown.output;
    ASSERT_EQ(Call({"sauce", "--title", "Retitled", file.string()}).exitCode, 0);
    const std::string retitled = testing::ReadWholeFile(file);
    // A record that exists is rewritten where it stands, so the size stays and only bytes from
    // `record` on may differ.
    ASSERT_EQ(retitled.size(), original.size());
    EXPECT_EQ(retitled.substr(0, record), original.substr(0, record));
    // The blank after the new title shows that the field is padded, not left with the rest of a
    // longer old title.
    EXPECT_EQ(retitled.substr(record + sauce::kTitle, 9), "Retitled ");
    ASSERT_EQ(Call({"sauce", "--strip", file.string()}).exitCode, 0);
    const std::string stripped = testing::ReadWholeFile(file);
    // Whatever strip leaves must be an untouched beginning of the original.
    EXPECT_EQ(stripped, original.substr(0, stripped.size()));
    EXPECT_NE(stripped.back(), '\x1a');
    // Shorter than the start of the record, so what stood between picture and record went too.
    EXPECT_LT(stripped.size(), record);
  }
}

TEST(DiffCommand, ListsTheCellsThatDifferOrSaysTheyAreTheSame) {
  testing::TemporaryFolder folder;
  const fs::path a = folder.Path() / "a.ans", b = folder.Path() / "b.ans", c = folder.Path() / "c.ans";
  // The leading reset makes the cells 07h, the attribute the expected output below names.
  testing::WriteWholeFile(a, "\x1b[0mab\r\ncd");
  testing::WriteWholeFile(b, "\x1b[0mab\r\ncd\x1a");              // the EOF mark is no cell
  testing::WriteWholeFile(c, "\x1b[0maX\r\ncd\r\n\x1b[31m\xdb");  // one changed, one more on a new line
  Printed result = Call({"diff", a.string(), b.string()});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "The pictures are the same.\n");
  result = Call({"diff", a.string(), c.string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output,
            "2,1: \"b\" on 07h / \"X\" on 07h\n"
            "1,3: \" \" on 07h / \"█\" on 04h\n"
            "2 cells differ.\n");
  EXPECT_EQ(Call({"diff", a.string()}).exitCode, 2);
  // An unreadable file gives 2 here, not 1, because for diff 1 already means that the pictures
  // differ.
  EXPECT_EQ(Call({"diff", a.string(), (folder.Path() / "none").string()}).exitCode, 2);
}

TEST(CheckCommand, NamesWhatEachFileReliesOn) {
  testing::TemporaryFolder folder;
  std::string iceRecord(128, ' ');
  iceRecord.replace(0, 7, "SAUCE00");
  iceRecord.replace(82, 8, "20240101");
  iceRecord[94] = 1;  // character
  iceRecord[95] = 1;  // ANSI
  // The lowest bit of the flags byte; with it set, the blink sequence in ice-record.ans is
  // reported as iCE colours instead of blink.
  iceRecord[105] = 1;  // iCE colours
  // The cases lie on both sides of each rule. 80 x's and a line end pass, an 81st character needs
  // the wrap. Moves right and down pass; moves up, to a place or back to a saved one are reported.
  // In 38;5;5 the fives belong to the colour and are not blink.
  const struct {
    const char* name;
    std::string bytes;
    std::string finding;
  } cases[] = {
      {"explicit.ans", "\x1b[0;31mred\x1b[0m\r\n" + std::string(80, 'x') + "\r\n", "shows alike on any terminal"},
      {"forward.ans", "a\x1b[10Cb\r\n\x1b[2Bc\r\n", "shows alike on any terminal"},
      {"wrap.ans", std::string(80, 'x') + "y\r\n", "relies on 80-column wrap"},
      {"blink.ans", "\x1b[5;33mhi\x1b[0m\r\n", "relies on blink"},
      {"ice.ans", "\x1b[?33h\x1b[5;41mhi\x1b[0m\r\n", "relies on iCE colours"},
      {"ice-record.ans", "\x1b[5;41mhi\x1b[0m\r\n\x1a" + iceRecord, "relies on iCE colours"},
      {"up.ans", "a\r\nb\x1b[Ac\r\n", "relies on cursor moves"},
      {"place.ans", "\x1b[3;5Hx\r\n", "relies on cursor moves"},
      {"saved.ans", "\x1b[sab\x1b[ucd\r\n", "relies on cursor moves"},
      {"palette.ans", "\x1b[38;5;5mnot blink\x1b[0m\r\n", "shows alike on any terminal"},
      {"many.ans", "\x1b[5m" + std::string(81, 'x') + "\x1b[H", "relies on 80-column wrap, blink, cursor moves"},
      {"glyphs.utf8ans", "\x1b[0m\xe2\x96\x88\xe2\x96\x91\r\n", "shows alike on any terminal"},
      {"cells.bin", "a\x07", "not a file a terminal shows (Binary)"},
  };
  // All files are checked by one command, and the expected text is built in the same order, so the
  // test also fixes one line per file in the order of the arguments.
  std::vector<std::string> command = {"check"};
  std::string expected;
  for (const auto& [name, bytes, finding] : cases) {
    const fs::path file = folder.Path() / name;
    testing::WriteWholeFile(file, bytes);
    command.push_back(file.string());
    expected += file.string() + ": " + finding + "\n";
  }
  const Printed result = Call(command);
  // Findings are not failures: the exit code is 0 even with files that rely on something.
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(Call({"check", (folder.Path() / "missing.ans").string()}).exitCode, 1);
  EXPECT_EQ(Call({"check"}).exitCode, 2);
}

}  // namespace
}  // namespace vx
