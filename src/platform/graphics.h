#pragma once

#include <span>
#include <string_view>

#include "platform/cell.h"

#include "platform/video_adapter.h"

namespace vx {

// The display while the adapter is in a graphics mode: it shows the adapter's
// frame in place of the text screen. Like the text screen, the frame is shown
// when the program waits for a key; a program that draws calls Show before it
// waits.
class GraphicsPort {
 public:
  virtual ~GraphicsPort() = default;
  // Shows `frame` (each pixel through its palette) instead of the text screen,
  // with `caption` on a line of its own below it where there is room, until the
  // next Show or Close. The frame is copied: the caller may go on drawing.
  virtual void Show(const GraphicsFrame& frame, std::string_view caption) = 0;
  // Takes the frame (or the cells) off the display: the text screen is shown
  // whole again.
  virtual void Close() = 0;

  // The display's size in cells: the whole terminal, however many columns
  // the text screen takes of it.
  struct Size {
    int columns = 80;
    int rows = 25;
  };
  virtual Size DisplaySize() = 0;
  // Shows rows of `columns` cells (code page 437 characters in VGA
  // attributes, blinking as the text screen's do) from the display's top left
  // instead of the text screen, as many rows as fit above `caption`, which is
  // on the last row, until Close.
  virtual void ShowCells(std::span<const Cell> cells, int columns, std::string_view caption) = 0;
};

}  // namespace vx
