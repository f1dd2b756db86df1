// Lines, rectangles, boxes and ellipses from an anchor to the cursor: the shape
// mode, its preview on the picture, the drawing, and the mouse's drags.
#include "tools/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <vector>

#include "blocks/blocks.h"
#include "core/bars.h"
#include "core/character_sets.h"
#include "core/refresh.h"
#include "core/view.h"
#include "platform/key_codes.h"
#include "tools/half_blocks.h"
#include "tools/mirror.h"

namespace vx {

namespace {

// A point of the canvas: a cell (row a line) or a pixel (row a pixel row).
struct Point {
  int column = 0;
  int row = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// The anchor and the cursor: as pixels in pixel mode, else as cells.
Point Anchor(const EditorState& state) {
  if (state.pixelMode) return {state.shapeColumn, state.shapeLine * 2 + state.shapeHalf};
  return {state.shapeColumn, state.shapeLine};
}
Point Cursor(const EditorState& state) {
  if (state.pixelMode) return {state.cursorColumn, state.cursorLine * 2 + state.pixelHalf};
  return {state.cursorColumn, state.cursorLine};
}

// The canvas lines a shape between the anchor and the cursor can touch.
struct LineSpan {
  int first = 0;
  int last = 0;
  int Count() const { return last - first + 1; }
};
LineSpan ShapeLines(const EditorState& state) {
  return {std::min<int>(state.shapeLine, state.cursorLine), std::max<int>(state.shapeLine, state.cursorLine)};
}

uint8_t PixelColour(const EditorState& state) { return static_cast<uint8_t>(state.foreground & 0x0F); }

// The pixels of a straight line, by Bresenham's stepping. The ends are put in
// one order first, so that a line drawn either way round is the same line.
void PixelLine(Editor& editor, Point from, Point to, uint8_t colour) {
  if (std::tie(to.column, to.row) < std::tie(from.column, from.row)) std::swap(from, to);
  const int dx = std::abs(to.column - from.column), dy = -std::abs(to.row - from.row);
  const int stepX = from.column < to.column ? 1 : -1, stepY = from.row < to.row ? 1 : -1;
  int error = dx + dy;
  for (Point at = from;;) {
    PaintPixel(editor, at.column, at.row, colour);
    if (at == to) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      at.column += stepX;
    }
    if (twice <= dx) {
      error += dx;
      at.row += stepY;
    }
  }
}

// A rectangle of pixels, corners in any order: its outline, or all of it.
void PixelRectangle(Editor& editor, Point a, Point b, uint8_t colour, bool filled) {
  const int left = std::min(a.column, b.column), right = std::max(a.column, b.column);
  const int top = std::min(a.row, b.row), bottom = std::max(a.row, b.row);
  for (int row = top; row <= bottom; ++row) {
    const bool edge = filled || row == top || row == bottom;
    for (int column = left; column <= right; ++column) {
      if (edge || column == left || column == right) PaintPixel(editor, column, row, colour);
    }
  }
}

// The outline of the ellipse inscribed in a rectangle of pixels. Positions are
// counted in half pixels from the rectangle's centre, so that the centre of
// every pixel is a whole number: X = 2 * column - (left + right), and a pixel
// is inside when X² H² + Y² W² <= W² H² (W and H the rectangle's width and
// height in pixels). Each column keeps its outermost pixel inside (the one
// nearest the middle row when none is), the middle column the top row, and
// each column's run reaches down to beside the next column's outward, so the
// outline has no gaps and touches the four sides.
void PixelEllipse(Editor& editor, Point a, Point b, uint8_t colour) {
  const int left = std::min(a.column, b.column), right = std::max(a.column, b.column);
  const int top = std::min(a.row, b.row), bottom = std::max(a.row, b.row);
  const int64_t width = right - left + 1, height = bottom - top + 1;
  const int lastX = right - left, lastY = bottom - top;  // the outermost pixels' X and Y
  const int firstX = lastX & 1, firstY = lastY & 1;       // the innermost ones'
  const auto inside = [&](int64_t x, int64_t y) {
    return x * x * height * height + y * y * width * width <= width * width * height * height;
  };
  // The outermost Y inside at each X of the right half, walking outwards.
  std::vector<int> outer;
  int y = lastY;
  for (int x = firstX; x <= lastX; x += 2) {
    while (y > firstY && !inside(x, y)) y -= 2;
    outer.push_back(y);
  }
  // A tall ellipse of an even width has no middle column: the two nearest it
  // reach the top and bottom rows all the same.
  outer.front() = lastY;
  // The pixel at (x, atY) and its mirror images across the middle column and row.
  const auto paint = [&](int x, int atY) {
    for (int sign : {-1, 1}) {
      PaintPixel(editor, (sign * x + left + right) / 2, (atY + top + bottom) / 2, colour);
      PaintPixel(editor, (sign * x + left + right) / 2, (-atY + top + bottom) / 2, colour);
    }
  };
  for (size_t index = 0; index < outer.size(); ++index) {
    const int x = firstX + 2 * static_cast<int>(index);
    const int lowest = index + 1 < outer.size() ? std::min(outer[index], outer[index + 1] + 2) : firstY;
    for (int at = outer[index]; at >= lowest; at -= 2) paint(x, at);
  }
}

// A run of frame characters along a line or down a column, ends included.
void FrameRun(Editor& editor, Point from, Point to, uint8_t character) {
  const auto attribute = static_cast<uint8_t>(editor.state.attribute);
  for (int line = std::min(from.row, to.row); line <= std::max(from.row, to.row); ++line) {
    for (int column = std::min(from.column, to.column); column <= std::max(from.column, to.column); ++column) {
      PutCell(editor, column, line, Cell{character, attribute});
    }
  }
}

// A line of cells: along a line or down a column in the frame's characters,
// slanted in pixels from the top of the higher end's cell to the bottom of the
// lower end's.
void CellLine(Editor& editor, Point from, Point to) {
  const FrameCharacters& frame = FrameOfSet(editor.state.currentSet);
  if (from.row == to.row) return FrameRun(editor, from, to, frame.horizontal);
  if (from.column == to.column) return FrameRun(editor, from, to, frame.vertical);
  if (to.row < from.row) std::swap(from, to);
  PixelLine(editor, {from.column, from.row * 2}, {to.column, to.row * 2 + 1}, PixelColour(editor.state));
}

// The rectangle's frame, as the block outline draws it. A rectangle one cell
// tall or wide has no room for corners: it is drawn as the line it is.
void CellRectangle(Editor& editor, Point a, Point b) {
  const int left = std::min(a.column, b.column), right = std::max(a.column, b.column);
  const int top = std::min(a.row, b.row), bottom = std::max(a.row, b.row);
  const FrameCharacters& frame = FrameOfSet(editor.state.currentSet);
  if (top == bottom || left == right) return FrameRun(editor, a, b, top == bottom ? frame.horizontal : frame.vertical);
  FrameRun(editor, {left + 1, top}, {right - 1, top}, frame.horizontal);
  FrameRun(editor, {left + 1, bottom}, {right - 1, bottom}, frame.horizontal);
  FrameRun(editor, {left, top + 1}, {left, bottom - 1}, frame.vertical);
  FrameRun(editor, {right, top + 1}, {right, bottom - 1}, frame.vertical);
  FrameRun(editor, {left, top}, {left, top}, frame.topLeft);
  FrameRun(editor, {right, top}, {right, top}, frame.topRight);
  FrameRun(editor, {left, bottom}, {left, bottom}, frame.bottomLeft);
  FrameRun(editor, {right, bottom}, {right, bottom}, frame.bottomRight);
}

// The box of cells: the fill bar asks what to fill with, and each cell of the
// rectangle gets it as the block fill gives it. False when the question was
// given up.
bool CellBox(Editor& editor, Point a, Point b) {
  PaintBar(editor, BarId::FillBar, editor.state.screenRows);
  const std::optional<FillChoice> choice = AskFill(editor);
  if (!choice || choice->kind == FillKind::Cancelled) return false;
  for (int line = std::min(a.row, b.row); line <= std::max(a.row, b.row); ++line) {
    for (int column = std::min(a.column, b.column); column <= std::max(a.column, b.column); ++column) {
      PutCell(editor, column, line, ApplyFill(*choice, CellAt(editor, column, line)));
    }
  }
  return true;
}

// Draws every shape but the box of cells, which asks first. False for that one.
bool PlotShape(Editor& editor, ShapeKind kind) {
  const EditorState& state = editor.state;
  const Point anchor = Anchor(state), cursor = Cursor(state);
  if (state.pixelMode) {
    const uint8_t colour = PixelColour(state);
    switch (kind) {
      case ShapeKind::Line: PixelLine(editor, anchor, cursor, colour); break;
      case ShapeKind::Rectangle: PixelRectangle(editor, anchor, cursor, colour, false); break;
      case ShapeKind::Box: PixelRectangle(editor, anchor, cursor, colour, true); break;
      case ShapeKind::Ellipse: PixelEllipse(editor, anchor, cursor, colour); break;
    }
    return true;
  }
  switch (kind) {
    case ShapeKind::Line: CellLine(editor, anchor, cursor); return true;
    case ShapeKind::Rectangle: CellRectangle(editor, anchor, cursor); return true;
    case ShapeKind::Box: return false;
    case ShapeKind::Ellipse: {
      const int top = std::min(anchor.row, cursor.row), bottom = std::max(anchor.row, cursor.row);
      PixelEllipse(editor, {anchor.column, top * 2}, {cursor.column, bottom * 2 + 1}, PixelColour(state));
      return true;
    }
  }
  return false;
}

// The full lines of the working page in `lines`, one after another.
std::vector<Cell> CopyLines(Editor& editor, LineSpan lines) {
  const int width = editor.state.canvasWidth;
  std::vector<Cell> cells(static_cast<size_t>(lines.Count()) * width);
  for (int line = lines.first; line <= lines.last; ++line) {
    std::copy_n(LineAt(editor, line), width, cells.begin() + static_cast<ptrdiff_t>(line - lines.first) * width);
  }
  return cells;
}

void PasteLines(Editor& editor, int firstLine, const std::vector<Cell>& cells) {
  const int width = editor.state.canvasWidth;
  const int count = static_cast<int>(cells.size()) / width;
  for (int row = 0; row < count; ++row) {
    std::copy_n(cells.begin() + static_cast<ptrdiff_t>(row) * width, width, LineAt(editor, firstLine + row));
  }
}

bool SameLines(Editor& editor, int firstLine, const std::vector<Cell>& cells) {
  const int width = editor.state.canvasWidth;
  const int count = static_cast<int>(cells.size()) / width;
  if (firstLine + count - 1 > editor.state.lastLine) return false;
  for (int row = 0; row < count; ++row) {
    if (!std::equal(cells.begin() + static_cast<ptrdiff_t>(row) * width,
                    cells.begin() + static_cast<ptrdiff_t>(row + 1) * width, LineAt(editor, firstLine + row))) {
      return false;
    }
  }
  return true;
}

// Whether the shape a drag drew is still on the page as it drew it, with the
// anchor and cursor it was drawn between.
bool DragShapeStands(Editor& editor) {
  const EditorState& state = editor.state;
  const ShapeDrawn& drawn = state.shapeDrawn;
  return drawn.valid && drawn.page == editor.pages.currentPage && drawn.fromColumn == state.shapeColumn &&
         drawn.fromLine == state.shapeLine && drawn.fromHalf == state.shapeHalf &&
         drawn.toColumn == state.cursorColumn && drawn.toLine == state.cursorLine &&
         drawn.toHalf == (state.pixelMode ? state.pixelHalf : 0) && SameLines(editor, drawn.firstLine, drawn.after);
}

void Forget(ShapeDrawn& drawn) { drawn = ShapeDrawn{}; }

// Swaps foreground and background of the composed cells of the rectangle from
// the anchor to the cursor, cut at the picture's edges: the box's preview.
void HighlightBox(const Editor& editor, CompositionBuffer& buffer) {
  const EditorState& state = editor.state;
  const int firstLine = std::max<int>(std::min(state.shapeLine, state.cursorLine), state.topLine);
  const int lastLine = std::min<int>(std::max(state.shapeLine, state.cursorLine), state.topLine + state.pictureRows - 1);
  const int firstColumn = std::max<int>(std::min(state.shapeColumn, state.cursorColumn), state.leftColumn);
  const int lastColumn =
      std::min<int>(std::max(state.shapeColumn, state.cursorColumn), state.leftColumn + TextScreen::kColumns - 1);
  for (int line = firstLine; line <= lastLine; ++line) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      Cell& cell = buffer[(line - state.topLine) * TextScreen::kColumns + column - state.leftColumn];
      cell.attribute = HighlightAttribute(cell.attribute);
    }
  }
}

void EndShapeMode(Editor& editor) {
  EditorState& state = editor.state;
  state.editMode = EditMode::Normal;
  state.shapeDragging = false;
  Forget(state.shapeDrawn);
  state.statusRows = state.fullScreen ? 0 : 1;
  // A picture grown by the status row's line could show a line past the end
  // of the canvas: the view moves back by it.
  FitViewToPicture(editor);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

void SetAnchorAtCursor(EditorState& state) {
  state.shapeColumn = state.cursorColumn;
  state.shapeLine = state.cursorLine;
  state.shapeHalf = state.pixelMode ? state.pixelHalf : 0;
}

}  // namespace

void BeginShape(Editor& editor) {
  EditorState& state = editor.state;
  if (state.editMode != EditMode::Normal) return;
  if (state.statusRows == 0) {
    // The bar takes the top row, as the block's does.
    state.statusRows = 1;
    FitViewToPicture(editor);
  }
  SetAnchorAtCursor(state);
  state.shapeDragging = false;
  Forget(state.shapeDrawn);
  state.editMode = EditMode::Shape;
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

void ShapeKey(Editor& editor, uint8_t character) {
  EditorState& state = editor.state;
  ShapeKind kind;
  switch (LowerCase(character)) {
    case 'l': kind = ShapeKind::Line; break;
    case 'r': kind = ShapeKind::Rectangle; break;
    case 'b': kind = ShapeKind::Box; break;
    case 'e': kind = ShapeKind::Ellipse; break;
    default: return;
  }
  state.shapeKind = kind;
  // Straight after a drag the letter chooses the shape the drag drew; a box
  // whose question is cancelled leaves the drag's shape standing.
  const ShapeDrawn drawn = DragShapeStands(editor) ? state.shapeDrawn : ShapeDrawn{};
  // The snapshot holds the page from before the shape, as for a block
  // command; the drag's shape being replaced took it already.
  if (drawn.valid) {
    PasteLines(editor, drawn.firstLine, drawn.before);
  } else {
    TakeSnapshot(editor);
  }
  if (!DrawShape(editor, kind) && drawn.valid) PasteLines(editor, drawn.firstLine, drawn.after);
  EndShapeMode(editor);
}

void CancelShape(Editor& editor) {
  if (editor.state.editMode != EditMode::Shape) return;
  EndShapeMode(editor);
}

bool DrawShape(Editor& editor, ShapeKind kind) {
  const bool drawn = PlotShape(editor, kind) || CellBox(editor, Anchor(editor.state), Cursor(editor.state));
  if (drawn) MarkModified(editor);
  return drawn;
}

void DecorateShape(Editor& editor, CompositionBuffer& buffer, void* /*context*/) {
  EditorState& state = editor.state;
  if (state.editMode != EditMode::Shape) return;
  if (!state.pixelMode && state.shapeKind == ShapeKind::Box) {
    HighlightBox(editor, buffer);
    return;
  }
  // The shape is drawn into the page, the cells it changed on the picture are
  // taken into the composed rows, and the page gets its lines back.
  const LineSpan lines = ShapeLines(state);
  const std::vector<Cell> saved = CopyLines(editor, lines);
  const uint8_t modified = editor.CurrentPageInfo().modified;
  PlotShape(editor, state.shapeKind);
  const int width = state.canvasWidth;
  const int firstShown = std::max<int>(lines.first, state.topLine);
  const int lastShown = std::min<int>(lines.last, state.topLine + state.pictureRows - 1);
  for (int line = firstShown; line <= lastShown; ++line) {
    const Cell* before = saved.data() + static_cast<ptrdiff_t>(line - lines.first) * width;
    const Cell* now = LineAt(editor, line);
    Cell* out = &buffer[(line - state.topLine) * TextScreen::kColumns];
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      const int at = state.leftColumn + column;
      if (now[at] != before[at]) out[column] = now[at];
    }
  }
  PasteLines(editor, lines.first, saved);
  editor.CurrentPageInfo().modified = modified;
}

AfterPress ShapeButtonHeld(Editor& editor) {
  EditorState& state = editor.state;
  if (state.shapeDragging) return AfterPress::Nothing;
  // The press: the anchor goes under the pointer, where the cursor now is.
  SetAnchorAtCursor(state);
  Forget(state.shapeDrawn);
  state.shapeDragging = true;
  RefreshPicture(editor);
  DrawStatusLine(editor);
  return AfterPress::Nothing;
}

void FinishShapeDrag(Editor& editor, const InputEvent& event) {
  EditorState& state = editor.state;
  if (state.editMode != EditMode::Shape || !state.shapeDragging || state.leftButton) return;
  state.shapeDragging = false;
  if (event.IsKey() && event.key == keys::kEscape) return;
  if (Anchor(state) == Cursor(state)) return;  // a click: the anchor only
  const LineSpan lines = ShapeLines(state);
  ShapeDrawn drawn;
  drawn.page = static_cast<uint16_t>(editor.pages.currentPage);
  drawn.firstLine = static_cast<uint16_t>(lines.first);
  drawn.fromColumn = state.shapeColumn;
  drawn.fromLine = state.shapeLine;
  drawn.fromHalf = state.shapeHalf;
  drawn.toColumn = state.cursorColumn;
  drawn.toLine = state.cursorLine;
  drawn.toHalf = state.pixelMode ? state.pixelHalf : 0;
  drawn.before = CopyLines(editor, lines);
  TakeSnapshot(editor);
  DrawShape(editor, state.shapeKind);
  drawn.after = CopyLines(editor, lines);
  drawn.valid = true;
  state.shapeDrawn = std::move(drawn);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

}  // namespace vx
