#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/page_memory.h"
#include "platform/video_adapter.h"
#include "viewer/svga.h"
#include "viewer/view_palette.h"

namespace vx {

enum class ViewMode : uint8_t { None, View320, View640, View1024 };

struct ViewModeInfo {
  ViewMode mode;
  int width;          // pixels drawn
  int height;
  int bytesPerRow;
  int linesShown;     // R + 1 canvas lines, two pixel rows each
  int centre;         // the picture's left edge is centre - W/2
  int linesPerStep;   // k: canvas lines one scroll step moves
};

// The row of `mode` in the table of views; nullptr for None.
const ViewModeInfo* InfoOf(ViewMode mode);
// The view the `vgaResolution` setting starts with: 0 320 x 200, 1 640 x 400,
// 2 1024 x 768; None for any other value.
ViewMode ViewModeFromSetting(uint8_t vgaResolution);

// The page a view shows: lines 0..lastLine of `width` cells, in `colours`
// (the text colours, or the picture's own).
struct ViewedPage {
  const LineTable& lines;
  int width;
  int lastLine;
  std::array<DacColour, 16> colours = kBasePalette;
};

// Draws a page into the adapter's video memory as a picture of one pixel per
// cell across and two down, and scrolls it. Everything it draws goes through
// the 64 KB window, bank by bank; it never looks at the display otherwise.
class VgaRenderer {
 public:
  enum class ModeChange { Unchanged, Changed, Failed };
  static constexpr int kMaxPixelRows = 768;
  static constexpr int kMaxWidth = 160;

  VgaRenderer(VideoAdapter& adapter, ViewedPage page);

  // Finds the SVGA chipset again; the view is none afterwards.
  void Start();
  // Sets a view: nothing when it is active already. On success the view starts
  // at the top with no blend colours defined, and all of it is drawn. On
  // failure the view stays as it was.
  ModeChange SetViewMode(ViewMode mode);
  // One scroll step of k canvas lines; false when the view is at that end.
  bool ScrollDown();
  bool ScrollUp();

  ViewMode Mode() const { return mode_; }
  // T: the canvas line in pixel rows 0 and 1.
  int TopLine() const { return top_; }
  int FillCount() const { return palette_.FillCount(); }
  const ViewPalette& Palette() const { return palette_; }
  const Svga& SvgaServices() const { return svga_; }
  // The x of the picture's first column in the current view.
  int LeftEdge() const;
  const ViewedPage& Page() const { return page_; }

  // The steps of a view, open for tests and benchmarks.
  void DrawWholeView();
  // Canvas line `line` into the two row buffers (black beyond the last line).
  void RenderLine(int line);
  std::span<const uint8_t> UpperRow() const { return {upper_.data(), static_cast<size_t>(page_.width)}; }
  std::span<const uint8_t> LowerRow() const { return {lower_.data(), static_cast<size_t>(page_.width)}; }
  // One busy sprite step at `counter` (0 clears it).
  void BusyStep(int counter);

 private:
  struct RowAddress {
    uint8_t bank;
    uint16_t offset;
  };

  bool SetAdapterMode(ViewMode mode);
  void BuildRowTable();
  void SelectBank(int bank);
  void WritePixelRow(int row, int x, std::span<const uint8_t> pixels);
  void ReadPixelRow(int row, int x, std::span<uint8_t> pixels);
  // The row buffers into the pixel rows of screen line `pair`.
  void WriteRowPair(int pair);
  void MoveRows(int from, int to);
  uint8_t BlendPixel(int foreground, int background, Shade shade);
  // The pixel rows the view shows: two for each of its canvas lines.
  int PixelRows() const;

  VideoAdapter& adapter_;
  Svga svga_;
  ViewedPage page_;
  ViewMode mode_ = ViewMode::None;
  const ViewModeInfo* info_ = nullptr;
  int top_ = 0;
  ViewPalette palette_;
  int bank_ = 0;
  std::array<RowAddress, kMaxPixelRows> rows_{};
  std::array<uint8_t, kMaxWidth> upper_{};
  std::array<uint8_t, kMaxWidth> lower_{};
  std::array<uint8_t, kMaxWidth> moved_{};
  // The entry each blend (shade, foreground, background) got last; still its
  // own while that entry holds its colour (the palette never holds a colour
  // twice), which spares the search of the palette for every shade cell.
  std::array<uint8_t, 3 * 16 * 16> blendEntries_{};
};

}  // namespace vx
