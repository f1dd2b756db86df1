#include "platform/terminal/key_decoder.h"

#include <termkey.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/key_mapping.h"
#include "platform/terminal/termkey_library.h"

namespace vx {

namespace {

// libtermkey, opened by the first Create.
const TermKeyLibrary* termKeyLibrary = nullptr;

// libtermkey 0.22 builds its key tree from terminfo, and three entries of the
// xterm family lead it astray:
// - key_f13 and up are the modified function keys (kf13=\E[1;2P is Shift+F1,
//   kf49 Alt+F1...): taken from terminfo they turn Alt+F1 into "F49" with no
//   modifier, while its own CSI parser decodes the modifiers correctly;
// - key_mouse "\E[<" is the prefix of SGR mouse reports, and as a terminfo key
//   it swallows the prefix so that the rest of the report arrives as keys;
// - key_enter "\EOM" is keypad Enter, which would become plain Enter.
// Hiding them leaves those sequences to the built-in CSI/SS3 parser.
// A libtermkey built over ncurses rather than unibilium hands on tigetstr's
// (char*)-1 for a name that is no string capability: no value either.
const char* HideMisleadingTerminfo(const char* name, const char* value, void*) {
  if (value == reinterpret_cast<const char*>(-1)) return nullptr;
  if (name == nullptr) return value;
  if (std::strncmp(name, "key_f", 5) == 0 && std::atoi(name + 5) >= 13) return nullptr;
  if (std::strcmp(name, "key_mouse") == 0 && value != nullptr && std::strcmp(value, "\x1b[<") == 0) return nullptr;
  if (std::strcmp(name, "key_enter") == 0) return nullptr;
  return value;
}

// Input is always UTF-8 (the program writes UTF-8 too); termios belongs to the
// platform, not to libtermkey; the start waits until the hook is in place.
constexpr int kFlags = TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_NOTERMIOS | TERMKEY_FLAG_NOSTART;

MouseReport::Button ButtonOf(int button) {
  switch (button) {
    case 0: return MouseReport::Button::None;
    case 1: return MouseReport::Button::Left;
    case 2: return MouseReport::Button::Middle;
    case 3: return MouseReport::Button::Right;
    default: return MouseReport::Button::Other;
  }
}

// An SGR report is ESC [ < Cb ; Cx ; Cy then M (press or motion) or m (release).
// Cb carries the button (0-2, 3 for none), modifiers and 32 for motion.
// libtermkey reports motion without a button as a release of button 0, and keeps
// Cb's motion bit in the first byte of its opaque mouse field: that tells the
// two apart.
bool MouseReportOf(TermKey* termKey, const TermKeyKey& key, MouseReport& report) {
  TermKeyMouseEvent event = TERMKEY_MOUSE_UNKNOWN;
  int button = 0, line = 0, column = 0;
  if (termKeyLibrary->interpret_mouse(termKey, &key, &event, &button, &line, &column) != TERMKEY_RES_KEY) return false;
  report.button = ButtonOf(button);
  report.column = column;
  report.row = line;
  switch (event) {
    case TERMKEY_MOUSE_PRESS: report.action = MouseReport::Action::Press; break;
    case TERMKEY_MOUSE_DRAG: report.action = MouseReport::Action::Drag; break;
    case TERMKEY_MOUSE_RELEASE: {
      const bool motion = (static_cast<unsigned char>(key.code.mouse[0]) & 0x20) != 0;
      report.action = button == 0 && motion ? MouseReport::Action::Motion : MouseReport::Action::Release;
      break;
    }
    default: return false;
  }
  return report.column >= 1 && report.row >= 1;
}

}  // namespace

void KeyDecoder::TermKeyDeleter::operator()(TermKey* termKey) const { termKeyLibrary->destroy(termKey); }

KeyDecoder::KeyDecoder(TermKey* termKey) : termKey_(termKey) {}

KeyDecoder::~KeyDecoder() = default;

std::unique_ptr<KeyDecoder> KeyDecoder::Create(const std::string& term) {
  std::string error;
  termKeyLibrary = TermKeyLibrary::Load(error);
  if (termKeyLibrary == nullptr) return nullptr;
  TermKey* termKey = termKeyLibrary->new_abstract(term.c_str(), kFlags);
  if (termKey == nullptr) return nullptr;
  termKeyLibrary->hook_terminfo_getstr(termKey, HideMisleadingTerminfo, nullptr);
  termKeyLibrary->start(termKey);
  return std::unique_ptr<KeyDecoder>(new KeyDecoder(termKey));
}

void KeyDecoder::Push(std::string_view bytes) {
  guard_.Feed(bytes, pending_);
  FeedTermKey();
}

void KeyDecoder::ReadFrom(int fd) {
  char bytes[4096];
  ssize_t count;
  while ((count = read(fd, bytes, sizeof bytes)) < 0 && errno == EINTR) {
  }
  if (count > 0) {
    Push(std::string_view(bytes, static_cast<size_t>(count)));
  } else if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
    closed_ = true;
  }
}

// Moves bytes into libtermkey's buffer up to the next key the guard decoded
// itself, as far as the buffer has room; the rest waits in pending_ until keys
// are taken out. A full buffer makes termkey_push_bytes answer (size_t)-1, which
// is no count of bytes taken: only what fits is offered.
void KeyDecoder::FeedTermKey() {
  TermKey* termKey = termKey_.get();
  while (!pending_.empty() && !pending_.front().escapeKey) {
    std::string& bytes = pending_.front().bytes;
    const size_t room = termKeyLibrary->get_buffer_remaining(termKey);
    if (room == 0) return;
    const size_t taken = termKeyLibrary->push_bytes(termKey, bytes.data(), std::min(room, bytes.size()));
    if (taken == static_cast<size_t>(-1)) return;
    bytes.erase(0, taken);
    if (!bytes.empty()) return;
    pending_.pop_front();
  }
}

KeyDecoder::Status KeyDecoder::Next(TerminalEvent& event) { return Decode(event, false); }

KeyDecoder::Status KeyDecoder::NextForced(TerminalEvent& event) {
  guard_.Flush(pending_);
  return Decode(event, true);
}

int KeyDecoder::WaitTime() const { return termKeyLibrary->get_waittime(termKey_.get()); }

KeyDecoder::Status KeyDecoder::Decode(TerminalEvent& event, bool force) {
  TermKey* termKey = termKey_.get();
  for (;;) {
    FeedTermKey();
    const bool escapeKeyNext = !pending_.empty() && pending_.front().escapeKey;
    TermKeyKey key{};
    TermKeyResult result = termKeyLibrary->getkey(termKey, &key);
    // Take an incomplete sequence as it stands when forced, when a key the
    // guard decoded follows it (the order of keys is kept), or when it fills
    // the whole buffer and so can never complete.
    if (result == TERMKEY_RES_AGAIN &&
        (force || escapeKeyNext || termKeyLibrary->get_buffer_remaining(termKey) == 0)) {
      result = termKeyLibrary->getkey_force(termKey, &key);
    }
    if (result == TERMKEY_RES_AGAIN) return Status::Incomplete;
    if (result != TERMKEY_RES_KEY) {
      // libtermkey has nothing more.
      if (escapeKeyNext) {
        key = TermKeyKey{};
        const GuardedInput taken = std::move(pending_.front());
        pending_.pop_front();
        if (taken.focusOut) {
          event.kind = TerminalEvent::Kind::FocusOut;
          return Status::Event;
        }
        if (taken.pixelMouseMode >= 0) {
          event.kind = TerminalEvent::Kind::PixelMouseMode;
          event.modeAnswer = taken.pixelMouseMode;
          return Status::Event;
        }
        const char escaped = taken.escapedCharacter;
        if (escaped == 0) {
          key.type = TERMKEY_TYPE_KEYSYM;
          key.code.sym = TERMKEY_SYM_ESCAPE;
        } else {
          key.type = TERMKEY_TYPE_UNICODE;
          key.code.codepoint = escaped;
          key.modifiers = TERMKEY_KEYMOD_ALT;
        }
      } else if (!pending_.empty()) {
        continue;
      } else if (guard_.Holding()) {
        return Status::Incomplete;
      } else {
        return closed_ ? Status::Closed : Status::Empty;
      }
    }
    // libtermkey 0.22 can return a key it never filled in; only known types go on.
    int type = 0;
    std::memcpy(&type, &key.type, sizeof type);
    if (type < TERMKEY_TYPE_UNKNOWN_CSI || type > TERMKEY_TYPE_OSC) continue;
    if (key.type == TERMKEY_TYPE_MOUSE) {
      if (!MouseReportOf(termKey, key, event.mouse)) continue;
      event.kind = TerminalEvent::Kind::Mouse;
      return Status::Event;
    }
    const KeyMapping mapping = MapKey(key);
    if (mapping.kind == KeyMapping::Kind::Ignored) continue;
    event.kind = mapping.kind == KeyMapping::Kind::Code ? TerminalEvent::Kind::Key
                                                         : TerminalEvent::Kind::ScrollLockToggle;
    event.key = mapping.code;
    return Status::Event;
  }
}

}  // namespace vx
