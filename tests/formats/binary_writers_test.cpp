/*
 * Checks the two writers that store cells as raw pairs of character and attribute, against fixed
 * expected bytes. WriteBinary emits the cells alone, with byte 26 added only under
 * EofCharacter::AllFiles. WriteCom puts the 397-byte viewer stub in front, fills in its row count
 * and then writes rows of 80 cells. FitComRegion settles the rows first, since the count in the
 * stub and the size of the output both follow from its region.
 */
#include <gtest/gtest.h>

#include <string>

#include "formats/writers.h"
#include "save_test_support.h"

namespace vx {
namespace {

using testing::TestPage;

TEST(BinaryWriter, WritesTheCellsAsTheyAre) {
  TestPage page;
  page.Put(0, 0, "A", 0x1F).Put(1, 1, "\x1a", 0x8C);
  const std::string out = WriteBinary(page.View(), {0, 0, 1, 1}, EofCharacter::NoFiles);
  // The explicit length of 8 is needed because the expected bytes contain zeros, where a plain C
  // string would end. Cells go row by row, and the two that were never put come out as character 0
  // with attribute 7.
  EXPECT_EQ(out, std::string("A\x1f\0\x07\0\x07\x1a\x8c", 8));
}

TEST(BinaryWriter, SizesAndTheEndOfFileByte) {
  TestPage page(25);
  EXPECT_EQ(WriteBinary(page.View(), {0, 0, 79, 24}, EofCharacter::NoFiles).size(), 4000u);
  EXPECT_EQ(WriteBinary(page.View(), {0, 0, 79, 24}, EofCharacter::JustAnsiAndAscii).size(), 4000u);
  const std::string all = WriteBinary(page.View(), {0, 0, 79, 24}, EofCharacter::AllFiles);
  EXPECT_EQ(all.size(), 4001u);
  EXPECT_EQ(all.back(), '\x1a');
  TestPage wide(500, 160);
  EXPECT_EQ(WriteBinary(wide.View(), {0, 0, 159, 499}, EofCharacter::NoFiles).size(), 320u * 500);
}

TEST(ComWriter, TheStubIsTheTabledViewer) {
  EXPECT_EQ(kComViewerStub.size(), 397u);
  // Spot checks against the table: the jump, the bottom row, the row-count
  // template, the start of the entry and the last bytes.
  EXPECT_EQ(kComViewerStub[0x000], 0xE9);
  EXPECT_EQ(kComViewerStub[0x001], 0x9F);
  EXPECT_EQ(kComViewerStub[0x003], 0x19);
  EXPECT_EQ(kComViewerStub[0x059], 0x33);
  EXPECT_EQ(kComViewerStub[0x0A2], 0xB8);
  EXPECT_EQ(kComViewerStub[0x0B1], 0xBA);
  EXPECT_EQ(kComViewerStub[0x0B2], 0xDF);
  EXPECT_EQ(kComViewerStub[0x0B3], 0x00);
  EXPECT_EQ(kComViewerStub[0x17F], 0x00);
  EXPECT_EQ(kComViewerStub[0x180], 0xCD);
  EXPECT_EQ(kComViewerStub[0x18C], 0x90);
  for (int offset = 0x005; offset < 0x059; ++offset) EXPECT_EQ(kComViewerStub[offset], 0) << offset;
}

TEST(ComWriter, FitsTheRowCountBetween26And100) {
  struct Case {
    SaveRegion region;
    int rows;
  };
  const Case cases[] = {
      {{10, 5, 30, 5}, 26}, {{0, 0, 79, 24}, 26}, {{0, 0, 79, 25}, 26}, {{0, 0, 79, 60}, 61},
      {{0, 0, 79, 99}, 100}, {{0, 0, 79, 299}, 100}, {{0, 990, 79, 999}, 26},
  };
  for (const Case& c : cases) {
    const SaveRegion fitted = FitComRegion(c.region);
    EXPECT_EQ(fitted.top, c.region.top);
    EXPECT_EQ(fitted.Height(), c.rows) << c.region.top << "-" << c.region.bottom;
  }
}

TEST(ComWriter, WritesTheStubWithTheRowCountThenWholeRows) {
  TestPage page(1000);
  page.Put(0, 5, "L", 0x1E).Put(79, 5, "R", 0x2F).Put(0, 6, "n");
  const std::string out = WriteCom(page.View(), FitComRegion({10, 5, 30, 5}));
  ASSERT_EQ(out.size(), 397u + 26 * 160);
  EXPECT_EQ(out.size(), 4557u);
  std::string stub(kComViewerStub.begin(), kComViewerStub.end());
  // The template holds 0xDF here; the writer replaces this one byte with the row count, and the
  // comparison shows that the rest of the stub is unchanged.
  stub[0x0B2] = 26;
  EXPECT_EQ(out.substr(0, 397), stub);
  // Row 0 is line 5, all 80 columns, whatever the block's columns.
  EXPECT_EQ(out.substr(397, 2), "L\x1e");
  EXPECT_EQ(out.substr(397 + 158, 2), "R\x2f");
  EXPECT_EQ(out.substr(397 + 160, 2), std::string("n\x07"));
  EXPECT_EQ(out.substr(397 + 2, 2), std::string("\0\x07", 2));
  EXPECT_NE(out.back(), '\x1a');
}

TEST(ComWriter, RowsBelowThePageAreBlank) {
  TestPage page(1000);
  page.Put(0, 999, "E");
  const std::string out = WriteCom(page.View(), FitComRegion({0, 990, 79, 999}));
  ASSERT_EQ(out.size(), 397u + 26 * 160);
  EXPECT_EQ(out[0x0B2], 26);
  EXPECT_EQ(out.substr(397 + 9 * 160, 1), "E");
  for (size_t i = 397 + 10 * 160; i < out.size(); i += 2) {
    ASSERT_EQ(out[i], 0) << i;
    ASSERT_EQ(out[i + 1], 7) << i;
  }
}

TEST(ComWriter, AHundredRowsAtMost) {
  TestPage page(1000);
  const std::string out = WriteCom(page.View(), FitComRegion({0, 0, 79, 299}));
  EXPECT_EQ(out.size(), 397u + 100 * 160);
  EXPECT_EQ(static_cast<uint8_t>(out[0x0B2]), 100);
}

}  // namespace
}  // namespace vx
