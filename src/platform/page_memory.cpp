/*
 * Sets up and releases the picture memory and moves pages between the working lines and extended
 * memory. AllocatePages fixes the geometry and page count that the two copy functions rely on, so
 * it has to run before them. The copy functions leave currentPage alone: keeping it in step is up
 * to the caller.
 */
#include "platform/page_memory.h"

#include <algorithm>
#include <new>

namespace vx {

namespace {

// A failed line does not stop the loop; its entry stays null and the result is false.
bool AllocateTable(LineTable& table, CanvasGeometry geometry) {
  bool complete = true;
  for (int line = 0; line < geometry.Lines(); ++line) {
    table.lines[line].reset(new (std::nothrow) Cell[geometry.canvasWidth]);
    if (!table.lines[line]) complete = false;
  }
  return complete;
}

// Lines per 40 KB quarter: 250 of 160 bytes or 125 of 320 bytes.
int LinesPerQuarter(CanvasGeometry geometry) { return geometry.Lines() / PageStore::kQuarters; }

}  // namespace

AllocationResult AllocatePages(PageStore& store, XmsDriver& xms, CanvasGeometry geometry, bool pagesInXms,
                               uint64_t startMemory, uint16_t& maxPages) {
  const uint64_t need = PageMemoryNeed(geometry);
  // Refused before the store is touched.
  if (startMemory < need) return {false, need - startMemory};

  store.geometry = geometry;
  const bool working = AllocateTable(store.workingLines, geometry);
  const bool undo = AllocateTable(store.undoLines, geometry);

  // The old handles are forgotten here, not freed: a store with slots goes through ReleasePages
  // first.
  store.xmsPageCount = 0;
  maxPages = std::min<uint16_t>(maxPages, PageStore::kMaxPages);
  constexpr uint32_t kPageKb = PageStore::kQuarters * PageStore::kQuarterKb;
  if (pagesInXms) {
    uint32_t freeKb = xms.QueryFree().totalKb;
    // Two pages' worth or none: with 319 KB free no page gets a slot, though one needs only 160
    // KB.
    if (freeKb >= 2 * kPageKb) {
      for (int page = 1; page <= maxPages && freeKb >= kPageKb; ++page) {
        auto& slot = store.xmsSlots[page - 1];
        bool complete = true;
        for (int quarter = 0; quarter < PageStore::kQuarters && complete; ++quarter) {
          slot[quarter] = xms.Allocate(PageStore::kQuarterKb);
          complete = slot[quarter] != 0;
        }
        if (!complete) {
          // A slot that did not get all four blocks is never used: give back what it got.
          for (uint16_t& handle : slot) {
            if (handle != 0) xms.Free(handle);
            handle = 0;
          }
          break;
        }
        store.xmsPageCount = page;
        freeKb -= kPageKb;
      }
    }
  }
  // Without slots there is still one page, the working one.
  store.pageCount = store.xmsPageCount != 0 ? store.xmsPageCount : 1;
  store.currentPage = 1;
  return {working && undo, 0};
}

void ReleasePages(PageStore& store, XmsDriver& xms) {
  for (int line = 0; line < kTableLines; ++line) {
    store.workingLines.lines[line].reset();
    store.undoLines.lines[line].reset();
  }
  for (int page = 0; page < store.xmsPageCount; ++page) {
    for (uint16_t& handle : store.xmsSlots[page]) {
      if (handle == 0 || !xms.Free(handle)) break;
      handle = 0;
    }
  }
  store.xmsPageCount = 0;
}

void SavePageToXms(PageStore& store, XmsDriver& xms, int page) {
  const int perQuarter = LinesPerQuarter(store.geometry);
  const uint32_t lineBytes = store.geometry.LineBytes();
  for (int quarter = 0; quarter < PageStore::kQuarters; ++quarter) {
    const uint16_t handle = store.xmsSlots[page - 1][quarter];
    for (int k = 0; k < perQuarter; ++k) {
      xms.CopyTo(handle, k * lineBytes, store.workingLines[quarter * perQuarter + k], lineBytes);
    }
  }
}

// Overwrites the working lines, so a page still needed must be saved first.
void LoadPageFromXms(PageStore& store, XmsDriver& xms, int page) {
  const int perQuarter = LinesPerQuarter(store.geometry);
  const uint32_t lineBytes = store.geometry.LineBytes();
  for (int quarter = 0; quarter < PageStore::kQuarters; ++quarter) {
    const uint16_t handle = store.xmsSlots[page - 1][quarter];
    for (int k = 0; k < perQuarter; ++k) {
      xms.CopyFrom(handle, k * lineBytes, store.workingLines[quarter * perQuarter + k], lineBytes);
    }
  }
}

}  // namespace vx
