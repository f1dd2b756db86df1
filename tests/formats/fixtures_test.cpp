/*
 * Loads each fixture picture with its reader and compares the whole page, not just the cells of
 * interest. A table row gives the file, the reader expected for its name, the cells it should draw
 * and what the load should report. The loop picks the reader by name, reads the bytes into memory,
 * loads them onto a scribbled page and lets a ToldMonitor collect the reports. A final count then
 * catches cells drawn outside the list.
 */
#include <gtest/gtest.h>

#include <string>

#include "formats/ansi_loader.h"
#include "formats/format_detection.h"
#include "load_test_support.h"

namespace vx {
namespace {

using testing::CellCheck;

struct FixtureCase {
  const char* file;
  const formats::FileFormat& loader;  // the one the file's extension names
  std::vector<CellCheck> cells;  // every other cell must stay blank, unless `filled`
  int filledCells = 0;           // the cells before these, row by row, are not checked
  int width = 80;                // the page's: 80 columns by 1000 lines, or 160 by 500
  // What the load tells of colours and characters brought to the nearest, and
  // of a wish for bright backgrounds.
  int colours = 0;
  int characters = 0;
  bool iceColours = false;
};

// Keeps what a reader reports during one load. Counts add up over repeated calls and the flag
// stays set once raised, so each load needs a monitor of its own.
class ToldMonitor final : public LoadMonitor {
 public:
  void IceColoursSelected() override { iceColours = true; }
  void ColoursBroughtToNearest(int count) override { colours += count; }
  void CharactersReplaced(int count) override { characters += count; }
  bool iceColours = false;
  int colours = 0, characters = 0;
};

// The first `count` cells of a page `width` wide, row by row from the top left
// corner, cell i made by `make(i)`.
template <typename Make>
std::vector<CellCheck> Cells(int count, int width, Make make) {
  std::vector<CellCheck> cells;
  for (int i = 0; i < count; ++i) {
    const Cell cell = make(i);
    cells.push_back({i % width, i / width, cell.character, cell.attribute});
  }
  return cells;
}

TEST(Fixtures, LoadAsExpected) {
  // The plain values after the cell list fill `filledCells`, `width`, `colours`, `characters` and
  // `iceColours` in that order, so a row that needs a later one must spell out those before it, as
  // in 0, 80, 4, 0, true.
  const std::vector<FixtureCase> cases = {
      {"colours-moves-wrap.ans",
       formats::kAnsiFormat,
       testing::Join({testing::TextCells(0, 0, "Vellumax", 0x0E), testing::TextCells(13, 0, "blue", 0x17),
                      testing::TextCells(0, 1, std::string(80, '\xDB'), 0x04), testing::TextCells(0, 2, "wrapped", 0x02),
                      {{39, 2, '*', 0x0D}}, testing::TextCells(38, 3, "grey", 0x78), {{37, 4, '!', 0xC3}}})},
      {"sauce-credits.ans", formats::kAnsiFormat, testing::TextCells(0, 0, "Signed", 0x0B)},
      {"pcboard-colours.pcb",
       formats::kPcBoardFormat,
       testing::Join({testing::TextCells(0, 0, "Yellow", 0x1E), testing::TextCells(6, 0, " on black", 0x0F),
                      testing::TextCells(0, 1, "White on red", 0x4F), testing::TextCells(0, 3, "grey \xB1\xB2\xDB", 0x07)})},
      {"binary-80-columns.bin",
       formats::kBinaryFormat,
       Cells(240, 80, [](int i) { return Cell{static_cast<uint8_t>(i), static_cast<uint8_t>(0xFF - i)}; })},
      {"binary-160-columns.bin", formats::kBinaryFormat, Cells(320, 160, testing::WideBinaryCell), 0, 160},
      // The same file on an 80-column page: each row of the file fills two.
      {"binary-160-columns.bin", formats::kBinaryFormat, Cells(320, 80, testing::WideBinaryCell)},
      {"eof-mark-at-byte-500.ans", formats::kAnsiFormat, {{19, 6, 'x', 0x0F}}, 500},
      {"eof-mark-on-block-boundary.ans", formats::kAnsiFormat, {{15, 51, 'x', 0x0F}}, 4096},
      {"sauce-without-eof-mark.ans", formats::kAnsiFormat, {{0, 0, 'H', 0x0A}, {1, 0, 'i', 0x0A}}},
      {"binary-attribute-1a.bin", formats::kBinaryFormat, {{79, 24, 0xDB, 0x1A}}, 2000},
      {"pcboard-macros.pcb",
       formats::kPcBoardFormat,
       testing::Join({testing::TextCells(0, 0, "Hello  there", 0x1F), {{0, 1, '!', 0x14}, {1, 1, '*', 0x8E}}})},
      {"avatar-repeats-moves.avt",
       formats::kAvatarFormat,
       testing::Join({testing::TextCells(0, 0, "Avt\xDB\xDB\xDB\xDB\xDB", 0x1E), {{9, 2, 'X', 0x0C}},
                      {{8, 1, 'Y', 0x0C}, {10, 1, 'Z', 0x0C}, {13, 1, 'W', 0x0C}},
                      testing::TextCells(0, 3, "-=-=-=", 0x0C)})},
      {"utf8-outside-cp437.utf8ans",
       formats::kUtf8AnsiFormat,
       testing::Join({testing::TextCells(0, 0, "\xDB\xB2\x82\x01\x1Bo?\xFF", 0x0A),
                      testing::TextCells(0, 1, "e\x0D", 0x0A)}),
       0, 80, 0, 3},
      {"utf8-text-named-ans.ans", formats::kAnsiFormat, testing::TextCells(0, 0, "\xDF\xDC ok", 0x0F)},
      {"colours-256-and-24-bit.ans",
       formats::kAnsiFormat,
       testing::Join({{{0, 0, 'A', 0x0C}, {1, 0, 'B', 0x01}, {2, 0, 'C', 0x81}, {3, 0, 'D', 0x0E}, {4, 0, 'E', 0x2E},
                       {5, 0, 'F', 0x2F}, {0, 1, 'G', 0x50}}}),
       0, 80, 4, 0, true},
      {"pablodraw-true-colour.ans",
       formats::kAnsiFormat,
       {{0, 0, 'P', 0x0D}, {1, 0, 'Q', 0x1D}, {2, 0, 'R', 0x16}, {3, 0, 'S', 0x16}, {4, 0, 'T', 0x07}},
       0, 80, 1},
  };
  for (const FixtureCase& test : cases) {
    // One file is listed for two page widths, so the name alone would not tell which case failed.
    SCOPED_TRACE(std::string(test.file) + " on a page " + std::to_string(test.width) + " wide");
    // Readers are compared by address: the choice must be the very format object the row refers
    // to, not one like it.
    EXPECT_EQ(&ChooseReader(test.file, nullptr), &test.loader);
    const auto bytes = testing::ReadFile(testing::Fixture(test.file));
    // Stops the whole test, later rows included, because nothing below means much without the
    // file's bytes.
    ASSERT_FALSE(bytes.empty());
    const int lines = test.width == 80 ? 1000 : 500;
    // PageBuffer takes the index of the last line, not the number of lines, hence 999 or 499.
    PageBuffer page(test.width, lines - 1);
    // With junk in the page beforehand, blank cells afterwards show that the load cleared them.
    testing::Scribble(page);
    MemorySource source(bytes);
    ToldMonitor monitor;
    EXPECT_EQ(test.loader.read(source, page.View(), monitor), LoadEnding::Complete);
    testing::ExpectCells(page, test.cells, test.file);
    EXPECT_EQ(monitor.colours, test.colours);
    EXPECT_EQ(monitor.characters, test.characters);
    EXPECT_EQ(monitor.iceColours, test.iceColours);
    // Past the checked cells and the filled ones, the page is blank.
    int drawn = 0;
    for (int index = test.filledCells; index < test.width * lines; ++index) {
      // The comparison adds 1 for a cell that is not blank and 0 otherwise.
      drawn += page.At(index % test.width, index / test.width) != kBlankCell;
    }
    int listed = 0;
    // Only cells past the filled stretch count, to match the loop above; the 'x' at index 499 with
    // 500 filled adds nothing, so no drawn cell is allowed after it. An entry equal to kBlankCell,
    // or a cell entered twice, would raise `listed` but not `drawn`.
    for (const CellCheck& check : test.cells) listed += check.line * test.width + check.column >= test.filledCells;
    EXPECT_EQ(drawn, listed) << "cells drawn besides those expected";
  }
}

}  // namespace
}  // namespace vx
