// Flood fill over the working page: a scan with a work list, so that the
// largest region (a whole 160 x 1,000 page, or its 320,000 pixels) needs no
// recursion and memory in proportion to the canvas at most.
#include "tools/flood_fill.h"

#include <optional>

#include "blocks/blocks.h"
#include "core/bars.h"
#include "core/refresh.h"
#include "tools/half_blocks.h"
#include "tools/mirror.h"
#include "tools/pixels.h"

namespace vx {

namespace {

// The region of points 4-connected to `start` on a width x height grid for
// which `inside` holds. Each point is marked when it is queued, so the list
// holds every point once at most.
template <typename Inside>
std::vector<CanvasPoint> Region4(int width, int height, CanvasPoint start, Inside inside) {
  std::vector<CanvasPoint> region;
  std::vector<bool> seen(static_cast<size_t>(width) * height, false);
  std::vector<CanvasPoint> work;
  auto visit = [&](int column, int row) {
    if (column < 0 || column >= width || row < 0 || row >= height) return;
    const size_t index = static_cast<size_t>(row) * width + column;
    if (seen[index] || !inside(column, row)) return;
    seen[index] = true;
    work.push_back({static_cast<uint16_t>(column), static_cast<uint16_t>(row)});
  };
  visit(start.column, start.line);
  while (!work.empty()) {
    const CanvasPoint point = work.back();
    work.pop_back();
    region.push_back(point);
    visit(point.column - 1, point.line);
    visit(point.column + 1, point.line);
    visit(point.column, point.line - 1);
    visit(point.column, point.line + 1);
  }
  return region;
}

void FillPixels(Editor& editor) {
  const EditorState& state = editor.state;
  const auto colour = static_cast<uint8_t>(state.foreground & 0x0F);
  // A region already of the colour stays as it is, characters and all.
  if (PixelAt(editor, state.cursorColumn, CursorPixelRow(state)) == colour) return;
  const std::vector<CanvasPoint> region = PixelRegion(editor, state.cursorColumn, CursorPixelRow(state));
  TakeSnapshot(editor);
  for (const CanvasPoint& pixel : region) PaintPixel(editor, pixel.column, pixel.line, colour);
  MarkModified(editor);
}

void FillCells(Editor& editor) {
  const EditorState& state = editor.state;
  // The region is the page's before anything is filled: the mirror's writes
  // must not join it or break it.
  const std::vector<CanvasPoint> region = CellRegion(editor, state.cursorColumn, state.cursorLine);
  TakeSnapshot(editor);
  PaintBar(editor, BarId::FillBar, state.screenRows);
  const std::optional<FillChoice> choice = AskFill(editor);
  if (!choice) return;
  std::vector<Cell> filled;
  filled.reserve(region.size());
  for (const CanvasPoint& cell : region) filled.push_back(ApplyFill(*choice, CellAt(editor, cell.column, cell.line)));
  for (size_t k = 0; k < region.size(); ++k) PutCell(editor, region[k].column, region[k].line, filled[k]);
  MarkModified(editor);
}

}  // namespace

std::vector<CanvasPoint> CellRegion(Editor& editor, int column, int line) {
  const EditorState& state = editor.state;
  const Cell wanted = CellAt(editor, column, line);
  return Region4(state.canvasWidth, state.lastLine + 1,
                 {static_cast<uint16_t>(column), static_cast<uint16_t>(line)},
                 [&](int x, int y) { return CellAt(editor, x, y) == wanted; });
}

std::vector<CanvasPoint> PixelRegion(Editor& editor, int column, int pixelRow) {
  const EditorState& state = editor.state;
  const uint8_t wanted = PixelAt(editor, column, pixelRow);
  return Region4(state.canvasWidth, (state.lastLine + 1) * 2,
                 {static_cast<uint16_t>(column), static_cast<uint16_t>(pixelRow)},
                 [&](int x, int y) { return PixelAt(editor, x, y) == wanted; });
}

void FloodFill(Editor& editor) {
  if (editor.state.pixelMode) {
    FillPixels(editor);
  } else {
    FillCells(editor);
  }
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

}  // namespace vx
