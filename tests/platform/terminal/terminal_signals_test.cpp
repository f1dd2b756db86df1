#include "platform/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/page_memory.h"
#include "platform/recovery_plan.h"
#include "platform/xms.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// A page with a picture on it, marked modified, and a plan to write it to a
// temporary folder.
struct ModifiedPage {
  ModifiedPage() {
    std::string pattern = (fs::temp_directory_path() / "vellumax-signals-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    uint16_t maxPages = 1;
    EXPECT_TRUE(AllocatePages(store, xms, {80, 999}, false, 1 << 20, maxPages).allocated);
    for (int line = 0; line < 1000; ++line) std::fill_n(store.workingLines[line], 80, kBlankCell);
    store.workingLines[0][0] = Cell{'A', 0x1E};
    store.pages[0].modified = 1;
    plan.SetFolder(folder.string());
    plan.SetFileName("PIC.ANS");
    plan.Watch(&store, &xms);
  }
  ~ModifiedPage() {
    ReleasePages(store, xms);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  int RecoveryFiles() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      count += entry.path().filename().string().starts_with("recovered-2") ? 1 : 0;
    }
    return count;
  }

  fs::path folder;
  XmsDriver xms{false, 0};
  PageStore store;
  RecoveryPlan plan;
};

struct Ending {
  int signal = 0;          // the signal the child died of; 0 when it did not
  std::string terminal;    // what it wrote to its terminal (a pipe here)
};

// Runs `end` in a child process whose handlers are installed, with the plan
// registered and the restore armed to write "LEAVE" to a pipe.
Ending RunChild(ModifiedPage& page, const std::function<void()>& end) {
  int terminal[2];
  if (pipe(terminal) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(terminal[0]);
    // The crashes are on purpose: no core files.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::string error;
    if (!terminal_signals::Install(error)) _exit(100);
    terminal_signals::SetRecoveryPlan(&page.plan);
    terminal_signals::Arm(terminal[1], -1, termios{}, "LEAVE");
    end();
    _exit(101);
  }
  close(terminal[1]);
  Ending ending;
  char bytes[64];
  ssize_t count;
  while ((count = read(terminal[0], bytes, sizeof bytes)) > 0) ending.terminal.append(bytes, static_cast<size_t>(count));
  close(terminal[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
  return ending;
}

TEST(TerminalSignals, KillsHangUpAndCrashesWriteTheModifiedPagesThenGiveTheTerminalBack) {
  struct Case {
    const char* name;
    int signal;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, [] { raise(SIGTERM); }},
      {"SIGHUP", SIGHUP, [] { raise(SIGHUP); }},
      {"SIGINT", SIGINT, [] { raise(SIGINT); }},
      {"SIGQUIT", SIGQUIT, [] { raise(SIGQUIT); }},
      {"the terminal gone", SIGHUP, [] { terminal_signals::DieOfHangup(); }},
      {"SIGSEGV", SIGSEGV, [] { raise(SIGSEGV); }},
      {"SIGBUS", SIGBUS, [] { raise(SIGBUS); }},
      {"SIGFPE", SIGFPE, [] { raise(SIGFPE); }},
      {"SIGILL", SIGILL, [] { raise(SIGILL); }},
      {"abort", SIGABRT, [] { std::abort(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModifiedPage page;
    const Ending ending = RunChild(page, c.end);
    EXPECT_EQ(ending.signal, c.signal);
    EXPECT_EQ(ending.terminal, "LEAVE");
    EXPECT_EQ(page.RecoveryFiles(), 1);
  }
}

TEST(TerminalSignals, AFaultWhileWritingStillGivesTheTerminalBack) {
  ModifiedPage page;
  const Ending ending = RunChild(page, [&page] {
    // A line pointer the crash has spoilt: reading it faults in the handler.
    (void)page.store.workingLines.lines[5].release();
    page.store.workingLines.lines[5].reset(reinterpret_cast<Cell*>(uintptr_t{16}));
    raise(SIGTERM);
  });
  EXPECT_EQ(ending.signal, SIGSEGV);
  EXPECT_EQ(ending.terminal, "LEAVE");
  // The fault ended the writing: it was not tried again and again.
  EXPECT_EQ(page.RecoveryFiles(), 1);
}

TEST(TerminalSignals, NothingIsWrittenWithoutAModifiedPage) {
  ModifiedPage page;
  page.store.pages[0].modified = 0;
  const Ending ending = RunChild(page, [] { raise(SIGTERM); });
  EXPECT_EQ(ending.signal, SIGTERM);
  EXPECT_EQ(page.RecoveryFiles(), 0);
}

}  // namespace
}  // namespace vx
