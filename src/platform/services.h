#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "platform/text_screen.h"
#include "platform/video_adapter.h"

namespace vx {

class RecoveryPlan;
class XmsDriver;

struct MouseReading {
  int column = 1;  // 1-80
  int row = 1;     // 1 to the rows the vertical range allows
  bool left = false;
  bool right = false;
  // The half of the cell the pointer is on (0 upper, 1 lower): known only from
  // a terminal that reports pixels, else always the upper half.
  int half = 0;
  friend bool operator==(const MouseReading&, const MouseReading&) = default;
};

// What one wait for input brought: a key (its BIOS code), a change of the
// mouse (where it is and which buttons are down after the change), or the end
// of the time allowed.
struct InputEvent {
  enum class Kind { Key, Mouse, Timeout };
  Kind kind = Kind::Timeout;
  uint16_t key = 0;
  MouseReading mouse;

  static InputEvent KeyPress(uint16_t code) { return {Kind::Key, code, {}}; }
  static InputEvent MouseChange(const MouseReading& reading) { return {Kind::Mouse, 0, reading}; }
  bool IsKey() const { return kind == Kind::Key; }
  bool IsMouse() const { return kind == Kind::Mouse; }
};

// The BIOS keyboard, 16-bit codes (scan code x 256 + character code), and the
// one queue of input the keys and the mouse changes share in the order they came.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Presents the screen and takes the next input, waiting at most
  // `milliseconds` (kWaitWithoutLimit: until input comes). A mouse change also
  // updates what Mouse::State reports.
  static constexpr int kWaitWithoutLimit = -1;
  virtual InputEvent WaitForInput(int milliseconds) = 0;
  // For the places that read keys only: the mouse changes ahead of the key are
  // passed over. Waits for a key and returns its code; the screen is presented first.
  virtual uint16_t ReadKey() = 0;
  virtual uint16_t ReadKeyEnhanced() { return ReadKey(); }
  // Gives the system its idle call, then tells whether a key waits; never blocks
  // for long.
  virtual bool KeyPressed() = 0;
  // Drops every input waiting.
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
  // Waits for a key while the console shows text (before the editor screen):
  // the key is not echoed, and the terminal is as it was afterwards.
  virtual void ConsoleWaitForKey() = 0;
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
  // What is written of the pages when the program is killed or crashes.
  RecoveryPlan& recovery;
};

}  // namespace vx
