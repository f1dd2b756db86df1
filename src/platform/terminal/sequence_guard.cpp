#include "platform/terminal/sequence_guard.h"

#include <algorithm>
#include <charconv>

namespace vx {

namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kBell = 0x07;

// How many continuation bytes libtermkey reads after a UTF-8 lead byte
// (0xC0-0xFD; it also accepts the old 5- and 6-byte forms).
int ContinuationsAfter(unsigned char lead) {
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

// The commands of ESC O a terminal sends for keys: cursor keys, Begin, End,
// Home, keypad Enter, F1-F4, keypad = and the keypad's digits and operators.
bool IsSs3Command(unsigned char byte) {
  return std::string_view("ABCDEFHMPQRSXjklmnopqrstuvwxy").find(static_cast<char>(byte)) != std::string_view::npos;
}

// The final bytes of CSI key sequences: cursor keys, Begin, End, Home, F1-F4,
// Shift+Tab, the "\e[n~" keys and CSI u keys.
bool IsCsiKeyFinal(unsigned char byte) {
  return std::string_view("ABCDEFHPQRSZ~u").find(static_cast<char>(byte)) != std::string_view::npos;
}

// libtermkey 0.22 parses the parameters of a CSI sequence into an array of 16
// and writes a 17th before it stops. A parameter left empty is -1 to it.
constexpr long kMostParameters = 15;

// The parameter at `index` (from 0) of "a;b;c"; empty when the sequence has none.
std::string_view Parameter(std::string_view parameters, int index) {
  for (; index > 0; --index) {
    const size_t separator = parameters.find(';');
    if (separator == std::string_view::npos) return {};
    parameters.remove_prefix(separator + 1);
  }
  return parameters.substr(0, parameters.find(';'));
}

// Whether libtermkey reads only parameters that are there, given as numbers:
// its CSI u handler takes the first as a character, and its handler of CSI n ~
// reads the first even when there is none and, for n = 27 (xterm's modified
// key, 27;modifiers;character), takes the third as a character. A character of
// -1, or of a parameter never set, indexes its control-key table out of bounds.
bool ParametersSafe(std::string_view parameters, unsigned char final) {
  if (std::count(parameters.begin(), parameters.end(), ';') >= kMostParameters) return false;
  if (final != 'u' && final != '~') return true;
  const std::string_view first = Parameter(parameters, 0);
  if (first.empty()) return false;
  int number = 0;
  std::from_chars(first.data(), first.data() + first.size(), number);
  return final == 'u' || number != 27 || !Parameter(parameters, 2).empty();
}

bool Dropped(unsigned char byte) { return (byte >= 0x80 && byte <= 0xBF) || byte >= 0xFE; }

void AppendBytes(SequenceGuard::Output& out, std::string_view bytes) {
  if (out.empty() || out.back().escapeKey) out.emplace_back();
  out.back().bytes.append(bytes);
}

void AppendByte(SequenceGuard::Output& out, unsigned char byte) {
  const char c = static_cast<char>(byte);
  AppendBytes(out, std::string_view(&c, 1));
}

void AppendEscapeKey(SequenceGuard::Output& out, char escapedCharacter) {
  GuardedInput key;
  key.escapeKey = true;
  key.escapedCharacter = escapedCharacter;
  out.push_back(std::move(key));
}

}  // namespace

void SequenceGuard::Feed(std::string_view input, Output& out) {
  for (const char byte : input) FeedByte(byte, out);
}

void SequenceGuard::FeedByte(char byte, Output& out) {
  const auto value = static_cast<unsigned char>(byte);
  switch (state_) {
    case State::Ground: Ground(value, out); break;
    case State::Escape: Escape(value, out); break;
    case State::Csi: Csi(value, out); break;
    case State::Ss3:
      state_ = State::Ground;
      if (IsSs3Command(value)) {
        AppendBytes(out, doubled_ ? "\x1b\x1bO" : "\x1bO");
        AppendByte(out, value);
      } else {
        // Alt+Shift+O, then whatever was typed after it.
        if (doubled_) AppendEscapeKey(out, 0);
        AppendEscapeKey(out, 'O');
        Ground(value, out);
      }
      break;
    case State::String: String(value, out); break;
    case State::OldMouse:
      if (--skip_ == 0) state_ = State::Ground;
      break;
  }
}

void SequenceGuard::Ground(unsigned char byte, Output& out) {
  const bool continuation = byte >= 0x80 && byte <= 0xBF;
  if (continuations_ > 0 && continuation) {
    --continuations_;
    AppendByte(out, byte);
    return;
  }
  continuations_ = 0;
  if (byte == kEscape) {
    state_ = State::Escape;
    doubled_ = false;
  } else if (!Dropped(byte)) {
    if (byte >= 0xC0) continuations_ = ContinuationsAfter(byte);
    AppendByte(out, byte);
  }
}

// After one ESC (or two, when doubled_).
void SequenceGuard::Escape(unsigned char byte, Output& out) {
  held_.clear();
  poisoned_ = false;
  stringEscape_ = false;
  switch (byte) {
    case '[':
      state_ = State::Csi;
      held_ = doubled_ ? "\x1b\x1b[" : "\x1b[";
      digits_ = 0;
      return;
    case 'O': state_ = State::Ss3; return;
    case kEscape:
      // A third ESC: the first stands alone.
      if (doubled_) AppendEscapeKey(out, 0);
      doubled_ = true;
      return;
    default: break;
  }
  // A byte that is dropped leaves the ESC waiting for the next one.
  if (Dropped(byte)) return;
  if (doubled_) AppendEscapeKey(out, 0);
  doubled_ = false;
  if (byte == ']' || byte == 'P' || byte == '_') {
    state_ = State::String;
    stringIntroducer_ = static_cast<char>(byte);
    return;
  }
  // ESC and a character: libtermkey makes it Alt+character.
  AppendByte(out, kEscape);
  state_ = State::Ground;
  Ground(byte, out);
}

void SequenceGuard::Csi(unsigned char byte, Output& out) {
  if (byte >= 0x40 && byte <= 0x7E) {
    EndCsi(byte, out);
    return;
  }
  if (byte < 0x20 || byte > 0x3F) {
    // A control or non-ASCII byte cannot be part of the sequence: drop it and
    // take the byte afresh.
    held_.clear();
    state_ = State::Ground;
    Ground(byte, out);
    return;
  }
  const size_t prefix = doubled_ ? 3 : 2;
  const bool mouseMarker = byte == '<' && held_.size() == prefix;
  // A mode report (ESC [ ? ... $ y) is the one answer with a private marker.
  const bool modeMarker = byte == '?' && held_.size() == prefix;
  const bool modeDollar = byte == '$' && held_.size() > prefix && held_[prefix] == '?' && held_.back() != '$';
  const bool digit = byte >= '0' && byte <= '9';
  digits_ = digit ? digits_ + 1 : 0;
  if (!(digit || byte == ';' || mouseMarker || modeMarker || modeDollar) || digits_ > 7 || held_.size() >= kLongestSequence) poisoned_ = true;
  if (!poisoned_) held_.push_back(static_cast<char>(byte));
}

void SequenceGuard::EndCsi(unsigned char final, Output& out) {
  const size_t prefix = doubled_ ? 3 : 2;
  const bool mouse = held_.size() > prefix && held_[prefix] == '<';
  const bool modeReport = held_.size() > prefix && held_[prefix] == '?';
  state_ = State::Ground;
  if (modeReport) {
    // Only the answer about pixel mouse reports is taken; nothing with the
    // marker goes to libtermkey.
    const std::string_view parameters = std::string_view(held_).substr(prefix);
    if (!poisoned_ && final == 'y' && parameters.size() == 8 && parameters.starts_with("?1016;") &&
        parameters[6] >= '0' && parameters[6] <= '4' && parameters[7] == '$') {
      GuardedInput answer;
      answer.escapeKey = true;
      answer.pixelMouseMode = parameters[6] - '0';
      out.push_back(std::move(answer));
    }
  } else if (!mouse && final == 'M' && held_.size() == prefix) {
    state_ = State::OldMouse;
    skip_ = 3;
  } else if (!poisoned_ && final == 'O' && held_.size() == 2) {
    GuardedInput focus;
    focus.escapeKey = true;
    focus.focusOut = true;
    out.push_back(std::move(focus));
  } else if (!poisoned_ && (mouse ? final == 'M' || final == 'm' : IsCsiKeyFinal(final)) &&
             ParametersSafe(std::string_view(held_).substr(prefix + (mouse ? 1 : 0)), final)) {
    AppendBytes(out, held_);
    AppendByte(out, final);
  }
  held_.clear();
}

// OSC, DCS and APC strings (a kitty graphics answer is an APC string) end
// with BEL or ST (ESC \). Nothing in them is a key.
void SequenceGuard::String(unsigned char byte, Output& out) {
  if (byte == kBell || (stringEscape_ && byte == '\\')) {
    held_.clear();
    state_ = State::Ground;
    return;
  }
  if (stringEscape_) {
    // ESC and something else: the string was not one; start over from the ESC.
    held_.clear();
    state_ = State::Escape;
    Escape(byte, out);
    return;
  }
  if (byte == kEscape) {
    stringEscape_ = true;
    return;
  }
  if (held_.size() >= kLongestSequence) poisoned_ = true;
  if (!poisoned_) held_.push_back(static_cast<char>(byte));
}

void SequenceGuard::Flush(Output& out) {
  const State state = state_;
  std::string held;
  held.swap(held_);
  const bool poisoned = poisoned_;
  const bool stringEscape = stringEscape_;
  const bool doubled = doubled_;
  state_ = State::Ground;
  continuations_ = 0;
  doubled_ = false;
  switch (state) {
    case State::Ground:
    case State::OldMouse: break;
    case State::Escape:
      if (doubled) AppendEscapeKey(out, 0);
      AppendEscapeKey(out, 0);
      break;
    case State::Csi:
      if (poisoned || held.size() != (doubled ? 3u : 2u)) break;
      if (doubled) AppendEscapeKey(out, 0);
      AppendEscapeKey(out, '[');
      break;
    case State::Ss3:
      if (doubled) AppendEscapeKey(out, 0);
      AppendEscapeKey(out, 'O');
      break;
    case State::String:
      // Typed, not sent by the terminal: Alt+P or Alt+] alone, or what was
      // typed after it.
      if (held.empty() && !stringEscape) {
        AppendEscapeKey(out, stringIntroducer_);
        break;
      }
      if (!poisoned) Feed(held, out);
      // The ESC has waited as long as the string: nothing followed it.
      if (stringEscape) AppendEscapeKey(out, 0);
      break;
  }
}

}  // namespace vx
