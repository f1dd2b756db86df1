/*
 * Works out terminal settings and output bytes without touching the terminal; applying or writing
 * them is left to the caller. Both modes start from a copy of the saved settings, so whatever they
 * do not name stays as it was.
 */
#include "platform/terminal/terminal_modes.h"

namespace vx {

std::string TitleBytes(bool scrollLock) {
  return scrollLock ? "\x1b]0;Vellumax [SCROLL LOCK]\x07" : "\x1b]0;Vellumax\x07";
}

termios RawMode(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // A read waits for at least one byte, with no timer.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

termios QuietMode(const termios& saved) {
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON);
  quiet.c_cc[VMIN] = 1;
  quiet.c_cc[VTIME] = 0;
  return quiet;
}

std::string WithCarriageReturns(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  char previous = 0;
  for (const char c : text) {
    // "a\nb" becomes "a\r\nb", while an existing "\r\n" stays. `previous` starts afresh in each
    // call, so a pair split between two calls gains a second CR.
    if (c == '\n' && previous != '\r') out.push_back('\r');
    out.push_back(c);
    previous = c;
  }
  return out;
}

}  // namespace vx
