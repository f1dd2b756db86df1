#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace vx {

class RecoveryPlan;

// The process-wide side of the terminal: signal handlers can only reach
// process-wide state, so this is the one place that holds it. At most one
// terminal platform exists in a process.
//
// While armed (between entering and leaving the editor screen), any way out of
// the process gives the terminal back: exit() through an atexit handler; every
// signal whose default action ends the process (the kill signals SIGTERM,
// SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
// SIGPROF, SIGXCPU, SIGXFSZ, SIGPWR, SIGSTKFLT, SIGIO and the real-time ones;
// the faults SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS) by
// writing the prepared leave bytes and the saved termios from the handler
// (write and tcsetattr are async-signal-safe), then dying of the same signal
// with its default action. A signal ignored when the handlers are installed
// stays ignored.
//
// Before the terminal is given back on one of those signals, or when the
// terminal is gone, the recovery plan writes the unsaved pages: first, because
// giving back a terminal that nobody reads can block. Then the temporary file
// of a save in progress is removed, the terminal given back, and the plan's
// report of where the work went written to stderr. A fault while it writes
// (the crash may have left the pages unreadable) ends the writing: the
// terminal is given back and the process dies of that fault. SIGTSTP gives the terminal
// back before stopping and notes that the session must take it again once the
// program runs on; SIGWINCH is noted too; both wake the session's poll()
// through a pipe.
namespace terminal_signals {

// Installs the handlers and the wake pipe once. False with a reason on failure.
bool Install(std::string& error);
// The read end of the wake pipe: readable after SIGWINCH or SIGCONT.
int WakeFd();
// Empties the wake pipe.
void DrainWake();
// True once after each SIGWINCH / after each stop while armed.
bool TakeResize();
bool TakeContinued();

// The plan the deadly signals and the hang-up carry out; null for none. The
// plan must outlive its registration.
void SetRecoveryPlan(RecoveryPlan* plan);

// Arms the restore: `leave` is written to `outputFd` and `saved` applied to
// `ttyFd`. At most 512 bytes of `leave` are kept.
void Arm(int outputFd, int ttyFd, const termios& saved, std::string_view leave);
void Disarm();
// Restores now if armed and disarms (async-signal-safe).
void RestoreNow();
// The terminal is gone: restore what can be restored and die of SIGHUP.
[[noreturn]] void DieOfHangup();

}  // namespace terminal_signals

}  // namespace vx
