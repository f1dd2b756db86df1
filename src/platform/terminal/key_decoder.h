#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/terminal/sequence_guard.h"

// libtermkey's handle (termkey.h stays out of this header).
struct TermKey;

namespace vx {

// One SGR (1006) mouse report, in terminal cells counted from 1, or (1016) in
// pixels counted from 1 once the terminal said it reports them.
struct MouseReport {
  enum class Action { Press, Drag, Release, Motion };
  enum class Button { None, Left, Middle, Right, Other };
  Action action = Action::Motion;
  Button button = Button::None;
  int column = 1;
  int row = 1;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// One thing the terminal said: a key (as its BIOS code), a mouse report, the
// Scroll Lock stand-in key, that the window lost the focus (mode 1004), or
// whether it reports the pointer in pixels (mode 1016).
struct TerminalEvent {
  enum class Kind { Key, Mouse, ScrollLockToggle, FocusOut, PixelMouseMode };
  Kind kind = Kind::Key;
  uint16_t key = 0;
  // PixelMouseMode: the terminal's DECRQM answer for mode 1016 (1 or 3: it
  // reports the pointer in pixels).
  int modeAnswer = 0;
  MouseReport mouse;
};

// Terminal input bytes to events, over libtermkey. Every byte sequence ends up as
// an event or is dropped: unknown escapes, invalid UTF-8 and keys without a BIOS
// code are skipped, never reported as errors. The bytes pass a SequenceGuard
// on their way in, so libtermkey reads nothing from the terminal itself.
class KeyDecoder {
 public:
  enum class Status {
    Event,       // `event` holds the next event
    Empty,       // nothing is buffered
    Incomplete,  // a sequence has begun (a lone ESC may be one): wait WaitTime()
                 // milliseconds for more, then call NextForced
    Closed,      // the terminal is gone (end of file)
  };

  // A decoder for the terminfo entry `term` (nullptr when libtermkey cannot be
  // opened or fails).
  static std::unique_ptr<KeyDecoder> Create(const std::string& term);
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;

  // Takes bytes the terminal sent (any amount).
  void Push(std::string_view bytes);
  // Reads what `fd` has ready; call when poll() says it is readable. After end
  // of file, Next reports Closed.
  void ReadFrom(int fd);

  Status Next(TerminalEvent& event);
  // As Next, but an incomplete sequence is taken as it stands (ESC alone is the
  // Escape key, ESC [ is Alt+[).
  Status NextForced(TerminalEvent& event);
  // How long to wait for the rest of a sequence, in milliseconds.
  int WaitTime() const;

 private:
  struct TermKeyDeleter {
    void operator()(::TermKey* termKey) const;
  };
  explicit KeyDecoder(::TermKey* termKey);
  void FeedTermKey();
  Status Decode(TerminalEvent& event, bool force);

  std::unique_ptr<::TermKey, TermKeyDeleter> termKey_;
  SequenceGuard guard_;
  // What passed the guard and libtermkey has not taken yet: bytes (its buffer
  // holds a few hundred) and keys the guard decoded itself.
  SequenceGuard::Output pending_;
  bool closed_ = false;
};

}  // namespace vx
