#include "platform/terminal/shell.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace vx {

namespace {

// A job-control shell makes its own jobs the terminal's foreground and should
// hand it back when it ends; if it did not, reading keys would stop the editor.
// Asking for it back from the background raises SIGTTOU, held off meanwhile.
void TakeForeground(int ttyFd) {
  const pid_t group = getpgrp();
  if (tcgetpgrp(ttyFd) == group) return;
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  tcsetpgrp(ttyFd, group);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Starts `path` and waits for it. The child reports a failed exec through a
// pipe that closes on exec: nothing to read means the program started.
std::string StartAndWait(const std::string& path) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return std::string("cannot start the shell: ") + std::strerror(errno);
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    close(report[0]);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    const int failure = errno;
    [[maybe_unused]] const ssize_t ignored = write(report[1], &failure, sizeof failure);
    _exit(127);
  }
  close(report[1]);
  if (child < 0) {
    const int failure = errno;
    close(report[0]);
    return std::string("cannot start the shell: ") + std::strerror(failure);
  }
  int failure = 0;
  ssize_t got;
  while ((got = read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof failure)) return "cannot start " + path + ": " + std::strerror(failure);
  return {};
}

}  // namespace

std::string RunInForeground(const std::string& path, int ttyFd) {
  // The shell shares the terminal and its process group: an interrupt or quit
  // typed there must not end the editor (system() does the same).
  struct sigaction ignore {}, oldInterrupt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInterrupt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  std::string error = StartAndWait(path);
  sigaction(SIGINT, &oldInterrupt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  TakeForeground(ttyFd);
  return error;
}

}  // namespace vx
