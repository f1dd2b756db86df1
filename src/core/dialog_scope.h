#pragma once

#include <cstdint>

#include "core/editor.h"

namespace vx {

// What the frame of a modal dialog does around it.
struct DialogFrame {
  // A dialog that acts only in Normal mode does nothing in a block mode.
  bool normalModeOnly = true;
  enum class Lines : uint8_t {
    Kept,        // the dialog draws within the rows the editor shows
    TwentyFive,  // its screen is drawn for 25 lines: the 50-line choice waits
    SetAgain,    // it leaves the text mode (the viewer, the setup screen): set it again
  };
  Lines lines = Lines::Kept;
  enum class Redraw : uint8_t {
    Picture,  // the picture and the status line
    TopRow,   // only the top row the dialog asked its question on
    Nothing,  // the caller redraws, as the dialog's outcome decides
  };
  Redraw redraw = Redraw::Picture;
};

// The frame of a modal dialog, held while it runs: it refuses in a block mode
// when the dialog acts only in Normal mode, switches to 25 lines where the
// dialog needs them, and when it ends puts back the text mode and the cursor
// (shape and position) and redraws what the frame says.
class DialogScope {
 public:
  DialogScope(Editor& editor, DialogFrame frame);
  ~DialogScope();
  DialogScope(const DialogScope&) = delete;
  DialogScope& operator=(const DialogScope&) = delete;

  // False when the dialog must not run: its caller returns at once, and the
  // scope puts nothing back.
  bool Open() const { return open_; }
  // What the end redraws, when the dialog's outcome decides it.
  void SetRedraw(DialogFrame::Redraw redraw) { frame_.redraw = redraw; }
  // The editor was set up afresh meanwhile (new settings): its text mode, cursor
  // and screen are new, and the scope puts nothing back.
  void PutNothingBack() { putBack_ = false; }

 private:
  Editor& editor_;
  DialogFrame frame_;
  bool open_;
  bool putBack_ = true;
  uint16_t cursorShape_;
  int cursorColumn_;
  int cursorRow_;
};

}  // namespace vx
