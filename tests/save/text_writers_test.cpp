/*
 * Pins the exact bytes returned by WriteAscii, HexByte and WritePcBoard. A table case draws on its
 * own TestPage, hands the page's View and a region to the writer, and compares the result with a
 * literal, so cases don't depend on their order. Two whole-page tests also check the total length,
 * which shows up stray or lost bytes across 25 rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "save/writers.h"
#include "save_test_support.h"

namespace vx {
namespace {

using testing::Shown;
using testing::TestPage;

struct AsciiCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture; the full-row case
  // therefore builds its 80 characters again instead of using eighty.
  void (*draw)(TestPage&);
  // Left, top, right and bottom, with both ends included: {5, 0, 24, 1} is 20 columns on 2 rows,
  // hence "ab" plus 18 spaces.
  SaveRegion region;
  AsciiSaveMethod method;
  EofCharacter eof;
  std::string expected;
};

// Optimize trims trailing blanks in a full-width region and ends the row with CR LF, unless column
// 79 is in use. A narrower block keeps its width and gets a line end on each row. The end-of-file
// byte comes after the last line end.
TEST(AsciiWriter, WritesCharactersWithoutColour) {
  const std::string eighty = std::string(79, 'x') + "y";
  const AsciiCase cases[] = {
      {"optimize: trailing blanks become a line end", [](TestPage& p) { p.Put(0, 0, "Hello", 0x1F); },
       {0, 0, 79, 0}, AsciiSaveMethod::Optimize, EofCharacter::NoFiles, "Hello\r\n"},
      {"optimize: typed spaces at the end count as blanks", [](TestPage& p) { p.Put(0, 0, "Hi   "); },
       {0, 0, 79, 0}, AsciiSaveMethod::Optimize, EofCharacter::NoFiles, "Hi\r\n"},
      {"optimize: a full row has no line end", [](TestPage& p) { p.Put(0, 0, std::string(79, 'x') + "y"); },
       {0, 0, 79, 0}, AsciiSaveMethod::Optimize, EofCharacter::NoFiles, eighty},
      {"optimize: an empty row", [](TestPage&) {}, {0, 0, 79, 0}, AsciiSaveMethod::Optimize,
       EofCharacter::NoFiles, "\r\n"},
      {"full: 80 characters and no line end", [](TestPage& p) { p.Put(0, 0, "Hello").Put(0, 1, "W"); },
       {0, 0, 79, 1}, AsciiSaveMethod::Full, EofCharacter::NoFiles,
       "Hello" + std::string(75, ' ') + "W" + std::string(79, ' ')},
      {"a block keeps its trailing spaces", [](TestPage& p) { p.Put(5, 0, "ab").Put(5, 1, "c"); },
       {5, 0, 24, 1}, AsciiSaveMethod::Optimize, EofCharacter::NoFiles,
       "ab" + std::string(18, ' ') + "\r\nc" + std::string(19, ' ') + "\r\n"},
      {"control characters are raw", [](TestPage& p) { p.Put(0, 0, "\x1b\x0c"); }, {0, 0, 1, 0},
       AsciiSaveMethod::Optimize, EofCharacter::NoFiles, "\x1b\x0c\r\n"},
      {"end-of-file byte for JUST ANSI & ASCII", [](TestPage& p) { p.Put(0, 0, "A"); }, {0, 0, 0, 0},
       AsciiSaveMethod::Optimize, EofCharacter::JustAnsiAndAscii, "A\r\n\x1a"},
      {"end-of-file byte for ALL FILES", [](TestPage& p) { p.Put(0, 0, "A"); }, {0, 0, 0, 0},
       AsciiSaveMethod::Optimize, EofCharacter::AllFiles, "A\r\n\x1a"},
  };
  for (const AsciiCase& c : cases) {
    TestPage page;
    c.draw(page);
    EXPECT_EQ(Shown(WriteAscii(page.View(), c.region, c.method, c.eof)), Shown(c.expected)) << c.name;
  }
}

TEST(AsciiWriter, FullMethodHasNoLineEndAtAll) {
  TestPage page;
  page.Put(0, 3, "text");
  const std::string out = WriteAscii(page.View(), {0, 0, 79, 24}, AsciiSaveMethod::Full, EofCharacter::NoFiles);
  // 80 columns by 25 rows make 2000 bytes, so blank rows are written in full too.
  EXPECT_EQ(out.size(), 80u * 25);
  EXPECT_EQ(out.find('\r'), std::string::npos);
  EXPECT_EQ(out.find('\n'), std::string::npos);
}

TEST(HexByte, GivesTwoUpperCaseDigits) {
  EXPECT_EQ(std::string(HexByte(0x1F).data(), 2), "1F");
  EXPECT_EQ(std::string(HexByte(0x00).data(), 2), "00");
  EXPECT_EQ(std::string(HexByte(0xAB).data(), 2), "AB");
}

// A code is "@X" and the attribute in hex, written for the first cell and then at changes. The
// current colour carries over line ends: in the first case row 0 ends in 07, so the 8E cell
// opening row 1 needs a new code. At full width the last character is dropped but its colour
// change is still written, as "@X4F" shows.
TEST(PcBoardWriter, WritesColourCodesWhereTheAttributeChanges) {
  struct Case {
    const char* name;
    void (*draw)(TestPage&);
    SaveRegion region;
    std::string expected;
  };
  const Case cases[] = {
      {"a block 10 wide", [](TestPage& p) { p.Put(0, 0, "abc").Put(3, 0, "D", 0x8E).Put(0, 1, "e", 0x8E); },
       {0, 0, 9, 1}, "@X07abc@X8ED@X07      \r\n@X8Ee@X07         \r\n"},
      {"the first code is the top-left cell's", [](TestPage& p) { p.Put(2, 0, "z", 0x1F).At(2, 0).attribute = 0x1F; },
       {2, 0, 3, 0}, "@X1Fz@X07 \r\n"},
      {"full width gives the 80th character up for the line end",
       [](TestPage& p) { p.Put(0, 0, std::string(79, 'a')).Put(79, 0, "Z", 0x4F); }, {0, 0, 79, 0},
       "@X07" + std::string(79, 'a') + "@X4F\r\n"},
  };
  for (const Case& c : cases) {
    TestPage page;
    c.draw(page);
    EXPECT_EQ(Shown(WritePcBoard(page.View(), c.region)), Shown(c.expected)) << c.name;
  }
}

TEST(PcBoardWriter, FullWidthGreyPageHasOneCodeAnd79CharactersARow) {
  TestPage page;
  page.Put(0, 0, "Hello");
  const std::string out = WritePcBoard(page.View(), {0, 0, 79, 24});
  ASSERT_EQ(out.substr(0, 4), "@X07");
  EXPECT_EQ(out.find("@X", 4), std::string::npos);
  // Four bytes for the single colour code, then 79 characters, CR and LF on 25 rows: 4 + 25 * 81 =
  // 2029.
  EXPECT_EQ(out.size(), 4u + 25 * 81);
  EXPECT_EQ(out.substr(4, 81), "Hello" + std::string(74, ' ') + "\r\n");
  EXPECT_NE(out.back(), '\x1a');
}

}  // namespace
}  // namespace vx
