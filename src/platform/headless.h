#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/recovery_plan.h"
#include "platform/services.h"
#include "platform/xms.h"

namespace vx {

// Thrown when a headless run reads a key that the test never queued: a test
// fails instead of hanging.
class KeysExhausted : public std::runtime_error {
 public:
  KeysExhausted() : std::runtime_error("the program read a key but the test queued none") {}
};

class ScriptedMouse;

// The input queue a test fills: keys and mouse changes, taken in order.
class HeadlessKeyboard final : public Keyboard {
 public:
  // `mouse` is the mouse whose reading a queued mouse change sets when taken.
  explicit HeadlessKeyboard(ScriptedMouse& mouse) : mouse_(mouse) {}
  void Push(uint16_t code) { queue_.push_back(InputEvent::KeyPress(code)); }
  void Push(std::initializer_list<uint16_t> codes) {
    for (uint16_t code : codes) Push(code);
  }
  // Queues a mouse change: the mouse reads `reading` from when it is taken.
  void Push(const MouseReading& reading) { queue_.push_back(InputEvent::MouseChange(reading)); }
  // Queues a paste that holds a picture, as the terminal tells it.
  void Paste(std::string text) { queue_.push_back(InputEvent::Pasted(std::move(text))); }
  // Queues each character of `text` as the key that types it.
  void Type(std::string_view text);
  // Keys and mouse changes not taken yet.
  size_t Pending() const { return queue_.size(); }
  void SetScrollLock(bool on) { scrollLock_ = on; }
  // Called on every wait and read, so a test can look at the screen while the program waits.
  std::function<void()> onWait;
  // The time limit of each wait that found nothing queued, in order: a wait
  // for input that is already there takes no time.
  std::vector<int> waits;

  // Returns at once: the next event, or a timeout when nothing is queued. A
  // run that keeps waiting on an empty queue is a test that forgot its keys:
  // it ends with KeysExhausted instead of spinning.
  InputEvent WaitForInput(int milliseconds) override;
  uint16_t ReadKey() override;
  bool KeyPressed() override;
  void FlushKeys() override { queue_.clear(); }
  bool ScrollLock() const override { return scrollLock_; }

 private:
  InputEvent Take();
  // Takes the mouse changes ahead of the first key.
  void PassMouseChanges();

  ScriptedMouse& mouse_;
  std::deque<InputEvent> queue_;
  bool scrollLock_ = false;
  int emptyWaits_ = 0;
};

struct RecordedTone {
  int frequency;
  int milliseconds;
  friend bool operator==(const RecordedTone&, const RecordedTone&) = default;
};

class HeadlessSpeaker final : public Speaker {
 public:
  void Tone(int frequency, int milliseconds) override { tones.push_back({frequency, milliseconds}); }
  std::vector<RecordedTone> tones;
};

// Virtual time: waiting advances it at once.
class VirtualClock final : public Clock {
 public:
  uint64_t Milliseconds() override { return now; }
  void Wait(int milliseconds) override { now += static_cast<uint64_t>(milliseconds); }
  uint64_t now = 0;
};

// A mouse whose readings the test sets.
class ScriptedMouse final : public Mouse {
 public:
  bool Reset() override { return installed; }
  MouseReading State() override { return reading; }
  void SetPosition(int column, int row) override {
    reading.column = column;
    reading.row = row;
  }
  void SetVerticalRange(int lowPixel, int highPixel) override {
    rangeLow = lowPixel;
    rangeHigh = highPixel;
  }
  void WaitRelease() override { reading.left = reading.right = false; }

  bool installed = false;
  MouseReading reading;
  int rangeLow = 0;
  int rangeHigh = 199;
};

class HeadlessHost final : public Host {
 public:
  void ConsoleWrite(std::string_view text) override { console.append(text); }
  void ConsoleWaitForKey() override { ++consoleKeyWaits; }
  void EnterEditorScreen() override { editorScreen = true; }
  void LeaveEditorScreen() override { editorScreen = false; }
  void ConsoleWriteScreen(const TextScreen& screen, int rows) override;
  uint64_t FreeMemory() override { return freeMemory; }
  std::string RunShell() override {
    ++shellRuns;
    return shellError;
  }
  void CopyToClipboard(std::string_view text) override { clipboard = text; }

  std::string console;
  bool editorScreen = false;
  uint64_t freeMemory = 64ull << 20;
  std::string shellError;
  int shellRuns = 0;
  int consoleKeyWaits = 0;
  std::string clipboard;
};

// Keeps the frame the program last showed, so that a test sees what a user
// would see while the program waits.
class HeadlessGraphics final : public GraphicsPort {
 public:
  void Show(const GraphicsFrame& frame, std::string_view shownCaption) override;
  void Close() override {
    showing = false;
    showingCells = false;
    ++closes;
  }
  Size DisplaySize() override { return displaySize; }
  void ShowCells(std::span<const Cell> shownCells, int columns, std::string_view shownCaption) override {
    showingCells = true;
    cells.assign(shownCells.begin(), shownCells.end());
    cellColumns = columns;
    caption = shownCaption;
  }

  bool showing = false;
  int shows = 0;
  int closes = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  DacPalette palette{};
  std::string caption;
  // What ShowCells showed, on a display of `displaySize`.
  Size displaySize;
  bool showingCells = false;
  std::vector<Cell> cells;
  int cellColumns = 0;
};

// Everything in memory: what tests and scripted runs drive the editor with.
struct HeadlessPlatform {
  explicit HeadlessPlatform(bool xmsPresent = true, uint32_t xmsKb = XmsDriver::kDefaultCapacityKb)
      : xms(xmsPresent, xmsKb) {}
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  Platform Services() {
    return Platform{screen, keyboard, speaker, clock, mouse, host, xms, video, graphics, recovery};
  }

  TextScreen screen;
  ScriptedMouse mouse;
  HeadlessKeyboard keyboard{mouse};
  HeadlessSpeaker speaker;
  VirtualClock clock;
  HeadlessHost host;
  XmsDriver xms;
  VideoAdapter video;
  HeadlessGraphics graphics;
  // Never carried out by a signal here: a test calls it.
  RecoveryPlan recovery;
};

}  // namespace vx
