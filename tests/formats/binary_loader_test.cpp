#include "formats/binary_loader.h"

#include <gtest/gtest.h>

#include "load_test_support.h"

namespace vx {
namespace {

using testing::Concat;

// `cells` cells numbered from 0, cell i being character 'a' + i % 26 in
// attribute 1 + i % 15 (never 0, never blank).
std::vector<uint8_t> Cells(size_t cells) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < cells; ++i) {
    bytes.push_back(static_cast<uint8_t>('a' + i % 26));
    bytes.push_back(static_cast<uint8_t>(1 + i % 15));
  }
  return bytes;
}
Cell CellNumber(size_t i) { return Cell{static_cast<uint8_t>('a' + i % 26), static_cast<uint8_t>(1 + i % 15)}; }

// The number of leading cells of the page (row by row) that hold cells 0, 1, ...;
// every cell after them must be blank.
size_t LoadedCells(const PageBuffer& page) {
  size_t index = 0;
  const size_t total = static_cast<size_t>(page.Width()) * static_cast<size_t>(page.LastLine() + 1);
  auto at = [&](size_t i) { return page.At(static_cast<int>(i % page.Width()), static_cast<int>(i / page.Width())); };
  while (index < total && at(index) == CellNumber(index)) ++index;
  for (size_t i = index; i < total; ++i) {
    if (at(i) != kBlankCell) {
      ADD_FAILURE() << "cell " << i << " holds " << at(i) << " after " << index << " loaded cells";
      break;
    }
  }
  return index;
}

struct BinaryCase {
  const char* name;
  std::vector<uint8_t> file;
  int width;
  size_t cells;  // cells loaded; the rest of the page is blank
};

TEST(BinaryLoader, ReadsRowsOfCells) {
  const std::vector<BinaryCase> cases = {
      {"4000 bytes fill rows 0 to 24", Cells(2000), 80, 2000},
      {"in a 160-wide page rows 0 to 12, row 12 half", Cells(2000), 160, 2000},
      {"end-of-file mark and SAUCE record", Concat({Cells(2000), {26}, testing::SauceBytes()}), 80, 2000},
      {"comment block before the record", Concat({Cells(2000), {26}, testing::CommentBlock(1), testing::SauceBytes(1)}),
       80, 2000},
      {"record without the mark", Concat({Cells(2000), testing::SauceBytes()}), 80, 2000},
      {"a lone trailing mark", Concat({Cells(2000), {26}}), 80, 2000},
      {"comments counted but missing", Concat({Cells(2000), {26}, testing::SauceBytes(3)}), 80, 2000},
      {"a file longer than the page", Cells(90000), 80, 80000},
      {"a 160-wide file longer than the page", Cells(90000), 160, 80000},
      {"an empty file", {}, 80, 0},
      {"one cell", Cells(1), 80, 1},
  };
  for (const BinaryCase& test : cases) {
    PageBuffer page(test.width, test.width == 80 ? 999 : 499);
    testing::Scribble(page);
    EXPECT_EQ(LoadBinary(test.file, page.View()), LoadResult::Loaded) << test.name;
    EXPECT_EQ(LoadedCells(page), test.cells) << test.name;
  }
}

TEST(BinaryLoader, FourThousandBytesLeaveRow25Blank) {
  PageBuffer page(80, 999);
  LoadBinary(Concat({Cells(2000), {26}, testing::SauceBytes()}), page.View());
  EXPECT_EQ(page.At(79, 24), CellNumber(1999));
  for (int column = 0; column < 80; ++column) EXPECT_EQ(page.At(column, 25), kBlankCell) << column;
}

// Byte 26 is a character and the attribute 1Ah (bright green on blue): a cell
// holding it is drawn like any other, and the row goes on after it.
TEST(BinaryLoader, ByteTwentySixInACellIsDrawn) {
  auto file = Cells(160);
  file[2 * 5 + 1] = 0x1A;  // attribute of cell 5
  file[2 * 7] = 0x1A;      // character of cell 7
  file.back() = 0x1A;      // attribute of the last cell, right before a SAUCE record
  file = Concat({file, testing::SauceBytes()});
  PageBuffer page(80, 999);
  EXPECT_EQ(LoadBinary(file, page.View()), LoadResult::Loaded);
  EXPECT_EQ(page.At(5, 0), (Cell{CellNumber(5).character, 0x1A}));
  EXPECT_EQ(page.At(6, 0), CellNumber(6));
  EXPECT_EQ(page.At(7, 0), (Cell{0x1A, CellNumber(7).attribute}));
  EXPECT_EQ(page.At(79, 1), (Cell{CellNumber(159).character, 0x1A}));
  EXPECT_EQ(page.At(0, 2), kBlankCell);
}

TEST(BinaryLoader, HalfACellAtTheEnd) {
  PageBuffer page(80, 999);
  LoadBinary(Concat({Cells(3), {'X'}}), page.View());
  EXPECT_EQ(page.At(2, 0), CellNumber(2));
  EXPECT_EQ(page.At(3, 0), (Cell{'X', 0x07}));
}

TEST(BinaryLoader, ReadErrors) {
  {
    PageBuffer page(80, 999);
    testing::Scribble(page);
    testing::FailingSource source(4000, 0);
    EXPECT_EQ(LoadBinary(source, page.View()), LoadResult::NotLoaded);
    EXPECT_EQ(page.At(0, 0), (Cell{'Z', 0x4E}));
  }
  {
    PageBuffer page(80, 999);
    testing::FailingSource source(4000, 1000);
    EXPECT_EQ(LoadBinary(source, page.View()), LoadResult::NotLoaded);
    EXPECT_EQ(page.At(0, 0), (Cell{'r', 'r'}));
    EXPECT_EQ(page.At(0, 24), kBlankCell);
  }
}

}  // namespace
}  // namespace vx
