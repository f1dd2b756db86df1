#include <gtest/gtest.h>

#include "load/ansi_loader.h"
#include "load_test_support.h"

namespace vx {
namespace {

using testing::CellCheck;

struct FixtureCase {
  const char* file;
  LoadFormat loader;
  std::vector<CellCheck> cells;  // every other cell must stay blank, unless `filled`
  int filledCells = 0;           // the cells before these, row by row, are not checked
};

TEST(Fixtures, LoadAsExpected) {
  const std::vector<FixtureCase> cases = {
      {"eof-mark-at-byte-500.ans", LoadFormat::Ansi, {{19, 6, 'x', 0x0F}}, 500},
      {"eof-mark-on-block-boundary.ans", LoadFormat::Ansi, {{15, 51, 'x', 0x0F}}, 4096},
      {"sauce-without-eof-mark.ans", LoadFormat::Ansi, {{0, 0, 'H', 0x0A}, {1, 0, 'i', 0x0A}}},
      {"binary-attribute-1a.bin", LoadFormat::Binary, {{79, 24, 0xDB, 0x1A}}, 2000},
      {"pcboard-macros.pcb",
       LoadFormat::PcBoard,
       testing::Join({testing::TextCells(0, 0, "Hello  there", 0x1F), {{0, 1, '!', 0x14}, {1, 1, '*', 0x8E}}})},
  };
  for (const FixtureCase& test : cases) {
    const auto bytes = testing::ReadFile(testing::SourceDirectory() / "tests" / "load" / "fixtures" / test.file);
    ASSERT_FALSE(bytes.empty()) << test.file;
    CanvasBuffer page(80, 999);
    testing::Scribble(page);
    MemorySource source(bytes);
    LoadMonitor monitor;
    EXPECT_EQ(LoadWithFormat(test.loader, source, page.View(), monitor), LoadResult::Loaded) << test.file;
    testing::ExpectCells(page, test.cells, test.file);
    // Past the checked cells and the filled ones, the page is blank.
    int drawn = 0;
    for (int index = test.filledCells; index < 80 * 1000; ++index) drawn += page.At(index % 80, index / 80) != kBlankCell;
    int listed = 0;
    for (const CellCheck& check : test.cells) listed += check.line * 80 + check.column >= test.filledCells;
    EXPECT_EQ(drawn, listed) << test.file << ": cells drawn besides those expected";
  }
}

}  // namespace
}  // namespace vx
