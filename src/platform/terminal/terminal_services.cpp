#include "platform/terminal/terminal_services.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/terminal/terminal_checks.h"

namespace vx {

// While keys wait (a paste, keys typed ahead), the screen is brought up to date
// at most every few milliseconds rather than after each of them.
uint16_t TerminalKeyboard::ReadKey() {
  PresentBeforeWaiting();
  while (!session_.HasKey()) {
    session_.PumpInput(session_.BlinkBoundedWait(-1));
    session_.Present();
  }
  return session_.TakeKey();
}

void TerminalKeyboard::PresentBeforeWaiting() {
  if (session_.HasInput()) {
    session_.PresentThrottled();
  } else {
    session_.Present();
  }
}

bool TerminalKeyboard::KeyPressed() {
  session_.PresentThrottled();
  if (session_.HasKey()) return true;
  session_.PumpInput(0);
  return session_.HasKey();
}

// Without a limit the poll blocks until input, a signal (a resize, a return
// from a stop) or, only while blinking cells are shown, their next change: an
// idle editor with nothing blinking does not wake at all. A mouse report ends
// the wait as soon as it is read, like a key.
InputEvent TerminalKeyboard::WaitForInput(int milliseconds) {
  PresentBeforeWaiting();
  const bool limited = milliseconds >= 0;
  const uint64_t deadline = session_.Milliseconds() + static_cast<uint64_t>(std::max(milliseconds, 0));
  for (;;) {
    if (session_.HasInput()) return session_.TakeInput();
    const uint64_t now = session_.Milliseconds();
    const int left = !limited ? -1 : now < deadline ? static_cast<int>(deadline - now) : 0;
    session_.PumpInput(session_.BlinkBoundedWait(left));
    if (session_.HasInput()) return session_.TakeInput();
    if (limited && session_.Milliseconds() >= deadline) return {};
    session_.Present();
  }
}

void TerminalClock::Wait(int milliseconds) {
  session_.Present();
  timespec left{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (milliseconds > 0 && nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

MouseReading TerminalMouse::State() {
  session_.PumpInput(0);
  return session_.MouseState();
}

void TerminalMouse::SetVerticalRange(int lowPixel, int highPixel) {
  session_.SetMouseRows(lowPixel / 8 + 1, highPixel / 8 + 1);
}

void TerminalMouse::WaitRelease() {
  session_.Present();
  for (MouseReading reading = session_.MouseState(); reading.left || reading.right; reading = session_.MouseState()) {
    session_.PumpInput(session_.BlinkBoundedWait(-1));
    session_.Present();
  }
}

uint64_t TerminalHost::FreeMemory() { return AvailableMemory(); }

std::string TerminalHost::RunShell() {
  const char* shell = std::getenv("SHELL");
  return session_.RunShell(shell != nullptr && *shell != 0 ? shell : "/bin/sh");
}

}  // namespace vx
