#pragma once

#include <vterm.h>

#include <string>
#include <string_view>

#include "platform/terminal/vga_colours.h"

namespace vx::testing {

// A terminal emulator in memory (libvterm) that the presenter's bytes are fed
// into, so that tests check what a terminal would show rather than the bytes.
class VtermScreen {
 public:
  VtermScreen(int columns, int rows);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void Feed(std::string_view bytes);

  // Cells counted from 0. A cell never written reads as a space.
  char32_t Character(int column, int row) const;
  VTermColor Foreground(int column, int row) const;
  VTermColor Background(int column, int row) const;
  bool Blinks(int column, int row) const;
  // A cell colour as the emulator's RGB (indexed colours through its palette).
  Rgb ToRgb(VTermColor colour) const;
  // The characters of one row as UTF-8, trailing spaces removed.
  std::string RowText(int row) const;

  int CursorColumn() const;  // 0-based
  int CursorRow() const;
  bool CursorVisible() const { return cursorVisible_; }
  int CursorShape() const { return cursorShape_; }  // VTERM_PROP_CURSORSHAPE_*
  bool CursorBlinks() const { return cursorBlink_; }

 private:
  static int SetTermProp(VTermProp property, VTermValue* value, void* user);
  VTermScreenCell CellAt(int column, int row) const;

  VTerm* vterm_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursorVisible_ = true;
  int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool cursorBlink_ = false;
};

}  // namespace vx::testing
