/*
 * Feeds LoadAnsi byte strings built in memory and checks the cells it writes, the result it
 * returns and the calls it makes to its LoadMonitor. A PageBuffer made from a width and a last
 * line owns the cells, and the loader writes through its View. The input is read in blocks of
 * BlockReader::kBlockSize, so several tests place a sequence, an end mark or a read error exactly
 * on a block boundary. NotLoaded does not mean an untouched page: what was drawn before the load
 * ended stays there.
 */
#include "formats/ansi_loader.h"

#include <gtest/gtest.h>

#include "formats/block_reader.h"
#include "load_test_support.h"

namespace vx {
namespace {

using testing::Bytes;
using testing::CellCheck;
using testing::Concat;

// One input and the complete page expected from it. Cells are given as column, line, character and
// attribute, with column and line from 0, while the H and f sequences in the inputs count from 1.
struct AnsiCase {
  const char* name;
  std::string input;
  std::vector<CellCheck> cells;  // every other cell must stay blank
  // Cases that end early have to say so; the others rely on this default.
  LoadResult result = LoadResult::Loaded;
};

std::string Repeat(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Colour digits are in ANSI order, where red is 1 and blue 4, but in an attribute blue is 1 and
// red 4. So 31 gives 0x04 and 44 gives 0x10. Yellow on blue is bright 8 + 6 on 1 << 4, or 0x1E.
// Reverse turns bright blue on green, 0x29, into 0x1A: the colours change places and the bright
// bit stays with the foreground.
TEST(AnsiLoader, InterpretsBytesIntoCells) {
  const std::vector<AnsiCase> cases = {
      {"text without sequences is bright white", "AB", {{0, 0, 'A', 0x0F}, {1, 0, 'B', 0x0F}}},
      // A file that sets colours starts in grey, as an ANSI screen does: a
      // colour without a reset before it is not bright, and text before the
      // first colour is grey.
      {"a colour without a reset is not bright", "\x1b[31mA", {{0, 0, 'A', 0x04}}},
      {"text before the first colour is grey", "A\x1b[44mB", {{0, 0, 'A', 0x07}, {1, 0, 'B', 0x17}}},
      {"any rendition counts", "A\x1b[4mB", {{0, 0, 'A', 0x07}, {1, 0, 'B', 0x07}}},
      {"an ESC taken along by an ESC starts no rendition", "\x1b\x1b[31mA",
       testing::TextCells(0, 0, "[31mA", 0x0F)},
      {"a rendition after byte 26 is not in the data", std::string("A\x1a\x1b[31m"), {{0, 0, 'A', 0x0F}}},
      {"ESC[m resets to grey", "\x1b[mA", {{0, 0, 'A', 0x07}}},
      {"ESC[0m resets to grey", "\x1b[0mA", {{0, 0, 'A', 0x07}}},
      {"bright red", "\x1b[0m\x1b[1;31mA", {{0, 0, 'A', 0x0C}}},
      {"yellow on blue", "\x1b[0m\x1b[1;44;33mA", {{0, 0, 'A', 0x1E}}},
      {"empty middle parameter is a reset", "\x1b[1;;3mA", {{0, 0, 'A', 0x07}}},
      {"blink bit", "\x1b[0;5mA\x1b[6mB", {{0, 0, 'A', 0x87}, {1, 0, 'B', 0x87}}},
      {"faint clears bright", "\x1b[2mA", {{0, 0, 'A', 0x07}}},
      {"reverse swaps colours, keeps bright", "\x1b[0;1;34;42;7mA", {{0, 0, 'A', 0x1A}}},
      {"hidden takes the background, drops bright and blink", "\x1b[0;1;5;42;8mA", {{0, 0, 'A', 0x22}}},
      {"ignored renditions", "\x1b[0m\x1b[4;22;25;27;39;49mA", {{0, 0, 'A', 0x07}}},
      {"background keeps blink", "\x1b[0;5;46mA", {{0, 0, 'A', 0xB7}}},
      {"ninth parameter applies", "\x1b[0;0;0;0;0;0;0;0;41mA", {{0, 0, 'A', 0x47}}},
      {"tenth parameter is ignored", "\x1b[0;0;0;0;0;0;0;0;0;41mA", {{0, 0, 'A', 0x07}}},
      {"parameters far past nine", "\x1b[" + Repeat("1;", 500) + "44mA", {{0, 0, 'A', 0x0F}}},
      {"cursor position", "\x1b[5;10HX", {{9, 4, 'X', 0x0F}}},
      {"ESC[H homes", "ab\x1b[HX", {{0, 0, 'X', 0x0F}, {1, 0, 'b', 0x0F}}},
      {"ESC[0;0H homes", "ab\x1b[0;0HX", {{0, 0, 'X', 0x0F}, {1, 0, 'b', 0x0F}}},
      {"ESC[;H homes", "ab\x1b[;HX", {{0, 0, 'X', 0x0F}, {1, 0, 'b', 0x0F}}},
      {"ESC[;5H", "\x1b[;5HX", {{4, 0, 'X', 0x0F}}},
      {"f positions like H", "\x1b[3;4fX", {{3, 2, 'X', 0x0F}}},
      {"H column beyond the line is held at the last", "\x1b[2;200HXY", {{79, 1, 'X', 0x0F}, {0, 2, 'Y', 0x0F}}},
      {"values wrap at 256", "\x1b[300CX", {{44, 0, 'X', 0x0F}}},
      {"a fourth digit starts a parameter", "\x1b[1234CX", {{79, 0, 'X', 0x0F}}},
      {"three digits fill a parameter", "\x1b[0;1234mA", {{0, 0, 'A', 0x07}}},
      {"up stops at the top", "\r\n\x1b[5AX", {{0, 0, 'X', 0x0F}}},
      {"down without a bound", "\x1b[BX\x1b[2BY", {{0, 1, 'X', 0x0F}, {1, 3, 'Y', 0x0F}}},
      {"left stops at column 0", "AB\x1b[9DX", {{0, 0, 'X', 0x0F}, {1, 0, 'B', 0x0F}}},
      {"right by one", "A\x1b[CX", {{0, 0, 'A', 0x0F}, {2, 0, 'X', 0x0F}}},
      {"save and restore", "AB\x1b[sCD\r\n\x1b[uE",
       {{0, 0, 'A', 0x0F}, {1, 0, 'B', 0x0F}, {2, 0, 'E', 0x0F}, {3, 0, 'D', 0x0F}}},
      {"restore without save goes home", "AB\x1b[uX", {{0, 0, 'X', 0x0F}, {1, 0, 'B', 0x0F}}},
      {"private mode sequence does nothing", "\x1b[?7hA\x1b[?33lB", {{0, 0, 'A', 0x0F}, {1, 0, 'B', 0x0F}}},
      {"unknown final byte prints what follows", "\x1b[=5hA", {{0, 0, '5', 0x0F}, {1, 0, 'h', 0x0F}, {2, 0, 'A', 0x0F}}},
      {"ESC and another byte are dropped", "\x1b" "XA\x1b\r", {{0, 0, 'A', 0x0F}}},
      {"CR LF is one break", "A\r\nB", {{0, 0, 'A', 0x0F}, {0, 1, 'B', 0x0F}}},
      {"LF LF is one break", "AB\n\nC", {{0, 0, 'A', 0x0F}, {1, 0, 'B', 0x0F}, {0, 1, 'C', 0x0F}}},
      {"LF CR is two", "A\n\rB", {{0, 0, 'A', 0x0F}, {0, 2, 'B', 0x0F}}},
      {"CR CR is two", "A\r\rB", {{0, 0, 'A', 0x0F}, {0, 2, 'B', 0x0F}}},
      {"a full line wraps at once, so CR LF leaves an empty line", "\x1b[78Cxy\r\nZ",
       {{78, 0, 'x', 0x0F}, {79, 0, 'y', 0x0F}, {0, 2, 'Z', 0x0F}}},
      {"TAB writes character 1 in place", "A\tB\t", {{0, 0, 'A', 0x0F}, {1, 0, 'B', 0x0F}, {2, 0, 1, 0x0F}}},
      {"BEL, BS, VT and FF too", std::string("\x07\x08\x0b\x0c"), {{0, 0, 1, 0x0F}}},
      {"byte 0 is a character", std::string("\x1b[41m\0A", 7), {{0, 0, 0, 0x47}, {1, 0, 'A', 0x47}}},
      {"ESC[2J blanks the page and homes", "AAAA\r\nBB\x1b[2JC", {{0, 0, 'C', 0x0F}}},
      {"ESC[J and ESC[1J do nothing", "AB\x1b[J\x1b[1JC", {{0, 0, 'A', 0x0F}, {1, 0, 'B', 0x0F}, {2, 0, 'C', 0x0F}}},
      {"ESC[K blanks to the end and leaves the cursor in the last column",
       "\x1b[9Ca" + Repeat("b", 10) + "\x1b[10D\x1b[KXY",
       {{9, 0, 'a', 0x0F}, {10, 0, 0, 0x07}, {19, 0, 0, 0x07}, {79, 0, 'X', 0x0F}, {0, 1, 'Y', 0x0F}}},
      {"byte 26 ends the data", std::string("AB\x1a" "CD"), {{0, 0, 'A', 0x0F}, {1, 0, 'B', 0x0F}}},
      {"a first byte 26 ends it too", std::string("\x1a" "AB"), {}},
      {"an empty file", "", {}},
      {"a sequence cut off by the end", "A\x1b[12", {{0, 0, 'A', 0x0F}}},
      {"a lone ESC at the end", "A\x1b", {{0, 0, 'A', 0x0F}}},
      {"a line break as final byte is consumed", "\x1b[\rA", {{0, 0, 'A', 0x0F}}},
      {"a short run over earlier text leaves the rest of it", std::string(40, 'z') + "\x1b[H\x1b[32maaaaa",
       testing::Join({testing::TextCells(0, 0, "aaaaa", 0x02), testing::TextCells(5, 0, std::string(35, 'z'), 0x07)})},
      {"a run up to the last column", "\x1b[1;60H" + std::string(21, 'q') + "r",
       testing::Join({testing::TextCells(59, 0, std::string(21, 'q'), 0x0F), {{0, 1, 'r', 0x0F}}})},
      {"cursor below the page ends the load at the next character",
       Repeat("\x1b[255B", 4) + "X", {}, LoadResult::NotLoaded},
      {"moves below the page alone still load", Repeat("\x1b[255B", 4) + "\x1b[K\r\n", {}},
      {"back up from below the page", Repeat("\x1b[255B", 4) + "\x1b[255A\x1b[255A\x1b[255A\x1b[255AX",
       {{0, 0, 'X', 0x0F}}},
  };
  for (const AnsiCase& test : cases) {
    PageBuffer page(80, 999);
    // Fills the page with old contents, so a case passes only if the load itself blanks the cells
    // it does not draw, even for an empty file.
    testing::Scribble(page);
    LoadMonitor monitor;
    EXPECT_EQ(LoadAnsi(Bytes(test.input), page.View(), monitor), test.result) << test.name;
    testing::ExpectOnlyCells(page, test.cells, test.name);
  }
}

TEST(AnsiLoader, TextTallerThanThePageKeepsWhatFits) {
  PageBuffer page(80, 999);
  LoadMonitor monitor;
  EXPECT_EQ(LoadAnsi(Bytes(Repeat("A\r\n", 1001)), page.View(), monitor), LoadResult::NotLoaded);
  EXPECT_EQ(page.At(0, 999), (Cell{'A', 0x0F}));
  // 1000 lines exactly fit, and the line break after the last one is harmless.
  EXPECT_EQ(LoadAnsi(Bytes(Repeat("A\r\n", 1000)), page.View(), monitor), LoadResult::Loaded);
}

TEST(AnsiLoader, WideCanvasWrapsAt160) {
  PageBuffer page(160, 499);
  LoadMonitor monitor;
  EXPECT_EQ(LoadAnsi(Bytes(Repeat("x", 160) + "y\x1b[1;300Hz\x1b[500Cw"), page.View(), monitor), LoadResult::Loaded);
  EXPECT_EQ(page.At(158, 0), (Cell{'x', 0x0F}));
  EXPECT_EQ(page.At(0, 1), (Cell{'y', 0x0F}));
  // 300 is 44 modulo 256; 500 is 244, and the column is held at the last.
  EXPECT_EQ(page.At(43, 0), (Cell{'z', 0x0F}));
  EXPECT_EQ(page.At(159, 0), (Cell{'w', 0x0F}));
}

// The data end at the first byte 26 wherever it stands: also as the first byte of
// a block, where a SAUCE record after the mark used to be drawn.
TEST(AnsiLoader, EndOfFileMarkOnABlockBoundary) {
  for (size_t offset : {size_t{500}, size_t{BlockReader::kBlockSize}, size_t{2 * BlockReader::kBlockSize}}) {
    const auto file = Concat({Bytes(std::string(offset, 'x')), {26}, testing::SauceBytes()});
    PageBuffer page(80, 999);
    LoadMonitor monitor;
    EXPECT_EQ(LoadAnsi(file, page.View(), monitor), LoadResult::Loaded) << offset;
    const int line = static_cast<int>(offset / 80), column = static_cast<int>(offset % 80);
    EXPECT_EQ(page.At(column == 0 ? 79 : column - 1, column == 0 ? line - 1 : line), (Cell{'x', 0x0F})) << offset;
    // Neither the mark nor the record behind it may be drawn.
    EXPECT_EQ(page.At(column, line), kBlankCell) << offset;
  }
}

// A control sequence or a CR LF pair split by a block boundary reads as whole.
TEST(AnsiLoader, SequencesAcrossBlockBoundaries) {
  const std::string sequence = "\x1b[1;44;33mA\r\nB";
  // From no byte of the sequence in the first block up to all of it, so every possible cut is
  // tried, including the one between CR and LF.
  for (size_t split = 0; split <= sequence.size(); ++split) {
    // `split` bytes of the sequence end the first block.
    const size_t lead = BlockReader::kBlockSize - split;
    const std::string text(lead, 'x');
    // The sequence draws nothing before A, so A lands right after the x run. The checks on B need
    // A to stay clear of the last column, where the wrap and the CR LF together would move B one
    // line further down.
    const int line = static_cast<int>(lead / 80), column = static_cast<int>(lead % 80);
    PageBuffer page(80, 999);
    LoadMonitor monitor;
    EXPECT_EQ(LoadAnsi(Bytes(text + sequence), page.View(), monitor), LoadResult::Loaded) << split;
    EXPECT_EQ(page.At(column, line), (Cell{'A', 0x1E})) << split;
    EXPECT_EQ(page.At(0, line + 1), (Cell{'B', 0x1E})) << split;
    // B would land here if a CR LF cut by the boundary counted as two breaks.
    EXPECT_EQ(page.At(0, line + 2), kBlankCell) << split;
  }
}

// Many files carry a SAUCE record without the end-of-file byte before it; the
// record (and its comment block) is not picture.
TEST(AnsiLoader, SauceRecordWithoutEndOfFileMarkIsNotDrawn) {
  const std::vector<std::vector<uint8_t>> files = {
      Concat({Bytes("AB"), testing::SauceBytes()}),
      Concat({Bytes("AB"), testing::CommentBlock(2), testing::SauceBytes(2)}),
  };
  for (const auto& file : files) {
    PageBuffer page(80, 999);
    LoadMonitor monitor;
    EXPECT_EQ(LoadAnsi(file, page.View(), monitor), LoadResult::Loaded);
    testing::ExpectOnlyCells(page, {{0, 0, 'A', 0x0F}, {1, 0, 'B', 0x0F}}, "record after AB");
  }
  // A Comments count without its block: the data end at the record.
  PageBuffer page(80, 999);
  // The record claims one comment line, which with its heading would take 5 + 64 bytes, but no
  // such block precedes it. Cutting those bytes off regardless would lose all seven letters.
  LoadMonitor monitor;
  LoadAnsi(Concat({Bytes("ABCDEFG"), testing::SauceBytes(1)}), page.View(), monitor);
  EXPECT_EQ(page.At(6, 0), (Cell{'G', 0x0F}));
  EXPECT_EQ(page.At(7, 0), kBlankCell);
}

TEST(AnsiLoader, ReadErrorsEndTheLoad) {
  LoadMonitor monitor;
  {
    // The first block fails: the page stays as it was.
    PageBuffer page(80, 999);
    // The page must be filled beforehand to show that the loader does not blank it until the first
    // block has been read.
    testing::Scribble(page);
    testing::FailingSource source(100, 0);
    EXPECT_EQ(LoadAnsi(source, page.View(), monitor), LoadResult::NotLoaded);
    EXPECT_EQ(page.At(0, 0), (Cell{'Z', 0x4E}));
  }
  {
    // A later block fails: the page keeps what was read.
    PageBuffer page(80, 999);
    // Three blocks long and failing from the third on, so the first two are drawn before the
    // error. The source's bytes are read as the letter r.
    testing::FailingSource source(3 * BlockReader::kBlockSize, 2 * BlockReader::kBlockSize);
    EXPECT_EQ(LoadAnsi(source, page.View(), monitor), LoadResult::NotLoaded);
    EXPECT_EQ(page.At(0, 0), (Cell{'r', 0x0F}));
  }
}

// Counts the loader's calls and asks for a stop at the call numbered stopAt. Calls count from 1,
// so -1 never matches and the load runs to its end.
class StopMonitor final : public LoadMonitor {
 public:
  explicit StopMonitor(int stopAt) : stopAt_(stopAt) {}
  void HourglassStep() override { ++steps; }
  bool StopRequested() override { return ++asked == stopAt_; }
  int steps = 0;
  int asked = 0;

 private:
  int stopAt_;
};

TEST(AnsiLoader, StopRequestEndsTheLoadAndKeepsWhatWasRead) {
  // Every line moves back up, so the picture never leaves the page however long.
  const auto file = Bytes(Repeat("abcdefgh\x1b[A\r\n", 20000));
  PageBuffer page(80, 999);
  // Two requests are answered with no, and the third ends the load. The loader must not ask again
  // after that.
  StopMonitor monitor(3);
  EXPECT_EQ(LoadAnsi(file, page.View(), monitor), LoadResult::NotLoaded);
  EXPECT_EQ(monitor.asked, 3);
  EXPECT_EQ(page.At(0, 0), (Cell{'a', 0x0F}));
}

// The keyboard is asked once a block, never once a byte.
TEST(AnsiLoader, AsksToStopOnlyBetweenBlocks) {
  const auto file = Bytes(Repeat("abcdefgh\x1b[A\r\n", 20000));
  PageBuffer page(80, 999);
  StopMonitor monitor(-1);
  EXPECT_EQ(LoadAnsi(file, page.View(), monitor), LoadResult::Loaded);
  // One request for each boundary between two blocks. The - 1 matters when the size is an exact
  // multiple of the block size: a file of exactly one block has no boundary and is never asked
  // about.
  EXPECT_EQ(monitor.asked, static_cast<int>((file.size() - 1) / BlockReader::kBlockSize));
  // Each repeat holds one CR LF, which is a single step, and its eight letters never reach the
  // wrap.
  EXPECT_EQ(monitor.steps, 20000);
}

TEST(AnsiLoader, HourglassTurnsAtLineBreaksAndWraps) {
  PageBuffer page(80, 999);
  StopMonitor monitor(-1);
  // One step each for the CR LF, for the LF LF and for the wrap after 80 characters. Moving down
  // by a sequence does not count.
  LoadAnsi(Bytes("A\r\nB\n\n" + Repeat("x", 80) + "\x1b[5B"), page.View(), monitor);
  EXPECT_EQ(monitor.steps, 3);
}

// Counts the requests for bright backgrounds.
class IceMonitor final : public LoadMonitor {
 public:
  void IceColoursSelected() override { ++selected; }
  int selected = 0;
};

// ESC[?33h asks for bright backgrounds (iCE colours): the loader tells its
// monitor and draws nothing, wherever a block boundary cuts the sequence.
TEST(AnsiLoader, ReportsTheIceColoursSequence) {
  // Six bytes, tried with every cut. The x run before it and the A behind it must both keep
  // attribute 0x0F, as h sets no rendition and so does not make the file start in grey.
  const std::string sequence = "\x1b[?33h";
  for (size_t split = 0; split <= sequence.size(); ++split) {
    const size_t lead = BlockReader::kBlockSize - split;
    PageBuffer page(80, 999);
    IceMonitor monitor;
    EXPECT_EQ(LoadAnsi(Bytes(std::string(lead, 'x') + sequence + "A"), page.View(), monitor), LoadResult::Loaded);
    EXPECT_EQ(monitor.selected, 1) << split;
    EXPECT_EQ(page.At(static_cast<int>(lead % 80), static_cast<int>(lead / 80)), (Cell{'A', 0x0F})) << split;
  }
  struct Case {
    const char* input;
    int selected;
  };
  // The request counts only with the ? and the final h, but 33 may stand behind other parameters,
  // as in ?7;33.
  const Case cases[] = {
      {"\x1b[?33h", 1}, {"\x1b[?7;33h", 1}, {"\x1b[?33l", 0}, {"\x1b[;33h", 0}, {"\x1b[33h", 0}, {"\x1b[?7h", 0},
  };
  for (const Case& c : cases) {
    PageBuffer page(80, 999);
    IceMonitor monitor;
    LoadAnsi(Bytes(c.input), page.View(), monitor);
    // The + 1 skips the ESC byte, so that the failure message stays printable.
    EXPECT_EQ(monitor.selected, c.selected) << c.input + 1;
  }
}

}  // namespace
}  // namespace vx
