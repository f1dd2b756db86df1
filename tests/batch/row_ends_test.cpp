// Explicit row ends: convert's ANSI, shown by a terminal emulator as wide as
// the picture or wider, is the picture cell for cell; the wrapped output joins
// full rows on a wider screen, which is why explicit row ends exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch_test_support.h"
#include "formats/format_detection.h"
#include "formats/picture.h"
#include "platform/cp437.h"
#include "platform/terminal/vterm_screen.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The file's bytes as a terminal that speaks UTF-8 is sent them: its escape
// sequences and line ends as they are, each character as its glyph; the
// end-of-file mark and what follows it (the SAUCE record) are not sent.
std::string AsTerminalText(const std::string& bytes) {
  std::string text;
  for (size_t at = 0; at < bytes.size(); ++at) {
    const uint8_t byte = static_cast<uint8_t>(bytes[at]);
    if (byte == 0x1A) break;
    if (byte == 0x1B) {
      const size_t end = bytes.find_first_of("ABCDHJKmsu", at);
      text += bytes.substr(at, end - at + 1);
      at = end;
    } else if (byte == '\r' || byte == '\n') {
      text += static_cast<char>(byte);
    } else {
      text += Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
    }
  }
  return text;
}

// The attribute's colour as the SGR colour index it is written with.
int AnsiIndex(int colour) { return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2); }

int IndexOf(VTermColor colour, int whenDefault) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return whenDefault;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

// The differences between the picture and what the screen shows from its top
// left, as "column,line" names; a blank glyph counts by its background only.
std::vector<std::string> Differences(const formats::LoadedPicture& picture, const testing::VtermScreen& screen) {
  std::vector<std::string> differences;
  for (int line = 0; line < picture.UsedLines(); ++line) {
    for (int column = 0; column < picture.cells.Width(); ++column) {
      const Cell cell = picture.cells.At(column, line);
      const bool blank = cell.character == 0 || cell.character == ' ' || cell.character == 0xFF;
      const char32_t expected = blank ? U' ' : Cp437ToUnicode(cell.character);
      const bool sameGlyph = screen.Character(column, line) == expected;
      const bool sameBackground = IndexOf(screen.Background(column, line), 0) == AnsiIndex((cell.attribute >> 4) & 7);
      const bool sameForeground = blank || IndexOf(screen.Foreground(column, line), 7) == AnsiIndex(cell.attribute & 7);
      if (!sameGlyph || !sameBackground || !sameForeground) {
        differences.push_back(std::to_string(column + 1) + "," + std::to_string(line + 1));
      }
    }
  }
  return differences;
}

formats::LoadedPicture Load(const fs::path& file) {
  const std::string bytes = testing::ReadWholeFile(file);
  const std::vector<uint8_t> data(bytes.begin(), bytes.end());
  return formats::ReadPicture(data, ChooseReader(file.string(), nullptr));
}

// Full rows in every colour, a coloured last column, a row of one cell, blank
// rows between, and a picture that needs no colour change at a row end.
std::string FullRows() {
  std::string text = "\x1b[0m";
  for (int row = 0; row < 8; ++row) {
    text += "\x1b[0;" + std::to_string(30 + row) + ";" + std::to_string(47 - row) + "m";
    for (int column = 0; column < 80; ++column) text += static_cast<char>(column % 3 == 0 ? 0xDB : 'a' + row);
  }
  text += "\x1b[0m\r\nx\r\n\r\n\x1b[44m" + std::string(80, ' ') + "\x1b[0m";
  return text;
}

TEST(RowEnds, ExplicitRowsShowTheSamePictureOnAnyWidthFromTheirOwnUp) {
  testing::TemporaryFolder folder;
  std::vector<fs::path> sources = {folder.Path() / "full-rows.ans"};
  testing::WriteWholeFile(sources.front(), FullRows());
  for (const char* name : {"ansilove/examples/burps/bs-alove.ans", "ansilove/examples/cleaner/cl!-al02.ans"}) {
    if (fs::path file = testing::CorpusFile(name); !file.empty()) sources.push_back(file);
  }
  for (const fs::path& source : sources) {
    const formats::LoadedPicture picture = Load(source);
    ASSERT_GT(picture.UsedLines(), 0) << source;
    const fs::path out = folder.Path() / "out";
    fs::create_directories(out);
    // UTF-8 ANSI is sent as it is written, and always ends its rows.
    ASSERT_EQ(testing::RunCommand({"convert", "--force", "-t", "utf8ans", "-o", out.string(), source.string()}).exitCode,
              0);
    const std::string utf8 = testing::ReadWholeFile(out / (source.stem().string() + ".utf8ans"));
    EXPECT_EQ(utf8.find('\x1a'), std::string::npos);
    EXPECT_TRUE(utf8.size() < 128 || utf8.substr(utf8.size() - 128, 7) != "SAUCE00") << "a record only when asked";
    for (const int columns : {80, 160}) {
      testing::VtermScreen screen(columns, picture.UsedLines() + 2);
      screen.Feed(utf8);
      const std::vector<std::string> differences = Differences(picture, screen);
      EXPECT_TRUE(differences.empty()) << source << " as UTF-8 at " << columns << " columns differs at "
                                       << differences.front() << " and " << differences.size() - 1 << " more";
    }
    for (const char* rowEnds : {"explicit", "wrap"}) {
      ASSERT_EQ(testing::RunCommand({"convert", "--force", "--row-ends", rowEnds, "-o", out.string(), source.string()})
                    .exitCode,
                0);
      const std::string written = testing::ReadWholeFile(out / (source.stem().string() + ".ans"));
      for (const int columns : {80, 132, 160}) {
        testing::VtermScreen screen(columns, picture.UsedLines() + 2);
        screen.Feed(AsTerminalText(written));
        const std::vector<std::string> differences = Differences(picture, screen);
        if (std::string(rowEnds) == "explicit") {
          // Past the picture's width the screen stays as it was: no colour
          // reaches beyond a row's end.
          for (int line = 0; line < picture.UsedLines(); ++line) {
            for (int column = picture.cells.Width(); column < columns; ++column) {
              ASSERT_EQ(IndexOf(screen.Background(column, line), 0), 0) << source << " " << column << "," << line;
            }
          }
          EXPECT_TRUE(differences.empty()) << source << " at " << columns << " columns differs at "
                                           << differences.front() << " and " << differences.size() - 1 << " more";
        } else if (columns > 80 && source == sources.front()) {
          EXPECT_FALSE(differences.empty()) << "full rows wrapped by the screen join on a wider one";
        }
      }
      // Nothing moves the cursor up across a row end.
      if (std::string(rowEnds) == "explicit") {
        EXPECT_EQ(written.find("\x1b[A"), std::string::npos) << source;
      }
    }
  }
}

}  // namespace
}  // namespace vx
