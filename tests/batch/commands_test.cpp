// convert, render and show as the command line runs them: round trips through
// the loaders, the SAUCE record carried over, bad input, exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_files.h"
#include "batch_test_support.h"
#include "formats/format_detection.h"
#include "formats/picture.h"
#include "formats/sauce.h"
#include "test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using testing::RunCommand;

// One picture to convert and the width both it and its converted copy are read at. Sources()
// leaves out corpus files that are not found, so the round-trip loop only meets entries that have
// a path.
struct Source {
  fs::path path;  // empty: a corpus file and no corpus
  int width;      // the page it is read into
};

// Fixtures are taken unconditionally, while a corpus entry joins the list only when CorpusFile
// finds it. Without a corpus the round trips therefore still run, on the fixtures alone.
std::vector<Source> Sources(std::initializer_list<std::pair<std::string, int>> fixtures,
                            std::initializer_list<std::pair<std::string, int>> corpus) {
  std::vector<Source> sources;
  for (const auto& [name, width] : fixtures) sources.push_back({testing::Fixture(name), width});
  for (const auto& [name, width] : corpus) {
    if (fs::path file = testing::CorpusFile(name); !file.empty()) sources.push_back({file, width});
  }
  return sources;
}

// Calls the loaders directly, without a command. Both sides of a comparison go through here, so a
// converted file is judged by the cells it reads back as, not by its bytes.
formats::LoadedPicture LoadFile(const fs::path& file, int width) {
  const std::string bytes = testing::ReadWholeFile(file);
  const std::vector<uint8_t> data(bytes.begin(), bytes.end());
  // The reader is chosen from the file name, so the extension a command gave its output matters
  // here. The page's second number is 999 at 80 columns and 499 at any other width; two files to
  // be compared must be loaded with the same width.
  return formats::ReadPicture(data, ChooseReader(file.string(), nullptr),
                              formats::PageShape{width, width == 80 ? 999 : 499});
}

// The cells look the same: equal, or both drawing nothing on one background
// (ANSI writes an empty cell as a space or a cursor move, which reads back as
// a space or a blank cell).
bool LookTheSame(Cell a, Cell b) {
  if (a == b) return true;
  // Equal cells have been accepted above, so a visible glyph on either side makes this a real
  // difference. Only a pair of blanks goes on to the background test.
  if (!IsBlankGlyph(a.character) || !IsBlankGlyph(b.character)) return false;
  // The high four bits hold the background, the low four the foreground, which a blank does not
  // show. Blanks in 17h and 1Fh both give 10h and pass; blanks in 07h and 17h give 00h and 10h and
  // fail.
  return (a.attribute & 0xF0) == (b.attribute & 0xF0);
}

// With `exact` the cells must be equal; without it LookTheSame decides. The first difference ends
// the comparison, so a shifted picture gives one message instead of thousands. An ASSERT here
// returns from this helper only: the calling test goes on.
void ExpectSameCells(const formats::LoadedPicture& expected, const formats::LoadedPicture& actual, bool exact) {
  // Width and line count are settled first because the loops below take their bounds from
  // `expected` and use them to index `actual` too.
  ASSERT_EQ(expected.cells.Width(), actual.cells.Width());
  ASSERT_EQ(expected.UsedLines(), actual.UsedLines());
  for (int line = 0; line < expected.UsedLines(); ++line) {
    for (int column = 0; column < expected.cells.Width(); ++column) {
      const Cell want = expected.cells.At(column, line);
      const Cell got = actual.cells.At(column, line);
      ASSERT_TRUE(exact ? want == got : LookTheSame(want, got))
          << "column " << column << ", line " << line << ": " << got << " instead of " << want;
    }
  }
}

// Each source is read directly, converted by the command, and the output read again; the two sets
// of cells are then compared. The bin and xbin cases must match exactly, while ANSI output is held
// to LookTheSame.
TEST(Convert, RoundTripsThroughTheLoaders) {
  const struct {
    const char* format;
    const char* extension;
    bool exact;
    std::vector<Source> sources;
  } kCases[] = {
      {"bin", "bin", true,
       Sources({{"colours-moves-wrap.ans", 80},
                {"pcboard-colours.pcb", 80},
                {"binary-80-columns.bin", 80},
                {"sauce-credits.ans", 80}},
               {{"ansilove/examples/burps/bs-alove.ans", 80},
                {"ansilove/tests/bs-alove.bin", 80},
                {"ansilove/tests/bs-alove.pcb", 80},
                {"ansilove/examples/burps/bs-ansilove.ans", 80},
                {"retrotxtgo/static/bbs/testcase.ans", 160}})},
      {"xbin", "xb", true,
       Sources({{"xbin-run-kinds.xb", 80},
                {"xbin-palette-font8.xb", 80},
                {"colours-moves-wrap.ans", 80},
                {"binary-80-columns.bin", 80}},
               {{"ansilove/tests/bs-alove.xb", 80},
                {"ansilove/examples/burps/bs-ansilove.ans", 80},
                {"icy_tools/crates/icy_engine/benches/data/xb_compressed/AK-TORCH.XB", 80}})},
      // ANSI and PCBoard sources hold no character the ANSI writer cannot carry.
      {"ansi", "ans", false,
       Sources({{"pcboard-colours.pcb", 80}},
               {{"ansilove/tests/bs-alove.pcb", 80}, {"ansilove/examples/nail/n-silove.ans", 80}})},
  };
  for (const auto& test : kCases) {
    for (const Source& source : test.sources) {
      SCOPED_TRACE(source.path.string() + " to " + test.format);
      // A new folder for each source, because outputs take the source's stem: bs-alove.ans,
      // bs-alove.bin and bs-alove.pcb all become bs-alove.bin, and an output that exists is
      // refused without --force.
      testing::TemporaryFolder out;
      const auto result = RunCommand({"convert", "-t", test.format, "-o", out.Path().string(), source.path.string()});
      ASSERT_EQ(result.exitCode, 0) << result.errors;
      // The name convert gives its output: the source's extension is replaced, not added to, so
      // pcboard-colours.pcb becomes pcboard-colours.ans.
      const fs::path written = out.Path() / (source.path.stem().string() + "." + test.extension);
      ExpectSameCells(LoadFile(source.path, source.width), LoadFile(written, source.width), test.exact);
    }
  }
  // A page 160 columns wide is chosen with -w when no record says it.
  testing::TemporaryFolder out;
  // The file name tells nothing about the width, so both the command and the two loads below are
  // told 160.
  const fs::path wide = testing::Fixture("binary-160-columns.bin");
  ASSERT_EQ(RunCommand({"convert", "-w", "160", "-t", "bin", "-o", out.Path().string(), wide.string()}).exitCode, 0);
  ExpectSameCells(LoadFile(wide, 160), LoadFile(out.Path() / "binary-160-columns.bin", 160), true);
}

// Copies `size` bytes of the record from `offset`, with no trimming, so blank padding counts in a
// comparison. The bounds are not checked: offset and size together must stay inside the record.
std::string RecordText(const formats::LoadedPicture& picture, int offset, int size) {
  return std::string(reinterpret_cast<const char*>(picture.sauce.bytes.data()) + offset, static_cast<size_t>(size));
}

// Converts one picture with a record to three formats and checks which fields are carried over
// (title, author, group, date) and which are set anew to describe the written file (data type,
// width, lines).
TEST(Convert, KeepsTheSauceRecordCompletedForTheNewFormat) {
  testing::TemporaryFolder out;
  const fs::path credits = testing::Fixture("sauce-credits.ans");
  for (const char* format : {"bin", "ansi", "c"}) {
    // The three outputs differ in extension, so they can share the folder. The ANSI one has the
    // input's own name, which is accepted because the fixture lies in another folder.
    ASSERT_EQ(RunCommand({"convert", "-t", format, "-o", out.Path().string(), credits.string()}).exitCode, 0);
  }
  const formats::LoadedPicture binary = LoadFile(out.Path() / "sauce-credits.bin", 80);
  ASSERT_TRUE(binary.hasSauce);
  EXPECT_EQ(RecordText(binary, sauce::kTitle, 7), "Fixture");
  EXPECT_EQ(RecordText(binary, sauce::kAuthor, 14), "Vellumax tests");
  EXPECT_EQ(binary.sauce.bytes[sauce::kDataType], 5);  // binary text now
  // Binary text stores its width halved: 40 * 2 = 80 columns.
  EXPECT_EQ(binary.sauce.bytes[sauce::kTInfo1], 40);   // 80 columns, in pairs
  const formats::LoadedPicture ansi = LoadFile(out.Path() / "sauce-credits.ans", 80);
  ASSERT_TRUE(ansi.hasSauce);
  EXPECT_EQ(RecordText(ansi, sauce::kGroup, 8), "Vellumax");
  EXPECT_EQ(ansi.sauce.bytes[sauce::kTInfo2], 1);  // one line
  // The date is the picture's, as the other fields are.
  EXPECT_EQ(RecordText(binary, sauce::kDate, 8), "20240101");
  EXPECT_EQ(RecordText(ansi, sauce::kDate, 8), "20240101");
  const std::string source = testing::ReadWholeFile(out.Path() / "sauce-credits.c");
  // Guards the next line: with fewer than 128 bytes the unsigned subtraction would wrap round and
  // substr would throw.
  ASSERT_GE(source.size(), 128u);
  // Even a C source ends in the record: its last 128 bytes start with the id SAUCE and the version
  // 00.
  EXPECT_EQ(source.substr(source.size() - 128, 7), "SAUCE00");

  // A record with no date (blanks) is given today's, as a new record is.
  std::string undated = testing::ReadWholeFile(credits);
  // The record is the file's last 128 bytes, so the date is found by counting from the end. Eight
  // blanks replace eight bytes, which leaves the length and every other field as they were.
  undated.replace(undated.size() - 128 + sauce::kDate, 8, "        ");
  testing::WriteWholeFile(out.Path() / "undated.ans", undated);
  ASSERT_EQ(RunCommand({"convert", "-t", "bin", "-o", out.Path().string(), (out.Path() / "undated.ans").string()}).exitCode, 0);
  const SauceDate today = LocalDate();
  // Eight digits, CCYYMMDD, and the terminating zero.
  char todayText[9];
  std::snprintf(todayText, sizeof todayText, "%04d%02d%02d", today.year, today.month, today.day);
  EXPECT_EQ(RecordText(LoadFile(out.Path() / "undated.bin", 80), sauce::kDate, 8), todayText);

  // No record is made up for a file that has none.
  ASSERT_EQ(RunCommand({"convert", "-t", "bin", "-o", out.Path().string(),
                        testing::Fixture("colours-moves-wrap.ans").string()})
                .exitCode,
            0);
  EXPECT_FALSE(LoadFile(out.Path() / "colours-moves-wrap.bin", 80).hasSauce);
}

// One kind of bad input: what is made in the folder, then the command's
// arguments after the file names, the line expected on stderr and the exit code.
struct BadInput {
  const char* what;
  // Run once the case's folder exists: it puts the input files there and returns the arguments
  // that name them.
  std::function<std::vector<std::string>(const fs::path& folder)> make;  // the command line
  // When empty, stderr must be empty as well; it does not mean that any text will do.
  std::string message;                                                   // a part of stderr
  int exitCode;
  // Set where the case depends on file permissions, which do not hold root back; such a case is
  // skipped for root.
  bool needsNonRoot = false;
};

// Puts the command's name before its arguments, so that the cases below list only what differs
// between them.
std::vector<std::string> Render(std::initializer_list<std::string> rest) {
  std::vector<std::string> command = {"render"};
  command.insert(command.end(), rest);
  return command;
}

// Each case builds its input in a folder of its own, runs one command and checks the exit code,
// the message and that no temporary file stays behind. The checks are EXPECTs, so one failing case
// does not hide those after it.
TEST(BatchCommands, BadInputIsNamedWithItsReasonAndNothingHalfIsLeft) {
  // Read once and captured by reference in the cases that need a good picture. The lambdas are
  // only called inside this test, while the string still exists.
  const std::string picture = testing::ReadWholeFile(testing::Fixture("colours-moves-wrap.ans"));
  const BadInput kCases[] = {
      {"missing",
       [](const fs::path& d) {
         // Nothing is created here: the path simply does not exist.
         return Render({"-o", d.string(), (d / "none.ans").string()});
       },
       "none.ans: no such file or folder", 1},
      {"empty",
       [](const fs::path& d) {
         testing::WriteWholeFile(d / "empty.ans", "");
         return Render({"-o", d.string(), (d / "empty.ans").string()});
       },
       "empty.ans: the picture is empty", 1},
      {"unreadable",
       [&](const fs::path& d) {
         testing::WriteWholeFile(d / "locked.ans", picture);
         // Mode 0 takes the read permission from the owner too, so opening the file fails for
         // anyone but root.
         chmod((d / "locked.ans").c_str(), 0);
         return Render({"-o", d.string(), (d / "locked.ans").string()});
       },
       "locked.ans: permission denied", 1, true},
      {"an XBin header cut short",
       [](const fs::path& d) {
         // Six bytes: the id, the 1Ah mark and the low byte of a width of 80. An XBin header is 11
         // bytes long, so it ends in the middle of the width.
         testing::WriteWholeFile(d / "cut.xb", "XBIN\x1a\x50");
         return Render({"-o", d.string(), (d / "cut.xb").string()});
       },
       "cut.xb: cannot be read: its header is damaged or cut short", 1},
      {"a folder",
       [](const fs::path& d) {
         // The name ends like a picture's, so the refusal has to come from what the path is, not
         // from its extension.
         fs::create_directory(d / "dir.ans");
         return Render({"-o", d.string(), (d / "dir.ans").string()});
       },
       "dir.ans: it is a folder", 1},
      {"a device, which is never opened",
       [](const fs::path& d) {
         return Render({"-o", d.string(), "/dev/zero"});
       },
       "/dev/zero: it is not a regular file", 1},
      {"a sparse gigabyte: read to the tallest page's end only, and refused",
       [](const fs::path& d) {
         // The comma operator writes the two-byte file first and then yields its path, as
         // resize_file needs a file that exists. The rest is a hole that reads as zeros: 2^30
         // bytes at 160 a line make over 6.7 million lines, far more than 65535.
         fs::resize_file((testing::WriteWholeFile(d / "huge.bin", "\xdb\x4e"), d / "huge.bin"), 1ULL << 30);
         return Render({"-o", d.string(), (d / "huge.bin").string()});
       },
       "huge.bin: the picture has more than 65535 lines, the most this program reads", 1},
      {"content only below the tallest page is a picture too tall, not an empty one",
       [](const fs::path& d) {
         std::string moves;
         // 258 moves of 255 lines each take the cursor 65790 lines down, past the last of the
         // 65535 lines a page can have, so the x is the only content and lies outside.
         for (int move = 0; move < 258; ++move) moves += "\x1b[255B";
         testing::WriteWholeFile(d / "low.ans", moves + "x");
         return Render({"-o", d.string(), (d / "low.ans").string()});
       },
       "low.ans: the picture has more than 65535 lines, the most this program reads", 1},
      {"a picture wider than the page is cut at its right edge",
       [](const fs::path& d) {
         std::string record(128, '\0');
         record.replace(0, 7, "SAUCE00");
         record[94] = 1;  // character data, 132 columns
         // 132 does not fit a signed char, hence the cast; the byte stored is 84h. Byte 97, the
         // high half of the width, stays 0.
         record[96] = static_cast<char>(132);
         // 132 x's fill one line of the recorded width and the y starts the next. With -w 80 the
         // page is narrower than that, so columns 81 to 132 are lost and the exit code is 1
         // although a file is written.
         testing::WriteWholeFile(d / "wide.ans", std::string(132, 'x') + "y" + record);
         return std::vector<std::string>{"convert", "-w", "80", "-t", "bin", "-o", d.string(), (d / "wide.ans").string()};
       },
       "wide.ans: only its first 80 columns were written: the picture is wider than the page", 1},
      {"colours beyond the sixteen: drawn, and said",
       [](const fs::path& d) {
         // Two 24-bit colours but a count of 1: the background 0,0,170 is itself one of the
         // sixteen, the usual dark blue, and only the foreground 1,2,3 has to be moved to a
         // neighbour.
         testing::WriteWholeFile(d / "true.ans", "\x1b[38;2;1;2;3mA\x1b[48;2;0;0;170mB");
         return Render({"-o", d.string(), (d / "true.ans").string()});
       },
       "true.ans: drawn; 1 colour brought to the nearest of 16.", 0},
      {"characters outside code page 437: written, and said with what the format lost",
       [](const fs::path& d) {
         // A full block, an emoji and an o with double acute, in UTF-8. Code page 437 has the
         // block but not the other two, hence 2 characters. With 77 x's they make 80, so the last
         // column is filled, the one cell the message reports.
         testing::WriteWholeFile(d / "text.utf8ans", "\xE2\x96\x88\xF0\x9F\x98\x80\xC5\x91" + std::string(77, 'x'));
         return std::vector<std::string>{"convert", "-t", "pcb", "-o", d.string(), (d / "text.utf8ans").string()};
       },
       "text.utf8ans: written; 2 characters brought to the nearest of code page 437; 1 cell this format "
       "cannot keep (the 80th column).",
       0},
      {"a picture whose end reads back as a SAUCE record: written, and said",
       [](const fs::path& d) {
         // A row of dots, a full row beginning with the record's id, and a
         // row with a date and character 1 where a record has them: written
         // as ASCII, the last 128 bytes read back as a record.
         const std::string text = std::string(80, '.') + "SAUCE00" + std::string(73, '.') + "..20240101....\x01" +
                                  std::string(30, '.');
         // Counted from the id: 80 + 2 + 8 + 4 + 1 + 30 = 125 characters, the 125 cells of the
         // message. The date starts at 82 and the character 1 stands at 94, where a record keeps
         // its date and data type; moving either would spoil the case.
         testing::WriteWholeFile(d / "tail.ans", text);
         return std::vector<std::string>{"convert", "-t", "asc", "-o", d.string(), (d / "tail.ans").string()};
       },
       "tail.ans: written; 125 cells this format cannot keep (an end that reads as a SAUCE record).", 0},
      {"garbage is read as ANSI text",
       [](const fs::path& d) {
         std::string noise;
         // Scattered byte values from a fixed formula, not a random generator, so a failure
         // repeats with the same bytes. Control characters and broken sequences among them must
         // cause neither a message nor a failing exit.
         for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 7919 + i / 13) & 0xFF);
         testing::WriteWholeFile(d / "noise.ans", noise);
         return Render({"-o", d.string(), (d / "noise.ans").string()});
       },
       "", 0},
      {"names with spaces and bytes that are not UTF-8",
       [&](const fs::path& d) {
         testing::WriteWholeFile(d / "my pic\xff\x1b[2J.ans", picture);
         // The first file exists and only its name is odd: a byte FFh and the sequence that clears
         // a screen. The second does not exist, which gives exit code 1 and puts a name with an
         // escape character into the message, where it must appear as the four characters \x1b.
         return Render({"-o", d.string(), (d / "my pic\xff\x1b[2J.ans").string(), (d / "gone\x1b.ans").string()});
       },
       "gone\\x1b.ans: no such file or folder", 1},
      {"no output folder",
       [&](const fs::path& d) {
         testing::WriteWholeFile(d / "a.ans", picture);
         // The folder's parent does not exist either; an output folder is expected to be there and
         // is not made.
         return Render({"-o", (d / "no/such").string(), (d / "a.ans").string()});
       },
       "no/such: no such file or folder", 1},
      {"an output folder that is a file",
       [&](const fs::path& d) {
         testing::WriteWholeFile(d / "a.ans", picture);
         // One file serves as input and as output folder; the message is about its second role.
         return Render({"-o", (d / "a.ans").string(), (d / "a.ans").string()});
       },
       "a.ans: it is not a folder", 1},
      {"an output folder that takes no files",
       [&](const fs::path& d) {
         testing::WriteWholeFile(d / "a.ans", picture);
         // /proc takes no new files even from root, so unlike the locked file this case needs no
         // skipping.
         return Render({"-o", "/proc", (d / "a.ans").string()});
       },
       "a.ans: /proc/a.ans.png not written", 1},
      {"two inputs, one output name: the second is refused",
       [&](const fs::path& d) {
         fs::create_directory(d / "x");
         testing::WriteWholeFile(d / "a.ans", picture);
         testing::WriteWholeFile(d / "x/a.ans", picture);
         // Both inputs would become a.ans.png in the same folder. The order of the arguments
         // decides: the first is drawn, the second refused.
         return Render({"-o", d.string(), (d / "a.ans").string(), (d / "x/a.ans").string()});
       },
       "x/a.ans: its output", 1},
      {"an existing output",
       [&](const fs::path& d) {
         testing::WriteWholeFile(d / "a.ans", picture);
         // Not a PNG at all: the name alone makes the command refuse.
         testing::WriteWholeFile(d / "a.ans.png", "mine");
         return Render({"-o", d.string(), (d / "a.ans").string()});
       },
       "a.ans.png exists (--force replaces it)", 1},
      {"an existing output with --force",
       [&](const fs::path& d) {
         testing::WriteWholeFile(d / "a.ans", picture);
         testing::WriteWholeFile(d / "a.ans.png", "mine");
         return Render({"--force", "-o", d.string(), (d / "a.ans").string()});
       },
       "", 0},
      {"the input as its own output, even with --force",
       [&](const fs::path& d) {
         testing::WriteWholeFile(d / "a.ans", picture);
         // Without -t convert writes ANSI, so a.ans in its own folder would be written over
         // itself. --force covers earlier outputs, not inputs.
         return std::vector<std::string>{"convert", "--force", "-o", d.string(), (d / "a.ans").string()};
       },
       "is an input file", 1},
      {"more lines than a source export holds",
       [](const fs::path& d) {
         // Two bytes a cell, 80 cells a line, 410 lines: ten more than the 400 the export takes.
         testing::WriteWholeFile(d / "tall.bin", std::string(2 * 80 * 410, 'x'));
         return std::vector<std::string>{"convert", "-t", "pas", "-o", d.string(), (d / "tall.bin").string()};
       },
       "tall.bin: only its first 400 of 410 lines were written: .pas files hold no more", 1},
      {"cells the format cannot keep: written, and said",
       [](const fs::path& d) {
         // The nine characters named in the message are control codes to a terminal (bell, tab,
         // line ends, escape and so on), so written as they are they would act instead of being
         // drawn.
         return std::vector<std::string>{"convert", "-t",       "ansi",
                                         "-o",      d.string(), testing::Fixture("binary-80-columns.bin").string()};
       },
       "binary-80-columns.bin: written; 9 cells this format cannot keep (characters 7, 8, 9, 10, 11, 12, 13, 26 and "
       "27).",
       0},
      {"a 160-column picture as ANSI",
       [](const fs::path& d) {
         return std::vector<std::string>{"convert", "-w",       "160",
                                         "-o",      d.string(), testing::Fixture("binary-160-columns.bin").string()};
       },
       "binary-160-columns.bin: a picture 160 columns wide cannot be written as .ans", 1},
  };
  for (const BadInput& test : kCases) {
    SCOPED_TRACE(test.what);
    // The skip is printed, so that a run as root shows which case it left out.
    if (test.needsNonRoot && geteuid() == 0) {
      std::printf("skipped '%s': root reads every file\n", test.what);
      continue;
    }
    testing::TemporaryFolder folder;
    const std::vector<std::string> command = test.make(folder.Path());
    const auto result = RunCommand(command);
    EXPECT_EQ(result.exitCode, test.exitCode) << result.errors;
    if (test.message.empty()) {
      EXPECT_EQ(result.errors, "");
    } else {
      EXPECT_NE(result.errors.find(test.message), std::string::npos) << result.errors;
      // Together with the search above: the message may stand anywhere in stderr, but stderr has
      // to open with the program's name.
      EXPECT_TRUE(result.errors.starts_with("vellumax: ")) << result.errors;
    }
    // Not a terminal: no progress line.
    EXPECT_EQ(result.errors.find('\r'), std::string::npos);
    // The raw name never reaches stderr.
    EXPECT_EQ(result.errors.find('\x1b'), std::string::npos);
    // The walk is recursive because some cases make subfolders. A name starting with .vellumax-
    // counts as an output left half written.
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
      EXPECT_FALSE(entry.path().filename().string().starts_with(".vellumax-")) << "left behind: " << entry.path();
    }
  }
}

// Follows one existing output through both outcomes: its content survives the refusal, and with
// --force it is replaced by a real picture.
TEST(BatchCommands, AnExistingOutputIsKeptUnlessForced) {
  testing::TemporaryFolder folder;
  const fs::path input = testing::Fixture("colours-moves-wrap.ans");
  testing::WriteWholeFile(folder.Path() / "colours-moves-wrap.ans.png", "mine");
  const auto refused = RunCommand({"render", "-o", folder.Path().string(), input.string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.errors.find("colours-moves-wrap.ans.png exists (--force replaces it)"), std::string::npos)
      << refused.errors;
  EXPECT_EQ(testing::ReadWholeFile(folder.Path() / "colours-moves-wrap.ans.png"), "mine");
  EXPECT_EQ(RunCommand({"render", "--force", "-o", folder.Path().string(), input.string()}).exitCode, 0);
  // The old content, "mine", is no PNG, so a width above 0 shows that the file was really
  // replaced.
  EXPECT_GT(testing::ReadPngColours(folder.Path() / "colours-moves-wrap.ans.png").width, 0);
}

TEST(BatchCommands, AFifoIsReadAsAFileIs) {
  testing::TemporaryFolder folder;
  const fs::path fifo = folder.Path() / "credits.ans";
  // The pipe is named like a picture: the extension picks the reader, and the stem names the
  // output, credits.bin.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The writer comes after the reader: the picture is waited for.
  std::thread writer([&] {
    // Gives the command time to open the pipe first. Opening a pipe for reading waits for a writer
    // and the other way round, so the test does not depend on the exact delay.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    testing::WriteWholeFile(fifo, testing::ReadWholeFile(testing::Fixture("sauce-credits.ans")));
  });
  const auto result = RunCommand({"convert", "-t", "bin", "-o", folder.Path().string(), fifo.string()});
  // Joined before the first ASSERT after the thread's start: an ASSERT returns from the test, and
  // destroying a thread that is still joinable ends the whole process.
  writer.join();
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const formats::LoadedPicture converted = LoadFile(folder.Path() / "credits.bin", 80);
  ASSERT_TRUE(converted.hasSauce);  // read from the stream's end
  EXPECT_EQ(RecordText(converted, sauce::kTitle, 7), "Fixture");
  ExpectSameCells(LoadFile(testing::Fixture("sauce-credits.ans"), 80), converted, false);
}

TEST(Render, NamesItsPicturesAfterTheWholeInputName) {
  // pic.ans and pic.asc in one call both succeed: neither output is pic.png.
  testing::TemporaryFolder folder;
  const std::string picture = testing::ReadWholeFile(testing::Fixture("colours-moves-wrap.ans"));
  testing::WriteWholeFile(folder.Path() / "pic.ans", picture);
  testing::WriteWholeFile(folder.Path() / "pic.asc", picture);
  // Outputs go to a folder of their own, apart from the two inputs.
  const fs::path out = folder.Path() / "out";
  fs::create_directory(out);
  const auto rendered =
      RunCommand({"render", "-o", out.string(), (folder.Path() / "pic.ans").string(), (folder.Path() / "pic.asc").string()});
  // Were both outputs called pic.png, the second input would be refused and the exit code would be
  // 1.
  EXPECT_EQ(rendered.exitCode, 0) << rendered.errors;
  EXPECT_GT(testing::ReadPngColours(out / "pic.ans.png").width, 0);
  EXPECT_GT(testing::ReadPngColours(out / "pic.asc.png").width, 0);
  // convert keeps replacing the extension.
  const auto converted = RunCommand({"convert", "-t", "bin", "-o", out.string(), (folder.Path() / "pic.ans").string()});
  EXPECT_EQ(converted.exitCode, 0) << converted.errors;
  EXPECT_TRUE(fs::exists(out / "pic.bin"));
}

// A SAUCE record of character data `columns` wide.
std::string CharacterRecord(int columns) {
  std::string record(128, '\0');
  record.replace(0, 7, "SAUCE00");
  record[94] = 1;
  // The width is stored low byte first: 4096 is 1000h, so 00h and 10h; 4097 gives 01h and 10h; 81
  // gives 51h and 00h.
  record[96] = static_cast<char>(columns & 0xFF);
  record[97] = static_cast<char>(columns >> 8);
  return record;
}

// The widest and the tallest picture are taken whole; one column or line more
// is refused, and nothing is written for it.
TEST(BatchCommands, PicturesUpToTheLargestPageAreTakenWhole) {
  testing::TemporaryFolder folder;
  const fs::path& d = folder.Path();
  // 4096 columns: one line, a bright cell at each end.
  const std::string wideLine = "\x1b[1;31mA" + std::string(4094, '.') + "Z\x1b[0m";
  // The A, 4094 dots and the Z make exactly 4096 columns; the colour sequences take none. The
  // record has to state the width, or the line would be wrapped at the default page.
  testing::WriteWholeFile(d / "wide.ans", wideLine + "\x1a" + CharacterRecord(4096));
  testing::WriteWholeFile(d / "wider.ans", wideLine + "." + "\x1a" + CharacterRecord(4097));
  // 65535 lines of one character each.
  std::string tall;
  for (int line = 1; line < 65535; ++line) tall += "x\r\n";
  testing::WriteWholeFile(d / "tall.ans", tall + "y");
  testing::WriteWholeFile(d / "taller.ans", tall + "y\r\nz");

  ASSERT_EQ(RunCommand({"convert", "-t", "bin", "-o", d.string(), (d / "wide.ans").string()}).exitCode, 0);
  const std::string wideBin = testing::ReadWholeFile(d / "wide.bin");
  // Two bytes for each of the 4096 cells, then at least the 128 of the record carried over.
  ASSERT_GE(wideBin.size(), 2 * 4096U + 128);
  // Red is 4 in an attribute and bold adds 8, so 1;31 becomes 0Ch. The Z is checked at cell 4095,
  // the last one, to show that nothing was cut or wrapped.
  EXPECT_EQ(wideBin.substr(0, 2), "A\x0C");
  EXPECT_EQ(wideBin.substr(2 * 4095, 2), "Z\x0C");
  ASSERT_EQ(RunCommand({"render", "-o", d.string(), (d / "wide.ans").string()}).exitCode, 0);
  const testing::RgbPicture wideImage = testing::ReadPngColours(d / "wide.ans.png");
  // A cell is drawn 9 pixels wide and 16 tall: 36864 by 16 pixels for this one line.
  EXPECT_EQ(wideImage.width, 4096 * 9);
  EXPECT_EQ(wideImage.height, 16);

  const auto tallConverted = RunCommand({"convert", "-t", "bin", "-o", d.string(), (d / "tall.ans").string()});
  ASSERT_EQ(tallConverted.exitCode, 0) << tallConverted.errors;
  const std::string tallBin = testing::ReadWholeFile(d / "tall.bin");
  // Exact, since this input has no record and so none is added: 65535 lines of 80 two-byte cells.
  ASSERT_EQ(tallBin.size(), 65535U * 160);
  EXPECT_EQ(tallBin[65534U * 160], 'y');
  const auto tallRendered = RunCommand({"render", "--thumbnail", "-o", d.string(), (d / "tall.ans").string()});
  ASSERT_EQ(tallRendered.exitCode, 0) << tallRendered.errors;
  // A thumbnail has 2 pixels for each line, so the tallest page gives an image 131070 pixels high.
  EXPECT_EQ(testing::ReadPngColours(d / "tall.ans.png").height, 2 * 65535);

  const auto wider = RunCommand({"render", "-o", d.string(), (d / "wider.ans").string()});
  EXPECT_EQ(wider.exitCode, 1);
  EXPECT_NE(wider.errors.find("wider.ans: the picture is wider than 4096 columns, the most this program reads"),
            std::string::npos)
      << wider.errors;
  const auto taller = RunCommand({"convert", "-t", "bin", "-o", d.string(), (d / "taller.ans").string()});
  EXPECT_EQ(taller.exitCode, 1);
  EXPECT_NE(taller.errors.find("taller.ans: the picture has more than 65535 lines, the most this program reads"),
            std::string::npos)
      << taller.errors;
  EXPECT_FALSE(fs::exists(d / "wider.ans.png"));
  EXPECT_FALSE(fs::exists(d / "taller.bin"));
}

// Binary text's record counts pairs of columns: a picture of an odd width is
// written a blank column wider, and reads back row for row.
TEST(Convert, AnOddWidthBecomesEvenInBinaryText) {
  testing::TemporaryFolder folder;
  const fs::path& d = folder.Path();
  // 81 o's fill the first line at the recorded width, and the p wraps to the second.
  testing::WriteWholeFile(d / "odd.ans", std::string(81, 'o') + "p" + "\x1a" + CharacterRecord(81));
  const auto result = RunCommand({"convert", "-t", "bin", "-o", d.string(), (d / "odd.ans").string()});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  // The width of 82 is not passed in here, as it would have to be with LoadFile, so it must come
  // from the written file itself.
  const batch::PictureFile file = batch::ReadPictureFile((d / "odd.bin").string(), 0);
  // `picture` is empty when reading failed, so this has to hold before it is dereferenced below.
  ASSERT_TRUE(file.picture) << file.failure;
  const formats::LoadedPicture& back = *file.picture;
  ASSERT_EQ(back.cells.Width(), 82);
  // Text with no colour sequence before it reads as 0Fh. Index 80 is the last of the 81 o's, index
  // 81 the blank column added.
  EXPECT_EQ(back.cells.At(80, 0), (Cell{'o', 0x0F}));
  EXPECT_EQ(back.cells.At(81, 0), kBlankCell);
  // The p shows that each row was padded: with rows of 81 cells read as 82 it would land at the
  // end of the first row instead.
  EXPECT_EQ(back.cells.At(0, 1), (Cell{'p', 0x0F}));
  EXPECT_EQ(back.UsedLines(), 2);
}

// An XBin's own size, palette and font through the commands: drawn in its
// glyphs, 8 pixels a cell and as tall as its font, in its colours; written
// at its header's width; its palette and font named where a format loses them.
TEST(BatchCommands, AnXBinsOwnLookAndWidth) {
  testing::TemporaryFolder folder;
  const fs::path& d = folder.Path();
  const fs::path looks = testing::Fixture("xbin-palette-font8.xb");
  const auto rendered = RunCommand({"render", "-o", d.string(), looks.string()});
  ASSERT_EQ(rendered.exitCode, 0) << rendered.errors;
  const testing::RgbPicture image = testing::ReadPngColours(d / "xbin-palette-font8.xb.png");
  // Two cells of 8 pixels in width and one line of an 8-row font in height.
  ASSERT_EQ(image.width, 16);
  ASSERT_EQ(image.height, 8);
  // Colour i of the palette is (4i, 63 - 4i, 2i) in six bits; row r of glyph g
  // is (g + r) & FFh. Cell 1 is DBh in attribute 1Ah (bright green on blue).
  const auto colour = [](int i) {
    // Widens six bits to eight by repeating the top two bits at the bottom, so 0 stays 0 and 63
    // becomes 252 + 3 = 255. Colour 10 is 40, 23, 20 in six bits and 162, 93, 81 here.
    const auto eight = [](int six) { return static_cast<uint8_t>(six << 2 | six >> 4); };
    return Rgb{eight(4 * i), eight(63 - 4 * i), eight(2 * i)};
  };
  int wrong = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The highest bit is the leftmost pixel. Row 0 of the glyph is DBh, 11011011 in binary, so
      // pixels 2 and 5 show the background and the other six the ink.
      const bool inked = (((0xDB + y) & 0xFF) >> (7 - x) & 1) != 0;
      // Three bytes a pixel and 16 pixels a row; the 8 skips the first cell.
      const uint8_t* pixel = &image.rgb[static_cast<size_t>(3 * (y * 16 + 8 + x))];
      // Attribute 1Ah: ink is colour 10, background colour 1. `wrong` rises only at a mismatch,
      // and only the first three are reported, so a wrong palette does not print 64 failures.
      if (Rgb{pixel[0], pixel[1], pixel[2]} != colour(inked ? 10 : 1) && ++wrong <= 3) {
        ADD_FAILURE() << "pixel " << 8 + x << ", " << y;
      }
    }
  }
  // No -t, so ANSI is written. Losing the palette and font is reported, yet the exit code stays 0
  // because the cells are kept.
  const auto ansi = RunCommand({"convert", "-o", d.string(), looks.string()});
  EXPECT_EQ(ansi.exitCode, 0) << ansi.errors;
  EXPECT_NE(ansi.errors.find("xbin-palette-font8.xb: written; this format cannot keep the picture's own palette and font."),
            std::string::npos)
      << ansi.errors;
  // Six columns, as its header says, not the 80 of a text.
  const auto bin = RunCommand({"convert", "-t", "bin", "-o", d.string(), testing::Fixture("xbin-run-kinds.xb").string()});
  ASSERT_EQ(bin.exitCode, 0) << bin.errors;
  // Six columns, three lines, two bytes a cell: 36 bytes and no record after them.
  EXPECT_EQ(testing::ReadWholeFile(d / "xbin-run-kinds.bin").size(), 6U * 3 * 2);
}

TEST(BatchCommands, UsageMistakesExitWithTwoAndTheCommandsUsage) {
  // No a.ans is created in this test. Exit code 2 instead of 1 thus shows that the arguments are
  // judged before a file is looked for.
  const std::vector<std::string> kMistakes[] = {
      {"convert"},
      {"render", "-o"},
      {"show"},
      {"show", "a.ans", "b.ans"},
      {"convert", "-t", "gif", "a.ans"},
      {"convert", "-w", "100", "a.ans"},
      {"convert", "--ice", "a.ans"},
      {"render", "--font", "10x20", "a.ans"},
      {"render", "--thumbnail=yes", "a.ans"},
      {"show", "--width", "0", "a.ans"},
      {"show", "--width=12x", "a.ans"},
      {"show", "-o", "x", "a.ans"},
      {"show", "--colours", "true", "a.ans"},
      {"show", "--files-from", "list"},
      {"convert", "-0", "a.ans"},
      {"render", "--files-from", "-", "-"},
  };
  for (const auto& command : kMistakes) {
    SCOPED_TRACE(command.back());
    const auto result = RunCommand(command);
    EXPECT_EQ(result.exitCode, 2);
    // The usage starts on a new line, after the reason, and must be that of the command called:
    // the first argument and the space after it are part of the text searched for.
    EXPECT_NE(result.errors.find("\nusage: vellumax " + command[0] + " "), std::string::npos) << result.errors;
  }
}

}  // namespace
}  // namespace vx
