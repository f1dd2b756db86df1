/*
 * Checks the ASCII and PCBoard writers byte for byte, the two-digit hex helper, and the counts of
 * cells that a text format cannot carry. A writer test draws on a fresh TestPage, hands its view
 * and an inclusive region to the writer, and compares the returned string with one spelt out in
 * the test. In the tables both sides go through Shown before they are compared. The last two tests
 * cover the loss counters and the sentence DescribeUncarried builds from their result.
 */
#include <gtest/gtest.h>

#include <string>

#include "formats/pcboard_writer.h"
#include "formats/writers.h"
#include "save_test_support.h"

namespace vx {
namespace {

using testing::Shown;
using testing::TestPage;

// One row of the ASCII table. The region is left, top, right, bottom with both ends included, so
// {5, 0, 24, 1} is 20 columns by 2 rows. The draw member is a plain function pointer, so the
// lambdas stored in it cannot capture; the full-row case therefore builds its 80 characters
// itself.
struct AsciiCase {
  const char* name;
  void (*draw)(TestPage&);
  SaveRegion region;
  AsciiSaveMethod method;
  EofCharacter eof;
  std::string expected;
};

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
    // A new page for each case keeps one drawing from showing up in the next.
    TestPage page;
    c.draw(page);
    EXPECT_EQ(Shown(WriteAscii(page.View(), c.region, c.method, c.eof)), Shown(c.expected)) << c.name;
  }
}

TEST(AsciiWriter, FullMethodHasNoLineEndAtAll) {
  TestPage page;
  page.Put(0, 3, "text");
  const std::string out = WriteAscii(page.View(), {0, 0, 79, 24}, AsciiSaveMethod::Full, EofCharacter::NoFiles);
  // 25 rows of 80 cells give 2000 bytes, blank rows included. Without line ends, a row is found
  // only by its offset, a multiple of 80.
  EXPECT_EQ(out.size(), 80u * 25);
  EXPECT_EQ(out.find('\r'), std::string::npos);
  EXPECT_EQ(out.find('\n'), std::string::npos);
}

TEST(HexByte, GivesTwoUpperCaseDigits) {
  // The digits are read with an explicit length, so the check does not depend on a terminating
  // zero.
  EXPECT_EQ(std::string(HexByte(0x1F).data(), 2), "1F");
  EXPECT_EQ(std::string(HexByte(0x00).data(), 2), "00");
  EXPECT_EQ(std::string(HexByte(0xAB).data(), 2), "AB");
}

// A code is @X and the attribute in hex, and it stays in force across line ends: in the first case
// row 1 gets a new code only because its e is 8Eh while row 0 ended in 07h. At full width the last
// cell's character is dropped but its colour change is still written, hence @X4F directly before
// CR LF and no Z.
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
  // Four bytes of colour code, then 25 rows of 79 characters and CR LF: 4 + 25 * 81 = 2029.
  EXPECT_EQ(out.size(), 4u + 25 * 81);
  EXPECT_EQ(out.substr(4, 81), "Hello" + std::string(74, ' ') + "\r\n");
  EXPECT_NE(out.back(), '\x1a');
}

// What each text writer counts as lost, cell by cell; the loaders' side of it
// is checked in the round trips (tests/formats/round_trip_test.cpp).
TEST(UncarriedCells, EachWriterCountsTheCellsItsReaderTakesForSomethingElse) {
  TestPage page;
  // Every control character, ESC and "@" in grey, then a letter on F3h.
  page.Put(0, 0, "\x07\x08\x09\x0a\x0b\x0c\x0d\x1a\x1b@").Put(10, 0, "x", 0xF3);
  // The 80th column: blank-looking cells, then a letter.
  page.Put(79, 1, " ").Put(79, 2, "\xff").Put(79, 3, "X");
  page.At(79, 4) = Cell{0, 0x0E};
  const SaveRegion whole{0, 0, 79, 4};

  // ESC makes the ninth cell here. The at sign, the letter on F3h and the 80th column survive in
  // ANSI and add nothing.
  const UncarriedCells ansi = AnsiUncarriedCells(page.View(), whole);
  EXPECT_EQ(ansi.count, 9);
  EXPECT_EQ(DescribeUncarried(ansi), "9 cells this format cannot keep (characters 7, 8, 9, 10, 11, 12, 13, 26 and 27).");
  const UncarriedCells ascii = AsciiUncarriedCells(page.View(), whole);
  EXPECT_EQ(ascii.count, 9);
  EXPECT_EQ(ascii.characters, ansi.characters);

  // Eleven is eight control characters (ESC is kept by this format), the at sign, the letter on
  // F3h and the X in the 80th column. The space, FFh and 0 in that column look blank, so dropping
  // them loses nothing.
  const UncarriedCells pcboard = PcBoardUncarriedCells(page.View(), whole);
  EXPECT_EQ(pcboard.count, 11);
  EXPECT_EQ(DescribeUncarried(pcboard),
            "11 cells this format cannot keep (characters 7, 8, 9, 10, 11, 12, 13, 26 and \"@\", "
            "attributes F0h-FFh, the 80th column).");
  // A block narrower than the page has no 80th column to lose, and only its own
  // cells count.
  const UncarriedCells block = PcBoardUncarriedCells(page.View(), SaveRegion{9, 0, 78, 4});
  // Columns 9 to 78 hold the at sign and the x on F3h, and nothing else that counts.
  EXPECT_EQ(block.count, 2);
  EXPECT_FALSE(block.eightiethColumn);
  EXPECT_EQ(AnsiUncarriedCells(page.View(), SaveRegion{10, 0, 79, 4}).count, 0);
}

TEST(UncarriedCells, TheDescriptionNamesOneOrMany) {
  UncarriedCells one;
  one.count = 1;
  // The set is indexed by character code, so bit 26 is printed as character 26.
  one.characters.set(26);
  EXPECT_EQ(DescribeUncarried(one), "1 cell this format cannot keep (character 26).");
  UncarriedCells column;
  column.count = 1000;
  column.eightiethColumn = true;
  EXPECT_EQ(DescribeUncarried(column), "1000 cells this format cannot keep (the 80th column).");
}

}  // namespace
}  // namespace vx
