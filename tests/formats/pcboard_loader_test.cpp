/*
 * Checks the PCBoard loader by loading short inputs and comparing the whole page. Colour codes are
 * "@X" and two hex digits, background then foreground; other text between two "@" is dropped. The
 * remaining tests cover input that is too tall, cannot be read or ends in a SAUCE record.
 */
#include "formats/pcboard_loader.h"

#include <gtest/gtest.h>

#include "load_test_support.h"

namespace vx {
namespace {

using testing::Bytes;
using testing::CellCheck;

struct PcBoardCase {
  const char* name;
  std::string input;
  std::vector<CellCheck> cells;  // every other cell must stay blank
  LoadResult result = LoadResult::Loaded;
};

TEST(PcBoardLoader, InterpretsBytesIntoCells) {
  const std::vector<PcBoardCase> cases = {
      {"text starts bright white", "AB", {{0, 0, 'A', 0x0F}, {1, 0, 'B', 0x0F}}},
      {"@X1F", "@X1FA", {{0, 0, 'A', 0x1F}}},
      {"@X07", "@X07A", {{0, 0, 'A', 0x07}}},
      {"@X8E", "@X8EA", {{0, 0, 'A', 0x8E}}},
      {"background F keeps the previous background", "@X1F@XF4A", {{0, 0, 'A', 0x14}}},
      {"background F before any code", "@XF7A", {{0, 0, 'A', 0x07}}},
      {"background F keeps blink too", "@XC2@XFEA", {{0, 0, 'A', 0xCE}}},
      {"invalid foreground adds nothing", "@X1ZA", {{0, 0, 'A', 0x10}}},
      {"invalid background keeps the attribute", "@X1F@XZ3A", {{0, 0, 'A', 0x22}}},
      {"lower-case digits are not digits", "@X1fA", {{0, 0, 'A', 0x10}}},
      {"an invalid code still takes four bytes", "@X\r\nA", {{0, 0, 'A', 0x07}}},
      {"macros between two @ are dropped", "Hello @USER@ there", testing::TextCells(0, 0, "Hello  there", 0x0F)},
      {"@@ drops both", "@@AB", {{0, 0, 'A', 0x0F}, {1, 0, 'B', 0x0F}}},
      {"lower-case x is a macro", "@xAB@C", {{0, 0, 'C', 0x0F}}},
      {"an unclosed macro drops the rest", "A@BC\r\nDEF", {{0, 0, 'A', 0x0F}}},
      {"TAB writes character 0 in place", "A\tB\t", {{0, 0, 'A', 0x0F}, {1, 0, 'B', 0x0F}, {2, 0, 0, 0x0F}}},
      {"ESC is a character here", "\x1b[1mA", testing::TextCells(0, 0, "\x1b[1mA", 0x0F)},
      {"CR LF and LF LF are one break, CR CR two", "A\r\nB\n\nC\r\rD",
       {{0, 0, 'A', 0x0F}, {0, 1, 'B', 0x0F}, {0, 2, 'C', 0x0F}, {0, 4, 'D', 0x0F}}},
      {"a full line wraps at once", "@X07" + std::string(79, 0) + "y\r\nZ", {{79, 0, 'y', 0x07}, {0, 2, 'Z', 0x07}}},
      {"byte 26 ends the data", std::string("A\x1a" "B"), {{0, 0, 'A', 0x0F}}},
      {"a code cut off by the end", "A@X1", {{0, 0, 'A', 0x07}}},
      // A file with colour codes starts in grey, as a BBS screen does: text
      // before its first code is grey.
      {"text before the first code is grey", "A@X1FB", {{0, 0, 'A', 0x07}, {1, 0, 'B', 0x1F}}},
      {"an X a macro takes is no code", "@USER@X1F", testing::TextCells(0, 0, "X1F", 0x0F)},
      {"an empty file", "", {}},
  };
  for (const PcBoardCase& test : cases) {
    PageBuffer page(80, 999);
    // The marks show whether the load cleared the page: a cell left over from before would count
    // as drawn.
    testing::Scribble(page);
    LoadMonitor monitor;
    EXPECT_EQ(LoadPcBoard(Bytes(test.input), page.View(), monitor), test.result) << test.name;
    testing::ExpectOnlyCells(page, test.cells, test.name);
  }
}

TEST(PcBoardLoader, TextTallerThanThePageIsNotLoaded) {
  std::string text;
  for (int line = 0; line < 1001; ++line) text += "@X1EA\r\n";
  PageBuffer page(80, 999);
  LoadMonitor monitor;
  EXPECT_EQ(LoadPcBoard(Bytes(text), page.View(), monitor), LoadResult::NotLoaded);
  EXPECT_EQ(page.At(0, 999), (Cell{'A', 0x1E}));
}

TEST(PcBoardLoader, ReadErrorLeavesThePageAlone) {
  PageBuffer page(80, 999);
  testing::Scribble(page);
  // Failing from offset 0 makes the very first read fail. The page must not be cleared before that
  // read succeeds, so the mark is still there afterwards.
  testing::FailingSource source(10, 0);
  LoadMonitor monitor;
  EXPECT_EQ(LoadPcBoard(source, page.View(), monitor), LoadResult::NotLoaded);
  EXPECT_EQ(page.At(0, 0), (Cell{'Z', 0x4E}));
}

TEST(PcBoardLoader, SauceRecordIsNotDrawn) {
  PageBuffer page(80, 999);
  LoadMonitor monitor;
  // The record follows the text directly, with no byte 26 to end the data, so the loader has to
  // find it by its place at the end of the file.
  EXPECT_EQ(LoadPcBoard(testing::Concat({Bytes("@X1FA"), testing::SauceBytes()}), page.View(), monitor),
            LoadResult::Loaded);
  testing::ExpectOnlyCells(page, {{0, 0, 'A', 0x1F}}, "record after the text");
}

}  // namespace
}  // namespace vx
