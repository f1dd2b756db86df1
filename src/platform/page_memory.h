#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/cell.h"
#include "platform/xms.h"

namespace vx {

inline constexpr int kTableLines = 1000;

// One entry per canvas line, each a separately allocated buffer of the canvas
// width; only lines 0..lastLine are allocated. Lines are copied whole, never
// resized.
struct LineTable {
  std::array<std::unique_ptr<Cell[]>, kTableLines> lines;

  Cell* operator[](int line) { return lines[line].get(); }
  const Cell* operator[](int line) const { return lines[line].get(); }
};

// The shape of the canvas every table of the store has.
struct CanvasGeometry {
  int canvasWidth = 80;
  int lastLine = 999;
  int LineBytes() const { return canvasWidth * 2; }
  int Lines() const { return lastLine + 1; }
};

// The picture memory: the working page, the undo snapshot and, with extended
// memory, a slot of four 40 KB blocks for every page.
struct PageStore {
  static constexpr int kMaxPages = 2;
  static constexpr int kQuarters = 4;
  static constexpr uint32_t kQuarterKb = 40;

  CanvasGeometry geometry;
  LineTable workingLines;
  LineTable undoLines;
  std::array<std::array<uint16_t, kQuarters>, kMaxPages> xmsSlots{};
  int currentPage = 1;  // 1-based
  int pageCount = 1;
  int xmsPageCount = 0;
};

struct AllocationResult {
  bool allocated = false;
  // Bytes of free memory missing for the two line tables; 0 when there was enough.
  uint64_t missingBytes = 0;
};

// Both line tables plus two tables' worth of memory must fit in `startMemory`.
// `maxPages` above 2 is lowered to 2. With `pagesInXms`, every page that gets its
// four blocks gets a slot; the page count follows.
AllocationResult AllocatePages(PageStore& store, XmsDriver& xms, CanvasGeometry geometry, bool pagesInXms,
                               uint64_t startMemory, uint16_t& maxPages);
void ReleasePages(PageStore& store, XmsDriver& xms);
// Copy the working page into page `page`'s slot, or the slot into the working page.
void SavePageToXms(PageStore& store, XmsDriver& xms, int page);
void LoadPageFromXms(PageStore& store, XmsDriver& xms, int page);

// The memory both line tables need: 320,000 bytes for either canvas width.
inline uint64_t PageMemoryNeed(CanvasGeometry geometry) {
  return static_cast<uint64_t>(geometry.Lines()) * geometry.LineBytes() * 2;
}

}  // namespace vx
