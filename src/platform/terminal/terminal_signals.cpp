#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/recovery_plan.h"

namespace vx::terminal_signals {

namespace {

// Everything here is read by signal handlers, hence plain globals of types a
// handler may touch.
struct RestoreState {
  char leave[512];
  size_t leaveLength;
  termios saved;
  int outputFd;
  int ttyFd;
};
RestoreState restoreState;
volatile sig_atomic_t armed = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
int wakePipe[2] = {-1, -1};
bool installed = false;
RecoveryPlan* volatile recoveryPlan = nullptr;
// Set by the first deadly signal: a second one (a fault in the recovery
// itself) only gives the terminal back.
volatile sig_atomic_t dying = 0;

constexpr int kKillSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kFaultSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

void GiveTerminalBack() {
  WriteAll(restoreState.outputFd, restoreState.leave, restoreState.leaveLength);
  tcsetattr(restoreState.ttyFd, TCSANOW, &restoreState.saved);
}

void Wake() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(wakePipe[1], &byte, 1);
}

void SetHandler(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void WriteRecovery() {
  if (dying) return;
  dying = 1;
  if (RecoveryPlan* plan = recoveryPlan) plan->WriteModifiedPages();
}

// Writes the unsaved work, restores, then lets the signal do what it would
// have done. The kill signals stay blocked while the handler runs, so that a
// second one cannot cut the recovery short, and the re-raised one is delivered
// with the default action right after it returns; the fault signals are not
// blocked (SA_NODEFER), so that a fault in the recovery comes back here at
// once and the terminal is still given back. A fault re-executes and now
// meets the default.
void OnDeadlySignal(int signal) {
  const int savedErrno = errno;
  WriteRecovery();
  RestoreNow();
  SetHandler(signal, SIG_DFL, 0);
  raise(signal);
  errno = savedErrno;
}

void SetDeadlyHandler(int signal) {
  struct sigaction action {};
  action.sa_handler = OnDeadlySignal;
  action.sa_flags = SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (const int kill : kKillSignals) sigaddset(&action.sa_mask, kill);
  sigaction(signal, &action, nullptr);
}

// Gives the terminal back and stops. The session takes the terminal again as
// soon as the program runs on: after SIGCONT, or at once when the stop never
// happens (the kernel drops stop signals for a process group without a shell
// to resume it).
void OnStop(int) {
  const int savedErrno = errno;
  if (armed) {
    GiveTerminalBack();
    continued = 1;
    Wake();
  }
  SetHandler(SIGTSTP, SIG_DFL, 0);
  raise(SIGTSTP);
  errno = savedErrno;
}

void OnContinue(int) {
  const int savedErrno = errno;
  SetHandler(SIGTSTP, OnStop, SA_RESTART);
  errno = savedErrno;
}

void OnResize(int) {
  const int savedErrno = errno;
  resized = 1;
  Wake();
  errno = savedErrno;
}

void RestoreAtExit() { RestoreNow(); }

}  // namespace

bool Install(std::string& error) {
  if (installed) return true;
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  for (const int signal : kKillSignals) SetDeadlyHandler(signal);
  for (const int signal : kFaultSignals) SetDeadlyHandler(signal);
  SetHandler(SIGTSTP, OnStop, SA_RESTART);
  SetHandler(SIGCONT, OnContinue, SA_RESTART);
  SetHandler(SIGWINCH, OnResize, SA_RESTART);
  std::atexit(RestoreAtExit);
  installed = true;
  return true;
}

int WakeFd() { return wakePipe[0]; }

void DrainWake() {
  char bytes[64];
  while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

bool TakeResize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

bool TakeContinued() {
  if (!continued) return false;
  continued = 0;
  SetHandler(SIGTSTP, OnStop, SA_RESTART);
  return true;
}

void SetRecoveryPlan(RecoveryPlan* plan) { recoveryPlan = plan; }

void Arm(int outputFd, int ttyFd, const termios& saved, std::string_view leave) {
  armed = 0;
  restoreState.leaveLength = std::min(leave.size(), sizeof restoreState.leave);
  std::memcpy(restoreState.leave, leave.data(), restoreState.leaveLength);
  restoreState.saved = saved;
  restoreState.outputFd = outputFd;
  restoreState.ttyFd = ttyFd;
  armed = 1;
}

void Disarm() { armed = 0; }

void RestoreNow() {
  if (!armed) return;
  armed = 0;
  GiveTerminalBack();
}

void DieOfHangup() {
  // The hang-up signal of the closed terminal comes while the work is being
  // written, and its handler would end the program before the file is listed:
  // the kill signals wait until the writing is done.
  sigset_t kills;
  sigemptyset(&kills);
  for (const int kill : kKillSignals) sigaddset(&kills, kill);
  sigprocmask(SIG_BLOCK, &kills, nullptr);
  WriteRecovery();
  RestoreNow();
  SetHandler(SIGHUP, SIG_DFL, 0);
  raise(SIGHUP);
  // The raised hang-up (or one that came meanwhile) ends the program here.
  sigprocmask(SIG_UNBLOCK, &kills, nullptr);
  std::_Exit(128 + SIGHUP);
}

}  // namespace vx::terminal_signals
