// The pieces convert and render share, and the text show prints.
#include "batch/batch_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "batch_test_support.h"
#include "platform/utf8.h"
#include "test_support.h"

namespace vx::batch {
namespace {

namespace fs = std::filesystem;

// An escaped byte is printed as a backslash, x and two hex digits. Valid UTF-8 is not enough to
// pass: U+009B is well formed but is a control, so both its bytes are escaped. Its literal is
// split in two because a hex escape takes in every hex digit that follows, and would swallow the
// "31".
TEST(PrintableName, NoNameCanReachTheTerminalAsControls) {
  const struct {
    std::string name;
    std::string printed;
  } kCases[] = {
      {"dir/my picture.ans", "dir/my picture.ans"},
      {"caf\xc3\xa9 \xe2\x96\x88.ans", "caf\xc3\xa9 \xe2\x96\x88.ans"},  // UTF-8 stays as it is
      {"x\033[2J.ans", "x\\x1b[2J.ans"},
      {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
      {"latin1-\xe9.ans", "latin1-\\xe9.ans"},  // not UTF-8
      {"c1-\xc2\x9b"
       "31m",
       "c1-\\xc2\\x9b31m"},  // U+009B, the one-byte CSI
      {"lone \x9b", "lone \\x9b"},
      {"del\x7f", "del\\x7f"},
      {"back\\slash", "back\\\\slash"},  // so that an escape cannot be faked
  };
  for (const auto& test : kCases) EXPECT_EQ(PrintableName(test.name), test.printed) << test.printed;
}

TEST(OutputName, TheInputsNameWithTheNewExtensionInTheFolder) {
  constexpr NameStyle kReplace = NameStyle::ReplaceExtension;
  constexpr NameStyle kAdd = NameStyle::AddExtension;
  // The input's folder is dropped and the last dot starts the extension, so a.tar.bin gives
  // a.tar.c, but a leading dot is part of the name. A bare "-" means standard input, while "./-"
  // is a file called "-". Where the path ends without a file name, the result is empty.
  const struct {
    const char* input;
    const char* folder;
    const char* extension;
    NameStyle style;
    const char* output;
  } kCases[] = {
      {"art/pic.ans", "out", "bin", kReplace, "out/pic.bin"},
      {"art/pic.ans", "out/", "bin", kReplace, "out/pic.bin"},
      {"/abs/PIC.BIN", "", "ans", kReplace, "PIC.ans"},
      {"pic", "", "bin", kReplace, "pic.bin"},
      {"a.tar.bin", "", "c", kReplace, "a.tar.c"},
      {"dir/.hidden", "o", "ans", kReplace, "o/.hidden.ans"},
      {"my picture.ans", "", "bin", kReplace, "my picture.bin"},
      // render keeps the whole name, so that pic.ans and pic.asc stay apart.
      {"art/pic.ans", "out", "png", kAdd, "out/pic.ans.png"},
      {"/abs/PIC.BIN", "", "png", kAdd, "PIC.BIN.png"},
      {"pic", "", "png", kAdd, "pic.png"},
      {"dir/.hidden", "o", "png", kAdd, "o/.hidden.png"},
      // Standard input has no name of its own.
      {"-", "out", "png", kAdd, "out/stdin.png"},
      {"-", "", "bin", kReplace, "stdin.bin"},
      {"./-", "", "bin", kReplace, "-.bin"},
      {"dir/", "", "png", kAdd, ""},
      {"..", "", "png", kReplace, ""},
      {"a/.", "", "png", kAdd, ""},
  };
  for (const auto& test : kCases)
    EXPECT_EQ(OutputName(test.input, test.folder, test.extension, test.style), test.output) << test.input;
}

TEST(ReadNameList, OneNameALineOrBetweenNulBytes) {
  testing::TemporaryFolder folder;
  // Empty names are skipped with either separator, and the last name needs no end mark. Between
  // NUL bytes, line ends and spaces belong to the name. A listed "-" becomes "./-", which keeps it
  // a file, since OutputName takes a bare "-" for standard input. The length 25 is given because a
  // string built from the literal alone would stop at the first NUL, after 12 characters.
  const struct {
    std::string list;
    NameSeparator separator;
    std::vector<std::string> names;
  } kCases[] = {
      {"a.ans\nmy pic.bin\n\n-dash.ans\nlast", NameSeparator::LineEnd, {"a.ans", "my pic.bin", "-dash.ans", "last"}},
      {std::string("new\nline.ans\0\0 spaced \0-\0", 25), NameSeparator::Nul, {"new\nline.ans", " spaced ", "./-"}},
      {"", NameSeparator::LineEnd, {}},
  };
  for (const auto& test : kCases) {
    const fs::path list = folder.Path() / "list";
    testing::WriteWholeFile(list, test.list);
    // A name already in the vector must survive: the list is appended to it.
    std::vector<std::string> names = {"given.ans"};
    EXPECT_EQ(ReadNameList(list.string(), test.separator, names), 0);
    std::vector<std::string> expected = {"given.ans"};
    expected.insert(expected.end(), test.names.begin(), test.names.end());
    EXPECT_EQ(names, expected);
  }
  std::vector<std::string> names;
  // The result is an errno value, 0 on success. On Linux a folder can be opened for reading and
  // fails at the read, so checking the opening alone would miss EISDIR.
  EXPECT_EQ(ReadNameList((folder.Path() / "none").string(), NameSeparator::LineEnd, names), ENOENT);
  EXPECT_EQ(ReadNameList(folder.Path().string(), NameSeparator::LineEnd, names), EISDIR);
}

// Fills in the three fields that decide a width. TInfo1 is stored low byte first: 5000 is 0x1388,
// written as 0x88 then 0x13.
SauceRecord Record(uint8_t dataType, uint8_t fileType, uint16_t tInfo1) {
  SauceRecord record;
  record.bytes[sauce::kDataType] = dataType;
  record.bytes[sauce::kFileType] = fileType;
  record.bytes[sauce::kTInfo1] = static_cast<uint8_t>(tInfo1);
  record.bytes[sauce::kTInfo1 + 1] = static_cast<uint8_t>(tInfo1 >> 8);
  return record;
}

// A forced width wins with or without a record. Otherwise text, data type 1, takes TInfo1 held
// between 80 and 4096, so 81 stays 81 and 5000 becomes 4096. Binary text, data type 5, takes twice
// its file type, 210 giving 420, except that file type 1 with 80 in TInfo1 gives 160 rather than
// 2. Other data types fall back to 80.
TEST(PageShapeFor, TheChosenWidthElseTheRecordsWidth) {
  const struct {
    int forced;
    bool hasSauce;
    SauceRecord record;
    int width;
  } kCases[] = {
      {0, false, Record(1, 1, 160), 80},  // a record not taken counts for nothing
      {0, true, Record(1, 1, 80), 80},     {0, true, Record(1, 1, 81), 81},
      {0, true, Record(1, 1, 160), 160},   {0, true, Record(1, 0, 132), 132},  // ASCII text
      {0, true, Record(1, 1, 40), 80},                                         // a narrow text on its 80 columns
      {0, true, Record(1, 1, 4096), 4096}, {0, true, Record(1, 1, 5000), 4096},
      {0, true, Record(5, 40, 0), 80},                                         // binary text: 40 pairs of columns
      {0, true, Record(5, 80, 0), 160},    {0, true, Record(5, 1, 80), 160},   // as this program's saves write it
      {0, true, Record(5, 210, 0), 420},   {0, true, Record(2, 0, 640), 80},   // a bitmap's pixels are no columns
      {80, true, Record(1, 1, 160), 80},   {160, false, Record(0, 0, 0), 160},
  };
  for (const auto& test : kCases) {
    const formats::PageShape shape = PageShapeFor(test.forced, test.hasSauce, test.record);
    EXPECT_EQ(shape.width, test.width);
    // Every page is as tall as the tallest picture.
    EXPECT_EQ(shape.lastLine, 65534);
  }
}

TEST(PlanJobs, AnOutputNameIsNeverTakenTwiceNorAnInput) {
  testing::TemporaryFolder folder;
  const fs::path& dir = folder.Path();
  fs::create_directory(dir / "a");
  fs::create_directory(dir / "b");
  for (const char* name : {"a/pic.ans", "b/pic.ans", "a/pic.bin", "a/other.ans"})
    testing::WriteWholeFile(dir / name, "x");
  // Both pic.ans files would become a/pic.bin, so the first one gets the name and the second is
  // refused. The trailing slash of the last input leaves it without a file name.
  const std::vector<std::string> inputs = {(dir / "a/pic.ans").string(), (dir / "b/pic.ans").string(),
                                           (dir / "a/other.ans").string(), (dir / "a/").string()};
  // Into a/ as binary: a/pic.bin exists, but is no input: --force may replace it.
  const std::vector<Job> jobs = PlanJobs(inputs, (dir / "a").string(), "bin", NameStyle::ReplaceExtension);
  // A refused input keeps its place in the list with its reason, so jobs and inputs share their
  // indices.
  ASSERT_EQ(jobs.size(), 4u);
  EXPECT_EQ(jobs[0].output, (dir / "a/pic.bin").string());
  EXPECT_EQ(jobs[0].refusal, "");
  EXPECT_NE(jobs[1].refusal.find("is the output of " + inputs[0] + " already"), std::string::npos) << jobs[1].refusal;
  EXPECT_EQ(jobs[2].refusal, "");
  EXPECT_EQ(jobs[3].refusal, "it names no file");

  // Converting a/other.ans to ANSI in its own folder would write over it.
  const std::vector<Job> same = PlanJobs(std::vector<std::string>{inputs[2]}, (dir / "a").string(), "ans", NameStyle::ReplaceExtension);
  EXPECT_NE(same[0].refusal.find("is an input file"), std::string::npos) << same[0].refusal;
}

// A picture of binary cells, character then attribute.
formats::LoadedPicture BinaryPicture(std::vector<uint8_t> cells) {
  // The cells run on from line to line, 80 to a line, so a line takes 160 bytes.
  return formats::ReadPicture(cells, formats::kBinaryFormat, formats::PageShape{80, 999});
}

TEST(ShowText, ExactColoursGlyphsForControlsAndAResetAtEachLineEnd) {
  // Line 0: "A" white on blue, character 1 (the smiley) bright red on blue
  // with bit 7 set, then blank cells. Line 1 blank; line 2 character 0xDB.
  std::vector<uint8_t> cells = {'A', 0x1F, 0x01, 0x9C};
  cells.resize(2 * 80 * 2, 0);
  for (size_t at = 4; at < cells.size(); at += 2) cells[at + 1] = 0x07;
  cells.insert(cells.end(), {0xDB, 0x0E});
  const formats::LoadedPicture picture = BinaryPicture(cells);
  const std::string white = "38;2;255;255;255", lightRed = "38;2;255;85;85", grey = "38;2;170;170;170";
  const std::string blue = "48;2;0;0;170", black = "48;2;0;0;0", yellow = "38;2;255;255;85";
  // A colour sequence is written when a cell's colours differ from those before it, and names both
  // foreground and background. The reset at the line end forgets them, so the next line starts
  // with a full sequence even where its colours are the same.
  EXPECT_EQ(ShowText(picture, 3, ShowColours::TrueColour), "\033[" + white + ";" + blue + "mA\033[" + lightRed + ";" + blue +
                                      "m\xe2\x98\xba\033[" + grey + ";" + black +
                                      "m \033[0m\n"
                                      "\033[" +
                                      grey + ";" + black +
                                      "m   \033[0m\n"
                                      "\033[" +
                                      yellow + ";" + black + "m\xe2\x96\x88\033[" + grey + ";" + black +
                                      "m  \033[0m\n");

  // With iceColours set, bit 7 of the attribute brightens the background: 0x9C then has background
  // 9, light blue, in place of 1.
  formats::LoadedPicture ice = BinaryPicture(cells);
  ice.iceColours = true;
  const std::string text = ShowText(ice, 2, ShowColours::TrueColour);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "\033[" + white + ";" + blue + "mA\033[" + lightRed + ";48;2;85;85;255m\xe2\x98\xba\033[0m");
}

// A picture's own palette: its colours exactly, or the nearest of the 256.
TEST(ShowText, APicturesOwnColours) {
  // Attribute 0x1F picks entry 15 for the letter and entry 1 behind it, the two replaced below.
  formats::LoadedPicture picture = BinaryPicture({'A', 0x1F});
  picture.palette = PicturePalette{};
  picture.palette->colours[1] = Rgb{0x12, 0x34, 0x56};
  picture.palette->colours[15] = Rgb{0xFE, 0xDC, 0xBA};
  EXPECT_EQ(ShowText(picture, 1, ShowColours::TrueColour), "\033[38;2;254;220;186;48;2;18;52;86mA\033[0m\n");
  // Entry 223 is (255, 215, 175) and entry 23 is (0, 95, 95), the nearest to the picture's two
  // colours. The 16-colour mode below goes by the attribute's colour numbers and ignores the
  // palette.
  EXPECT_EQ(ShowText(picture, 1, ShowColours::Palette256), "\033[38;5;223;48;5;23mA\033[0m\n");
  EXPECT_EQ(ShowText(picture, 1, ShowColours::Ansi16), "\033[97;44mA\033[0m\n");
}

TEST(ShowText, WidthCutsOrPadsAndNoControlByteIsWrittenRaw) {
  std::vector<uint8_t> cells;
  // All 256 characters make three full lines of 80 and a fourth with 16 cells. The counter is an
  // int because a uint8_t could not reach 256 and the loop would not end.
  for (int character = 0; character < 256; ++character)
    cells.insert(cells.end(), {static_cast<uint8_t>(character), 0x07});
  const formats::LoadedPicture picture = BinaryPicture(cells);
  // One column cuts the lines, 80 fits them exactly and 100 pads them.
  for (const int columns : {1, 80, 100}) {
    const std::string text = ShowText(picture, columns, ShowColours::TrueColour);
    // One line per used line, each the same number of characters.
    size_t lines = 0;
    for (size_t start = 0; start < text.size(); ++lines) {
      const size_t end = text.find('\n', start);
      ASSERT_NE(end, std::string::npos);
      std::string line = text.substr(start, end - start);
      ASSERT_TRUE(line.ends_with("\033[0m")) << line;
      size_t characters = 0;
      for (size_t at = 0; at < line.size(); ++at) {
        const auto byte = static_cast<uint8_t>(line[at]);
        // Skips a colour sequence up to its "m", which the loop's own step then passes. The search
        // succeeds because the line was found to end in one.
        if (byte == 0x1B) {
          at = line.find('m', at);
          continue;
        }
        ASSERT_GE(byte, 0x20) << "control byte " << int(byte) << " written raw";
        ASSERT_NE(byte, 0x7F);
        // Counts characters and not bytes: UTF-8 continuation bytes have the top bits 10, so the
        // three bytes of the smiley, E2 98 BA, count once.
        if ((byte & 0xC0) != 0x80) ++characters;
      }
      EXPECT_EQ(characters, static_cast<size_t>(columns));
      start = end + 1;
    }
    EXPECT_EQ(lines, 4u);
  }
}

TEST(ShowText, TheColoursInEachMode) {
  // "A" white on blue, then character 1 bright red on blue with bit 7 set.
  std::vector<uint8_t> cells = {'A', 0x1F, 0x01, 0x9C};
  formats::LoadedPicture picture = BinaryPicture(cells);
  // Only the second cell has bit 7 set, so the ice flag changes its background alone: 19 to 63, or
  // 44 to 104. Without colours not even the reset is written.
  const struct {
    ShowColours mode;
    bool ice;
    std::string line;
  } kCases[] = {
      {ShowColours::Palette256, false, "\033[38;5;231;48;5;19mA\033[38;5;203;48;5;19m\xe2\x98\xba\033[0m"},
      {ShowColours::Palette256, true, "\033[38;5;231;48;5;19mA\033[38;5;203;48;5;63m\xe2\x98\xba\033[0m"},
      {ShowColours::Ansi16, false, "\033[97;44mA\033[91;44m\xe2\x98\xba\033[0m"},
      {ShowColours::Ansi16, true, "\033[97;44mA\033[91;104m\xe2\x98\xba\033[0m"},
      {ShowColours::None, false, "A\xe2\x98\xba"},
  };
  for (const auto& test : kCases) {
    picture.iceColours = test.ice;
    EXPECT_EQ(ShowText(picture, 2, test.mode), test.line + "\n") << static_cast<int>(test.mode);
  }
  // The 256-colour palette's nearest entries, one for each VGA colour (its
  // first 16 are the terminal's theme, never used).
  std::vector<uint8_t> all;
  for (int colour = 0; colour < 16; ++colour) all.insert(all.end(), {'x', static_cast<uint8_t>(colour)});
  std::string expected;
  // Black is 16, from the colour cube, and not the theme's 0. The two greys come from the grey
  // ramp because it is nearer: entry 248 has the level 168 for VGA's 170, where the cube offers
  // 175.
  for (const int index : {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231}) {
    expected += "\033[38;5;" + std::to_string(index) + ";48;5;16mx";
  }
  EXPECT_EQ(ShowText(BinaryPicture(all), 16, ShowColours::Palette256), expected + "\033[0m\n");
}

TEST(ShowColoursFor, TheTerminalsColoursFromItsEnvironment) {
  // The order of the checks matters: a NO_COLOR that is not empty beats everything, then a dumb
  // terminal beats COLORTERM, and COLORTERM beats TERM, so it is enough even when TERM is missing.
  // A terminal name that promises nothing more gets the 16 colours, and no name at all gets none.
  const struct {
    const char* colorTerm;
    const char* term;
    const char* noColor;
    ShowColours mode;
  } kCases[] = {
      {"truecolor", "xterm-256color", nullptr, ShowColours::TrueColour},
      {"24bit", "xterm", nullptr, ShowColours::TrueColour},
      {nullptr, "xterm-direct", nullptr, ShowColours::TrueColour},
      {nullptr, "tmux-256color", nullptr, ShowColours::Palette256},
      {"", "screen-256color", nullptr, ShowColours::Palette256},
      {nullptr, "xterm", nullptr, ShowColours::Ansi16},
      {nullptr, "linux", nullptr, ShowColours::Ansi16},
      {nullptr, "dumb", nullptr, ShowColours::None},
      {"truecolor", "dumb", nullptr, ShowColours::None},
      {nullptr, nullptr, nullptr, ShowColours::None},
      {nullptr, "", nullptr, ShowColours::None},
      {"truecolor", nullptr, nullptr, ShowColours::TrueColour},
      {"truecolor", "xterm-256color", "1", ShowColours::None},
      {"truecolor", "xterm-256color", "", ShowColours::TrueColour},  // an empty NO_COLOR counts for nothing
  };
  for (const auto& test : kCases) {
    // A null pointer must not be streamed as a string, so a variable that is not set is shown as
    // "-".
    EXPECT_EQ(ShowColoursFor(test.colorTerm, test.term, test.noColor), test.mode)
        << (test.colorTerm ? test.colorTerm : "-") << " " << (test.term ? test.term : "-");
  }
}

}  // namespace
}  // namespace vx::batch
