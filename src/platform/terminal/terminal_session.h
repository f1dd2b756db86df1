#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services.h"
#include "platform/terminal/graphics_presenter.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/presenter.h"

namespace vx {

// The terminal shared by all the services: output (presenting the screen,
// console text), input (decoded keys waiting, the mouse, Scroll Lock) and the
// editor-screen modes. Everything runs on the program's one thread; the only
// other party is the signal handlers, reached through terminal_signals.
class TerminalSession {
 public:
  // `saved` is the terminal's state at start, given back on leaving.
  TerminalSession(int inputFd, int outputFd, const termios& saved, ColourMode mode,
                  std::unique_ptr<KeyDecoder> decoder, TextScreen& screen);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // --- output
  void EnterEditorScreen();
  void LeaveEditorScreen();
  // Brings the terminal up to the screen (only while in the editor screen).
  void Present();
  // Presents unless the last present is less than ~15 ms old: for polling loops.
  void PresentThrottled();
  void ConsoleWrite(std::string_view text);
  // Takes one key with the terminal in raw mode for the wait (no echo, no line
  // to finish), then gives the terminal back as it was.
  void ConsoleWaitForKey();
  void ConsoleWriteScreen(const TextScreen& screen, int rows);
  void Bell();

  // --- graphics
  // Shows `frame` and its caption in place of the text screen from now on
  // (every present brings the terminal up to it), and presents.
  void ShowGraphics(const GraphicsFrame& frame, std::string_view caption);
  // Takes the frame off the terminal and presents the whole text screen again.
  void CloseGraphics();

  // --- input: keys and mouse changes in the order they came
  bool HasInput() const { return !input_.empty(); }
  InputEvent TakeInput();
  // For the readers of keys only: passes over the mouse changes ahead of the
  // first key, then tells whether a key waits; TakeKey takes it.
  bool HasKey();
  uint16_t TakeKey();
  // Reads and decodes what the terminal sends, waiting at most `milliseconds`
  // (0: only what is there, negative: without limit). Returns once something was
  // decoded (a key, a mouse report, a Scroll Lock toggle), the window was
  // resized, or the time is up; true in the first case.
  bool PumpInput(int milliseconds);
  // `milliseconds` (negative: without limit) cut short to the next change of
  // the blink phase while the screen shows blinking cells: waiting callers
  // present after each such wait so that the cells blink.
  int BlinkBoundedWait(int milliseconds) const;
  // Drops every key and mouse change read so far and what the terminal has ready.
  void FlushKeys();
  bool ScrollLock() const { return scrollLock_; }

  // --- mouse, in logical screen cells
  MouseReading MouseState() const;
  void SetVirtualPointer(int column, int row);
  void SetMouseRows(int firstRow, int lastRow);

  // --- clock
  uint64_t Milliseconds() const;

  // Runs the shell with the terminal given back, then takes the terminal again
  // and redraws; empty or a one-line reason why the shell could not start.
  std::string RunShell(const std::string& shell);

 private:
  void ApplyEditorModes();
  // No echo until the editor screen takes the terminal (see QuietMode), and
  // the saved settings back at the end when it never did.
  void TakeQuietMode();
  void GiveQuietModeBack();
  bool HandleSignals();
  // Whether the terminal has sent bytes not read yet.
  bool InputReady() const;
  void Decode(bool force, bool& decodedSomething);
  void Take(const TerminalEvent& event);
  void TakeMouse(const MouseReport& report);
  // The terminal's answer about pixel mouse reports: they are used when a
  // cell's size in pixels is known, else switched off again.
  void TakePixelMouseAnswer(int answer);
  // Both buttons up, queued as a mouse change when one was down.
  void ReleaseButtons();
  void QueueMouseChange(const MouseReading& before, const MouseReading& after);
  void WriteOutput(std::string_view bytes);
  BlinkPhase CurrentBlinkPhase() const;
  // The terminal's size, with a cell's size in pixels where it tells it.
  TerminalGeometry CurrentGeometry() const;
  // How frames are sent: $VELLUMAX_GRAPHICS, or what the terminal answers to
  // the graphics queries (asked once, each with a short time limit).
  GraphicsOutput ChooseGraphicsOutput();
  // Sends the graphics queries and takes the answers out of the input; other
  // input that comes meanwhile goes to the key decoder as it came.
  GraphicsReplies AskGraphicsQueries();
  // Sends `queries` (ending with DA1) and reads until DA1 is answered, for a
  // short time at most.
  GraphicsReplies AskTerminal(std::string_view queries);

  int inputFd_;
  int outputFd_;
  termios saved_;
  ColourMode colourMode_;
  std::unique_ptr<KeyDecoder> decoder_;
  TextScreen& screen_;
  Presenter presenter_;
  std::unique_ptr<GraphicsPresenter> graphics_;
  bool graphicsShown_ = false;
  GraphicsReplies graphicsReplies_;
  std::string output_;
  bool inEditorScreen_ = false;
  bool quiet_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  uint64_t lastPresent_ = 0;

  std::deque<InputEvent> input_;
  // Whether the last mouse change queued was motion alone (no button changed).
  bool queuedMotion_ = false;
  bool incomplete_ = false;
  uint64_t incompleteSince_ = 0;
  bool scrollLock_ = false;

  // The pointer as the terminal last reported it, in terminal cells, and the
  // position SetVirtualPointer put it at until the real one moves.
  int pointerColumn_ = 1;
  int pointerRow_ = 1;
  // The half of its cell the pointer is on (0 upper), from pixel reports.
  int pointerHalf_ = 0;
  // Whether mouse reports come in pixels (the terminal said so), and the
  // cell's size in pixels they are divided by.
  bool pixelReports_ = false;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  bool left_ = false;
  bool right_ = false;
  bool virtualPointer_ = false;
  int virtualColumn_ = 1;
  int virtualRow_ = 1;
  int firstMouseRow_ = 1;
  int lastMouseRow_ = 25;
};

}  // namespace vx
