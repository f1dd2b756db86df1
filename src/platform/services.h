#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "platform/text_screen.h"
#include "platform/video_adapter.h"

namespace vx {

class XmsDriver;

// The BIOS keyboard: 16-bit codes, scan code x 256 + character code.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for a key and returns its code. The screen is presented first.
  virtual uint16_t ReadKey() = 0;
  virtual uint16_t ReadKeyEnhanced() { return ReadKey(); }
  // Gives the system its idle call, then tells whether a key waits; never blocks
  // for long.
  virtual bool KeyPressed() = 0;
  // Presents the screen and waits at most `milliseconds` (kWaitWithoutLimit:
  // until input comes) for a key; true when one waits. Mouse input ends the
  // wait too, false, so that the caller's mouse step sees it at once. The
  // editor's idle loop sleeps here instead of spinning.
  static constexpr int kWaitWithoutLimit = -1;
  virtual bool WaitForKey(int milliseconds) = 0;
  virtual void FlushKeys() = 0;
  // The Scroll Lock state of the keyboard status flags.
  virtual bool ScrollLock() const = 0;
};

// The PC speaker.
class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Tone(int frequency, int milliseconds) = 0;
};

inline void Beep(Speaker& speaker) { speaker.Tone(500, 100); }
inline void ErrorBeep(Speaker& speaker) { speaker.Tone(100, 200); }

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t Milliseconds() = 0;
  // Waits; the screen is presented first.
  virtual void Wait(int milliseconds) = 0;
};

struct MouseReading {
  int column = 1;  // 1-80
  int row = 1;     // 1 to the rows the vertical range allows
  bool left = false;
  bool right = false;
};

// The mouse driver, in text cells counted from 1 (8 virtual pixels a cell).
class Mouse {
 public:
  virtual ~Mouse() = default;
  virtual bool Reset() = 0;
  virtual MouseReading State() = 0;
  virtual void SetPosition(int column, int row) = 0;
  virtual void SetVerticalRange(int lowPixel, int highPixel) = 0;
  virtual void WaitRelease() = 0;
};

// What DOS gave the program besides the screen: the console before and after the
// editor screen, free memory, the command interpreter.
class Host {
 public:
  virtual ~Host() = default;
  // Ordinary console text (the start-up report, messages after the editor).
  virtual void ConsoleWrite(std::string_view text) = 0;
  // Takes the terminal for the editor screen / gives it back as it was.
  virtual void EnterEditorScreen() = 0;
  virtual void LeaveEditorScreen() = 0;
  // Prints the first `rows` rows of the screen as console text, colours included,
  // so that they stay in the terminal's scrollback (the exit screen).
  virtual void ConsoleWriteScreen(const TextScreen& screen, int rows) = 0;
  // Free "conventional" memory in bytes.
  virtual uint64_t FreeMemory() = 0;
  // Runs the command interpreter in the current directory with the terminal
  // restored around it. Empty on success, else a one-line reason.
  virtual std::string RunShell() = 0;
};

// The services one editor runs on.
struct Platform {
  TextScreen& screen;
  Keyboard& keyboard;
  Speaker& speaker;
  Clock& clock;
  Mouse& mouse;
  Host& host;
  XmsDriver& xms;
  // The display adapter's graphics side (the viewer) and what shows its frame.
  VideoAdapter& video;
  GraphicsPort& graphics;
};

}  // namespace vx
