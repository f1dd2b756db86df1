/*
 * Checks whether a program's input, output and TERM suit a terminal, how available memory is read,
 * and how line ends change for raw mode. The first test runs a table of cases over a real
 * pseudo-terminal and a pipe; the others mostly pass text straight in.
 */
#include "platform/terminal/terminal_checks.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include "platform/terminal/terminal_modes.h"

namespace vx {
namespace {

TEST(TerminalChecks, TellsWhyAProgramCannotRunHere) {
  int master = -1, tty = -1;
  ASSERT_EQ(openpty(&master, &tty, nullptr, nullptr, nullptr), 0);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  struct Row {
    int input, output;
    const char* term;
    const char* problem;  // part of the message; "" when none
  };
  // Each failing row spoils one thing only, so its message can be pinned to that cause.
  const Row rows[] = {
      {pipeFds[0], tty, "xterm-256color", "standard input is not one"},
      {tty, pipeFds[1], "xterm-256color", "standard output is not one"},
      {tty, tty, nullptr, "TERM is not set"},
      {tty, tty, "", "TERM is not set"},
      {tty, tty, "dumb", "cannot place the cursor"},
      {tty, tty, "no-such-terminal-here", "has no terminfo entry"},
      {tty, tty, "../../etc/passwd", "has no terminfo entry"},
      {tty, tty, "xterm-256color", ""},
      {tty, tty, "tmux-256color", ""},
  };
  for (const Row& row : rows) {
    const std::string problem = TerminalProblem(row.input, row.output, row.term);
    const std::string term = row.term != nullptr ? row.term : "(unset)";
    // An empty text is found in any string, so the search below would pass whatever the message
    // said.
    if (*row.problem == 0) {
      EXPECT_EQ(problem, "") << term;
      continue;
    }
    EXPECT_EQ(problem.rfind("Vellumax needs a terminal: ", 0), 0u) << problem;
    EXPECT_NE(problem.find(row.problem), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
  }
  for (const int fd : {master, tty, pipeFds[0], pipeFds[1]}) close(fd);
}

TEST(TerminalChecks, ReadsAvailableMemoryInBytes) {
  // The kB figure is scaled: 2048 kB gives 2097152 bytes.
  EXPECT_EQ(MemAvailableBytes("MemTotal:  100 kB\nMemFree:   50 kB\nMemAvailable:    2048 kB\nBuffers: 1 kB\n"),
            std::optional<uint64_t>(2048 * 1024));
  // Without its line the result is empty; MemFree does not stand in.
  EXPECT_EQ(MemAvailableBytes("MemTotal:  100 kB\nMemFree:   50 kB\n"), std::nullopt);
  EXPECT_EQ(MemAvailableBytes("MemAvailable: lots\n"), std::nullopt);
  EXPECT_GT(AvailableMemory(), 0u);
}

TEST(TerminalModes, ConsoleTextGetsCarriageReturnsInRawMode) {
  // The line end after "two" already has its carriage return and gains no second one.
  EXPECT_EQ(WithCarriageReturns("one\ntwo\r\nthree\n"), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(WithCarriageReturns(""), "");
}

}  // namespace
}  // namespace vx
