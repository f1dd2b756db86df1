#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/file_output.h"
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
// Set once the user has been told where the work went.
volatile sig_atomic_t reported = 0;

// Every signal whose default action ends the process, in two kinds. The kill
// signals come from outside (or from a limit, a timer, a pipe with no reader:
// a lost terminal, as a hang-up) and are held while the work is written, so
// that none can cut it short: a write past the file-size limit then fails
// with EFBIG, and the next folder is tried. The real-time signals end the
// process too; they are added where the handlers are installed.
constexpr int kKillSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM,
                                SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPWR, SIGSTKFLT, SIGIO};
// The faults come from what the program itself does.
constexpr int kFaultSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

void HoldKillSignals(sigset_t& set) {
  for (const int kill : kKillSignals) sigaddset(&set, kill);
  for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) sigaddset(&set, realTime);
}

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

// The half-written file of a save is no one's work.
void RemoveUnfinishedFiles() { RemoveTemporaryFilesNow(); }

// Where the work went, on the terminal given back (or wherever stderr leads).
void ReportRecovery() {
  if (reported) return;
  reported = 1;
  if (RecoveryPlan* plan = recoveryPlan) plan->WriteReport(STDERR_FILENO);
}

// Writes the unsaved work, restores, says where the work went, then lets the
// signal do what it would have done. The kill signals stay blocked while the
// handler runs, so that a second one cannot cut the recovery short, and the
// re-raised one is delivered with the default action right after it returns;
// the fault signals are not blocked (SA_NODEFER), so that a fault in the
// recovery comes back here at once and the terminal is still given back. A
// fault re-executes and now meets the default.
void OnDeadlySignal(int signal) {
  const int savedErrno = errno;
  WriteRecovery();
  RemoveUnfinishedFiles();
  RestoreNow();
  ReportRecovery();
  SetHandler(signal, SIG_DFL, 0);
  raise(signal);
  errno = savedErrno;
}

// A signal ignored when the handlers are installed stays ignored: it does not
// end the program (the file-size limit's, which the program ignores so that a
// save past the limit fails instead; a hang-up under nohup).
void SetDeadlyHandler(int signal) {
  struct sigaction old {};
  if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnDeadlySignal;
  action.sa_flags = SA_NODEFER;
  sigemptyset(&action.sa_mask);
  HoldKillSignals(action.sa_mask);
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
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) SetDeadlyHandler(signal);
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
  // Before the editor screen there is nothing to leave: an empty view may
  // hold no buffer at all.
  if (restoreState.leaveLength > 0) std::memcpy(restoreState.leave, leave.data(), restoreState.leaveLength);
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
  HoldKillSignals(kills);
  sigprocmask(SIG_BLOCK, &kills, nullptr);
  WriteRecovery();
  RemoveUnfinishedFiles();
  RestoreNow();
  ReportRecovery();
  SetHandler(SIGHUP, SIG_DFL, 0);
  raise(SIGHUP);
  // The raised hang-up (or one that came meanwhile) ends the program here.
  sigprocmask(SIG_UNBLOCK, &kills, nullptr);
  std::_Exit(128 + SIGHUP);
}

}  // namespace vx::terminal_signals
