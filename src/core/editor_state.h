#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cell.h"

namespace vx {

enum class EditMode : uint8_t {
  Normal = 0,     // drawing; all commands available
  BlockMark = 1,  // the block's opposite corner follows the cursor
  BlockCopy = 2,  // a copy of the marked block floats at the cursor
  BlockMove = 3,  // the marked block, lifted out, floats at the cursor
  BlockLoad = 5,  // a block loaded from a file floats at the cursor
  Shape = 6,      // a line or shape is drawn from an anchor to the cursor
};

// Every edit mode, for tables that must have a row for each.
inline constexpr EditMode kEditModes[] = {EditMode::Normal, EditMode::BlockMark, EditMode::BlockCopy,
                                          EditMode::BlockMove, EditMode::BlockLoad, EditMode::Shape};

// The block modes: marking a block, and a copied, moved or loaded block
// floating at the cursor. A tool with a mode of its own is none of them.
constexpr bool IsBlockMode(EditMode mode) {
  switch (mode) {
    case EditMode::BlockMark:
    case EditMode::BlockCopy:
    case EditMode::BlockMove:
    case EditMode::BlockLoad: return true;
    case EditMode::Normal:
    case EditMode::Shape: return false;
  }
  return false;
}

// The modes whose bar holds the status line and whose marks on the picture
// follow the cursor: the block modes and the shapes.
constexpr bool HasModeBar(EditMode mode) { return IsBlockMode(mode) || mode == EditMode::Shape; }

// The shapes drawn from an anchor to the cursor.
enum class ShapeKind : uint8_t { Line, Rectangle, Box, Ellipse };

// The flip and under flags of a floating block.
struct BlockFlags {
  bool flippedX = false;
  bool flippedY = false;
  bool mirroredX = false;
  bool mirroredY = false;
  bool under = false;
};

// A shape a mouse drag drew, kept so that the shape key pressed next can
// redraw it as another shape: the full lines it changed, before and after, and
// where it was drawn from and to.
struct ShapeDrawn {
  bool valid = false;
  uint16_t page = 0;
  uint16_t firstLine = 0;
  uint16_t fromColumn = 0, fromLine = 0, toColumn = 0, toLine = 0;
  uint8_t fromHalf = 0, toHalf = 0;
  std::vector<Cell> before;
  std::vector<Cell> after;
};

// The one record of the editor's view, cursor, colours, modes and findings.
struct EditorState {
  // Geometry, fixed at set-up.
  uint16_t canvasWidth = 80;
  uint16_t lastLine = 999;
  uint16_t lineBytes = 160;
  uint16_t screenRows = 25;
  uint16_t screenColumns = 80;
  uint16_t statusRows = 1;  // 1 when the status line holds the top row
  uint16_t pictureRows = 24;
  bool lines50 = false;
  bool fullScreen = false;

  // View.
  uint16_t topLine = 0;
  uint16_t leftColumn = 0;

  // Cursor: canvas position, and screen position counted from 1.
  uint16_t cursorColumn = 0;
  uint16_t cursorLine = 0;
  uint16_t screenColumn = 1;
  uint16_t screenRow = 2;

  // Drawing.
  uint16_t foreground = 7;
  uint16_t background = 0;
  uint16_t blink = 0;
  uint16_t attribute = 7;
  bool blinkMode = true;  // true: bit 7 blinks; false: iCE mode, bright backgrounds
  uint16_t foregroundMask = 0x8F;
  uint16_t backgroundMask = 0x70;
  uint16_t currentSet = 0;  // 0-14
  bool insertMode = false;
  // Mirror drawing: every cell drawn is drawn again at the mirrored column.
  bool mirrorMode = false;
  // Half-block pixels: the cursor stands on half `pixelHalf` (0 upper, 1 lower)
  // of its cell. Pixel mode lies over the edit mode, so that the other tools
  // draw in pixels while it is on.
  bool pixelMode = false;
  uint8_t pixelHalf = 0;
  // A mouse stroke of pixel mode, from the press to the release: the pixel it
  // painted last.
  bool pixelStroke = false;
  uint16_t strokeColumn = 0;
  uint16_t strokePixelRow = 0;

  // Mode.
  EditMode editMode = EditMode::Normal;
  bool undoValid = false;
  bool quitRequested = false;
  uint16_t lastKey = 0;

  bool pagesInXms = false;
  bool vgaPresent = true;
  bool mousePresent = false;
  bool xmsPresent = false;
  // The pointer (text cells counted from 1; 0 before the first reading) and
  // the buttons at the mouse step's last reading.
  uint16_t mouseColumn = 0;
  uint16_t mouseRow = 0;
  bool leftButton = false;
  bool rightButton = false;
  // The pointer is where the user's hand put it, not on the cursor's cell
  // because a key moved the cursor: only then does resting on an edge scroll.
  bool pointerByHand = false;

  uint16_t blankCell = kBlankCell.Word();
  uint16_t cursorShape = 0x0607;
  uint64_t startMemory = 0;  // free memory at start-up, in bytes (more than 32 bits hold today)
  std::string startDirectory;
  std::string programPath;
  std::string currentFileName;

  // The marked block (canvas coordinates), the floating block's size, the view
  // saved when marking began, and the floating block's flags.
  uint16_t blockLeft = 0;
  uint16_t blockTop = 0;
  uint16_t blockRight = 0;
  uint16_t blockBottom = 0;
  uint16_t floatWidth = 0;
  uint16_t floatHeight = 0;
  uint16_t markLeftColumn = 0;
  uint16_t markTopLine = 0;
  BlockFlags blockFlags;
  bool mouseMarked = false;
  // The page a copy or move was lifted from: a move cancelled on another page
  // goes back to it.
  uint16_t blockPage = 1;

  // The shape's anchor (a canvas cell, and the half of it in pixel mode), the
  // shape a mouse drag draws (the last one chosen), and whether the left
  // button is dragging one out.
  uint16_t shapeColumn = 0;
  uint16_t shapeLine = 0;
  uint8_t shapeHalf = 0;
  ShapeKind shapeKind = ShapeKind::Line;
  bool shapeDragging = false;
  ShapeDrawn shapeDrawn;
};

// The attribute the colour fields make: blink counts only in blink mode.
uint8_t ComposeAttribute(const EditorState& state);

// Derives the cursor's screen cell (`screenColumn`, `screenRow`, counted from 1)
// from its canvas position and the view: whatever moves the cursor, the view or
// the status rows calls it once they are set, before anything draws.
inline void UpdateScreenPosition(EditorState& state) {
  state.screenColumn = static_cast<uint16_t>(state.cursorColumn - state.leftColumn + 1);
  state.screenRow = static_cast<uint16_t>(state.cursorLine - state.topLine + state.statusRows + 1);
}

struct SplitForeground {
  uint16_t foreground;
  uint16_t blink;
};
// A stored default foreground 16-31 is colour 0-15 blinking.
SplitForeground SplitDefaultForeground(uint16_t stored);

}  // namespace vx
