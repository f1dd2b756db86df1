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
  };
  for (const FixtureCase& test : cases) {
    SCOPED_TRACE(std::string(test.file) + " on a page " + std::to_string(test.width) + " wide");
    EXPECT_EQ(&ChooseReader(test.file, nullptr), &test.loader);
    const auto bytes = testing::ReadFile(testing::Fixture(test.file));
    ASSERT_FALSE(bytes.empty());
    const int lines = test.width == 80 ? 1000 : 500;
    PageBuffer page(test.width, lines - 1);
    testing::Scribble(page);
    MemorySource source(bytes);
    LoadMonitor monitor;
    EXPECT_EQ(test.loader.read(source, page.View(), monitor), LoadEnding::Complete);
    testing::ExpectCells(page, test.cells, test.file);
    // Past the checked cells and the filled ones, the page is blank.
    int drawn = 0;
    for (int index = test.filledCells; index < test.width * lines; ++index) {
      drawn += page.At(index % test.width, index / test.width) != kBlankCell;
    }
    int listed = 0;
    for (const CellCheck& check : test.cells) listed += check.line * test.width + check.column >= test.filledCells;
    EXPECT_EQ(drawn, listed) << "cells drawn besides those expected";
  }
}

}  // namespace
}  // namespace vx
