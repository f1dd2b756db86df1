/*
 * Checks how canvas pages share conventional and extended memory. AllocatePages sets up a
 * PageStore and, where the driver has room, a slot for each page; cells are edited in workingLines
 * and travel to and from the slots through SavePageToXms and LoadPageFromXms. ReleasePages must
 * follow with the same driver, or its blocks stay taken. The last tests use the driver alone.
 */
#include <gtest/gtest.h>

#include "platform/page_memory.h"
#include "platform/xms.h"

namespace vx {
namespace {

// expectedUsedKb is compared only when the driver is present.
struct PageCountCase {
  bool xmsPresent;
  uint32_t xmsKb;
  bool pagesInXms;
  uint16_t maxPages;
  int expectedPages;
  uint32_t expectedUsedKb;
};

TEST(PageMemory, PageCountFollowsTheExtendedMemoryAvailable) {
  // One page of 80 columns by 1000 lines at two bytes a cell is 160,000 bytes, which takes four 40
  // KB blocks; two pages take eight, 320 KB.
  const PageCountCase cases[] = {
      {true, 500, true, 2, 2, 320},    // eight 40 KB blocks
      {true, 300, true, 2, 1, 0},      // under 320 KB: no slots at all
      {false, 0, false, 2, 1, 0},      // no driver
      {true, 16384, false, 2, 1, 0},   // extended memory not used
      {true, 16384, true, 7, 2, 320},  // a stored maximum above 2 is lowered to 2
  };
  for (const PageCountCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "xms " << c.xmsKb << " KB, maxPages " << c.maxPages);
    XmsDriver xms(c.xmsPresent, c.xmsKb);
    PageStore store;
    // A copy, because AllocatePages lowers its argument in place.
    uint16_t maxPages = c.maxPages;
    const AllocationResult result = AllocatePages(store, xms, {80, 999}, c.pagesInXms, 1 << 20, maxPages);
    EXPECT_TRUE(result.allocated);
    EXPECT_EQ(store.pageCount, c.expectedPages);
    EXPECT_LE(maxPages, 2);
    if (c.xmsPresent) {
      EXPECT_EQ(c.xmsKb - xms.QueryFree().totalKb, c.expectedUsedKb);
    }
    ReleasePages(store, xms);
    if (c.xmsPresent) {
      EXPECT_EQ(xms.QueryFree().totalKb, c.xmsKb);
    }
  }
}

// One canvas is 160 x 500 x 2 = 160,000 bytes. The shortfall of 20,000 on 300,000 free means that
// two such areas are asked for.
TEST(PageMemory, TooLittleFreeMemoryReportsTheMissingBytes) {
  XmsDriver xms;
  PageStore store;
  uint16_t maxPages = 2;
  const AllocationResult result = AllocatePages(store, xms, {160, 499}, true, 300000, maxPages);
  EXPECT_FALSE(result.allocated);
  EXPECT_EQ(result.missingBytes, 20000u);
}

TEST(PageMemory, PagesKeepTheirCellsThroughTheirSlots) {
  for (CanvasGeometry geometry : {CanvasGeometry{80, 999}, CanvasGeometry{160, 499}}) {
    XmsDriver xms;
    PageStore store;
    uint16_t maxPages = 2;
    ASSERT_TRUE(AllocatePages(store, xms, geometry, true, 1 << 20, maxPages).allocated);
    ASSERT_EQ(store.pageCount, 2);
    auto paint = [&](uint8_t seed) {
      for (int line = 0; line < geometry.Lines(); ++line)
        for (int column = 0; column < geometry.canvasWidth; ++column)
          store.workingLines[line][column] = Cell{static_cast<uint8_t>(line + column + seed), seed};
    };
    paint(1);
    SavePageToXms(store, xms, 1);
    paint(2);
    SavePageToXms(store, xms, 2);
    LoadPageFromXms(store, xms, 1);
    EXPECT_EQ(store.workingLines[0][0], (Cell{1, 1}));
    EXPECT_EQ(store.workingLines[geometry.lastLine][geometry.canvasWidth - 1],
              (Cell{static_cast<uint8_t>(geometry.lastLine + geometry.canvasWidth - 1 + 1), 1}));
    EXPECT_EQ(store.workingLines[250][3], (Cell{static_cast<uint8_t>(254), 1}));
    LoadPageFromXms(store, xms, 2);
    EXPECT_EQ(store.workingLines[geometry.lastLine][0], (Cell{static_cast<uint8_t>(geometry.lastLine + 2), 2}));
    ReleasePages(store, xms);
  }
}

// The low byte is not read as two decimal digits: 15h is 21, hence "2.21".
TEST(Xms, VersionTextShowsEachByteInDecimal) {
  EXPECT_EQ(XmsVersionText(0x0300), "3.0");
  EXPECT_EQ(XmsVersionText(0x0215), "2.21");
}

TEST(Xms, MovesOutsideABlockFailWithoutTouchingIt) {
  XmsDriver xms(true, 100);
  const uint16_t handle = xms.Allocate(40);
  ASSERT_NE(handle, 0);
  uint8_t bytes[4] = {1, 2, 3, 4};
  // Four bytes starting two before the end would run two past it; starting four before, they end
  // exactly at it.
  EXPECT_FALSE(xms.CopyTo(handle, 40 * 1024 - 2, bytes, 4));
  EXPECT_FALSE(xms.CopyTo(handle + 1, 0, bytes, 4));
  EXPECT_TRUE(xms.CopyTo(handle, 40 * 1024 - 4, bytes, 4));
  EXPECT_EQ(xms.Allocate(80), 0);  // 60 KB left
  EXPECT_TRUE(xms.Free(handle));
  EXPECT_FALSE(xms.Free(handle));
}

}  // namespace
}  // namespace vx
