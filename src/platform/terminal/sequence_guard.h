#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace vx {

// What the guard lets on: bytes for libtermkey, or (when escapeKey is set)
// something it decoded itself: ESC alone (escapedCharacter 0), ESC followed by
// escapedCharacter, or (focusOut) the report that the window lost the focus.
struct GuardedInput {
  std::string bytes;
  bool escapeKey = false;
  char escapedCharacter = 0;
  bool focusOut = false;
  // The terminal's DECRQM answer for mode 1016 (pixel mouse reports): 1 or 3
  // set, 2 or 4 reset, 0 unknown to it; -1 when this is no such answer.
  int pixelMouseMode = -1;
};

// Sits between the terminal and libtermkey and lets through only the escape
// sequences that keys and mouse reports are made of.
//
// libtermkey 0.22 indexes its cursor/function key table with the whole command
// of a CSI sequence: an intermediate byte (0x20-0x2F, "\e[1!B") or a private
// marker ("\e[?Z", "\e[=B") before a final byte of that table (A-F, H, P-S, Z)
// reads far outside the table and crashes or returns garbage; the 8-bit CSI
// 0x9B does the same. Terminals send none of these as keys; line noise and
// pasted binary can. So:
// - an ESC [ sequence is held until its final byte and passes only when it has
//   nothing but digits and ';' as parameters (at most 7 digits each), a final
//   byte a key ends with (A-F, H, P-S, Z, ~, u), or is an SGR mouse report
//   (ESC [ < ... M or m), and has at most 15 parameters; CSI u and CSI ~ need
//   a number first, and CSI 27 ~ a third parameter too (libtermkey overruns
//   its parameter array or indexes its key table with parameters that are
//   empty or missing); the focus reports (ESC [ I and ESC [ O, mode 1004) are
//   taken by the guard itself, focus-out handed on as its own item and
//   focus-in dropped, and so is the DECRQM answer for mode 1016
//   (ESC [ ? 1016 ; Ps $ y), handed on as its own item; anything else, or one cut short by a control or
//   non-ASCII byte, is dropped. An old-style mouse report (ESC [ M and three
//   bytes) is dropped with its three bytes;
// - ESC O passes with the command bytes of cursor, function and keypad keys;
// - OSC, DCS and APC strings (ESC ], ESC P and ESC _; a kitty graphics answer
//   is an APC string) are dropped up to their terminator;
// - bytes 0x80-0xBF that do not continue a UTF-8 character (among them the
//   8-bit introducers CSI 0x9B, SS3 0x8F, DCS 0x90, OSC 0x9D) are dropped, as
//   are 0xFE and 0xFF.
//
// An ESC is held until the byte after it shows whether a sequence starts. An
// ESC that turns out to stand alone never goes to libtermkey, which would join
// it with whatever byte came next: the guard hands it over as a key of its own
// (Escape, or Alt+[ for an ESC [ that went no further). Two ESCs before a
// sequence (rxvt's Alt+arrow, "\e\e[D") pass together as an Alt key. The
// caller releases held bytes with Flush once libtermkey's wait is over.
class SequenceGuard {
 public:
  using Output = std::deque<GuardedInput>;
  // Appends to `out` what of `input` may go on now.
  void Feed(std::string_view input, Output& out);
  // Releases what is held, and nothing is held afterwards: ESC alone, ESC [
  // alone (Alt+[), ESC O (Alt+O), or the text typed after ESC P / ESC ] /
  // ESC _ (Alt+P, Alt+] or Alt+_ alone, or the keys typed after it, and Escape
  // for an ESC last).
  void Flush(Output& out);
  bool Holding() const { return state_ != State::Ground; }

 private:
  enum class State { Ground, Escape, Csi, Ss3, String, OldMouse };
  // Longer than any key (\e[1;5P), kitty key (\e[57361;5u) or mouse report
  // (\e[<35;1000;1000M) a terminal sends.
  static constexpr size_t kLongestSequence = 32;

  void FeedByte(char byte, Output& out);
  void Ground(unsigned char byte, Output& out);
  void Escape(unsigned char byte, Output& out);
  void Csi(unsigned char byte, Output& out);
  void String(unsigned char byte, Output& out);
  void EndCsi(unsigned char final, Output& out);

  State state_ = State::Ground;
  int continuations_ = 0;  // UTF-8 continuation bytes still expected
  int digits_ = 0;         // digits of the CSI parameter so far
  int skip_ = 0;           // bytes of an old-style mouse report still to drop
  std::string held_;       // the sequence so far, or a string's content
  bool poisoned_ = false;  // the held sequence will be dropped
  bool stringEscape_ = false;  // an ESC inside a string: ST may follow
  bool doubled_ = false;       // two ESCs came before the current sequence
  char stringIntroducer_ = 0;  // ']', 'P' or '_'
};

}  // namespace vx
