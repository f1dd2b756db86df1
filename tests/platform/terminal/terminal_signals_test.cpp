#include "platform/terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_output.h"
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
    plan.SetFolder(folder.string());
    plan.SetFileName("PIC.ANS");
    plan.WatchPage(1, &modified, nullptr);
    plan.Watch(&store, &xms);
  }
  ~ModifiedPage() {
    ReleasePages(store, xms);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  int RecoveryFiles() const { return FilesStartingWith("recovered-2"); }
  // The recovery file the child wrote ("" for none).
  std::string RecoveryFile() const {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().starts_with("recovered-2")) return entry.path().string();
    }
    return {};
  }
  int FilesStartingWith(const std::string& start) const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      count += entry.path().filename().string().starts_with(start) ? 1 : 0;
    }
    return count;
  }
  // What the plan says on stderr once it wrote the page to `path`.
  static std::string KeptIn(const std::string& path) {
    return "Work not saved when Vellumax ended was kept in:\n  " + path + "\n";
  }

  fs::path folder;
  XmsDriver xms{false, 0};
  PageStore store;
  uint8_t modified = 1;  // the page's mark, where the program keeps it
  RecoveryPlan plan;
};

struct Ending {
  int signal = 0;          // the signal the child died of; 0 when it did not
  std::string terminal;    // what it wrote to its terminal and its stderr (one pipe here)
  bool hung = false;       // it did not end within seconds, and was killed
};

// The signals whose handlers the tests install, at their default action as a
// shell leaves them, whatever the test runner set.
void DefaultSignals() {
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) std::signal(signal, SIG_DFL);
  }
}

// Runs `end` in a child process whose handlers are installed, with the plan
// registered and the restore armed to write "LEAVE" to a pipe, which is its
// stderr too. `before` runs first, before the handlers are installed.
Ending RunChild(ModifiedPage& page, const std::function<void()>& end, const std::function<void()>& before = {}) {
  int terminal[2];
  if (pipe(terminal) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(terminal[0]);
    dup2(terminal[1], STDERR_FILENO);
    // The crashes are on purpose: no core files.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    DefaultSignals();
    if (before) before();
    std::string error;
    if (!terminal_signals::Install(error)) _exit(100);
    terminal_signals::SetRecoveryPlan(&page.plan);
    terminal_signals::Arm(terminal[1], -1, termios{}, "LEAVE");
    end();
    _exit(101);
  }
  close(terminal[1]);
  Ending ending;
  char bytes[256];
  // A child that hangs fails the test instead of stopping it.
  for (;;) {
    pollfd ready{terminal[0], POLLIN, 0};
    if (poll(&ready, 1, 10000) <= 0) {
      ending.hung = true;
      kill(child, SIGKILL);
      break;
    }
    const ssize_t count = read(terminal[0], bytes, sizeof bytes);
    if (count <= 0) break;
    ending.terminal.append(bytes, static_cast<size_t>(count));
  }
  close(terminal[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && !ending.hung) ending.signal = WTERMSIG(status);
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
      {"SIGTRAP", SIGTRAP, [] { raise(SIGTRAP); }},
      {"SIGSYS", SIGSYS, [] { raise(SIGSYS); }},
      {"SIGXCPU", SIGXCPU, [] { raise(SIGXCPU); }},
      {"SIGXFSZ", SIGXFSZ, [] { raise(SIGXFSZ); }},
      {"SIGPIPE", SIGPIPE, [] { raise(SIGPIPE); }},
      {"SIGUSR1", SIGUSR1, [] { raise(SIGUSR1); }},
      {"SIGUSR2", SIGUSR2, [] { raise(SIGUSR2); }},
      {"SIGALRM", SIGALRM, [] { raise(SIGALRM); }},
      {"SIGVTALRM", SIGVTALRM, [] { raise(SIGVTALRM); }},
      {"SIGPROF", SIGPROF, [] { raise(SIGPROF); }},
      {"SIGPWR", SIGPWR, [] { raise(SIGPWR); }},
      {"SIGSTKFLT", SIGSTKFLT, [] { raise(SIGSTKFLT); }},
      {"SIGIO", SIGIO, [] { raise(SIGIO); }},
      {"SIGRTMIN", SIGRTMIN, [] { raise(SIGRTMIN); }},
      {"SIGRTMAX", SIGRTMAX, [] { raise(SIGRTMAX); }},
      {"a pipe with no reader", SIGPIPE, [] {
         int ends[2];
         if (pipe(ends) != 0) return;
         close(ends[0]);
         [[maybe_unused]] const ssize_t ignored = write(ends[1], "x", 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModifiedPage page;
    const Ending ending = RunChild(page, c.end);
    EXPECT_EQ(ending.signal, c.signal);
    ASSERT_EQ(page.RecoveryFiles(), 1);
    // The terminal first, then where the work went.
    EXPECT_EQ(ending.terminal, "LEAVE" + ModifiedPage::KeptIn(page.RecoveryFile()));
  }
}

TEST(TerminalSignals, ASignalIgnoredBeforehandStaysIgnored) {
  ModifiedPage page;
  const Ending ending = RunChild(
      page, [] { raise(SIGUSR1); }, [] { std::signal(SIGUSR1, SIG_IGN); });
  EXPECT_EQ(ending.signal, 0);
  EXPECT_EQ(ending.terminal, "");
  EXPECT_EQ(page.RecoveryFiles(), 0);
}

// A FIFO has no reader at that moment: opening it for writing would wait for
// one, with the kill signals held.
TEST(TerminalSignals, AFifoNamedLikeTheListDoesNotHoldTheProgram) {
  ModifiedPage page;
  const fs::path list = page.folder / "recovered.list";
  ASSERT_EQ(mkfifo(list.c_str(), 0600), 0);
  const Ending ending = RunChild(page, [] { raise(SIGTERM); });
  EXPECT_FALSE(ending.hung);
  EXPECT_EQ(ending.signal, SIGTERM);
  EXPECT_EQ(page.RecoveryFiles(), 1);
  EXPECT_TRUE(fs::is_fifo(list));
}

// A full disk, as a file-size limit shows it: every folder refuses the page,
// nothing half written is left, and the user is told.
TEST(TerminalSignals, WorkThatCannotBeWrittenLeavesNoFileAndIsReported) {
  ModifiedPage page;
  const Ending ending = RunChild(page, [] { raise(SIGTERM); }, [] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{100, 100};
    setrlimit(RLIMIT_FSIZE, &small);
  });
  EXPECT_EQ(ending.signal, SIGTERM);
  EXPECT_EQ(page.FilesStartingWith("recovered-"), 0);
  EXPECT_EQ(ending.terminal, "LEAVEWork not saved on page 1 could not be written.\n");
}

// The save's temporary file exists while its bytes are written: a signal then
// (here the file-size limit's own, which ends this process) removes it.
TEST(TerminalSignals, ASaveCutShortLeavesNoTemporaryFile) {
  ModifiedPage page;
  const std::string target = (page.folder / "PIC.ANS").string();
  const Ending ending = RunChild(page, [&target] {
    // Room for the recovery file, not for the save.
    const rlimit small{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &small);
    WriteFileReplacing(SaveTarget{target, {}}, std::string(4096, 'x'));
  });
  EXPECT_EQ(ending.signal, SIGXFSZ);
  EXPECT_EQ(page.FilesStartingWith(".vellumax-"), 0);
  EXPECT_EQ(page.RecoveryFiles(), 1);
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
  page.modified = 0;
  const Ending ending = RunChild(page, [] { raise(SIGTERM); });
  EXPECT_EQ(ending.signal, SIGTERM);
  EXPECT_EQ(page.RecoveryFiles(), 0);
}

}  // namespace
}  // namespace vx
