#include "platform/terminal/terminal_platform.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/terminal/graphics_queries.h"
#include "platform/terminal/terminal_modes.h"
#include "vterm_screen.h"

namespace vx {
namespace {

using testing::VtermScreen;

// The real program's services in a child process on a pseudo-terminal. The
// test is the terminal: it reads what the child draws (into libvterm), types
// keys, and reads the child's results (key codes, messages) from a pipe.
// Deadlines only turn a hang into a failure; nothing measures speed.
class PtyChild {
 public:
  using Scenario = std::function<void(Platform&, int results)>;

  explicit PtyChild(const Scenario& scenario) {
    int results[2];
    if (pipe(results) != 0) return;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      close(results[0]);
      setenv("TERM", "xterm-256color", 1);
      setenv("COLORTERM", "truecolor", 1);
      std::string error;
      std::unique_ptr<TerminalPlatform> platform = TerminalPlatform::Open(error);
      if (!platform) {
        const uint16_t failure = 0xDEAD;
        [[maybe_unused]] ssize_t ignored = write(results[1], &failure, sizeof failure);
        _exit(2);
      }
      Platform services = platform->Services();
      scenario(services, results[1]);
      platform.reset();
      _exit(0);
    }
    close(results[1]);
    results_ = results[0];
    fcntl(master_, F_SETFL, O_NONBLOCK);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  }

  ~PtyChild() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (const int fd : {master_, slave_, results_}) {
      if (fd >= 0) close(fd);
    }
  }

  bool Started() const { return pid_ > 0 && master_ >= 0 && slave_ >= 0; }
  pid_t Pid() const { return pid_; }

  // Gives the terminal a new size; the kernel tells the child with SIGWINCH.
  void Resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  }
  // Whether the child has reported a value that the test has not read yet.
  bool HasResult() const {
    pollfd fd{results_, POLLIN, 0};
    return poll(&fd, 1, 0) > 0;
  }

  void Type(std::string_view bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

  // Reads the child's output until `done` holds; false after 10 s.
  bool ReadUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 50) > 0) Drain();
    }
    return true;
  }

  // The next value the child reported (0xFFFF when none came).
  uint16_t Result() {
    uint16_t value = 0xFFFF;
    size_t got = 0;
    ReadUntil([&] {
      pollfd fd{results_, POLLIN, 0};
      if (poll(&fd, 1, 0) > 0) {
        const ssize_t count = read(results_, reinterpret_cast<char*>(&value) + got, sizeof value - got);
        if (count <= 0) return true;
        got += static_cast<size_t>(count);
      }
      return got == sizeof value;
    });
    return got == sizeof value ? value : 0xFFFF;
  }

  // Waits for the child to end; its wait status.
  int Wait() {
    int status = 0;
    ReadUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    exited_ = true;
    Drain();
    return status;
  }

  termios Settings() const {
    termios settings{};
    tcgetattr(slave_, &settings);
    return settings;
  }

  const std::string& Output() const { return output_; }
  VtermScreen& Terminal() { return terminal_; }

 private:
  void Drain() {
    char bytes[4096];
    ssize_t count;
    while ((count = read(master_, bytes, sizeof bytes)) > 0) {
      output_.append(bytes, static_cast<size_t>(count));
      terminal_.Feed(std::string_view(bytes, static_cast<size_t>(count)));
    }
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;
  int results_ = -1;
  bool exited_ = false;
  std::string output_;
  VtermScreen terminal_{80, 25};
};

void Report(int results, uint16_t value) {
  [[maybe_unused]] const ssize_t ignored = write(results, &value, sizeof value);
}

bool Raw(const termios& settings) { return (settings.c_lflag & (ICANON | ECHO | ISIG)) == 0; }
bool Cooked(const termios& settings) {
  return (settings.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG) && (settings.c_oflag & OPOST) != 0;
}

TEST(TerminalPlatform, DrawsReadsKeysAndGivesTheTerminalBack) {
  PtyChild child([](Platform& platform, int results) {
    platform.host.ConsoleWrite("starting\n");
    platform.host.EnterEditorScreen();
    platform.screen.WriteText(0, 0, 0x1E, "Vellumax \xB0\xB1\xB2");
    platform.screen.MoveCursor(5, 3);
    Report(results, platform.keyboard.ReadKey());
    Report(results, platform.keyboard.ReadKey());
    Report(results, platform.keyboard.ReadKey());
    Report(results, platform.keyboard.ScrollLock());
    platform.host.LeaveEditorScreen();
    platform.host.ConsoleWrite("done\n");
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.ReadUntil([&] { return child.Terminal().RowText(0) == "Vellumax ░▒▓"; }))
      << "the screen never showed";
  EXPECT_TRUE(Raw(child.Settings()));
  EXPECT_EQ(child.Terminal().CursorColumn(), 4);
  EXPECT_EQ(child.Terminal().CursorRow(), 2);

  child.Type("\x1b[A");
  EXPECT_EQ(child.Result(), 0x48E0);
  child.Type("\x03");  // Ctrl+C is a key, not a signal
  EXPECT_EQ(child.Result(), 0x2E03);
  child.Type("\x1b[24~\x1b");  // F12, then ESC alone: Escape after the wait
  EXPECT_EQ(child.Result(), 0x011B);
  EXPECT_EQ(child.Result(), 1) << "F12 switched Scroll Lock on";

  EXPECT_EQ(child.Wait(), 0);
  EXPECT_TRUE(Cooked(child.Settings()));
  const std::string& output = child.Output();
  const size_t entered = output.find(kEnterEditorScreen);
  const size_t left = output.find(kLeaveEditorScreen);
  ASSERT_NE(entered, std::string::npos);
  ASSERT_NE(left, std::string::npos);
  EXPECT_LT(output.find("starting\r\n"), entered) << "console text before the editor screen";
  EXPECT_GT(output.find("done\r\n"), left) << "console text after it";
  EXPECT_NE(output.find("Vellumax [SCROLL LOCK]"), std::string::npos) << "Scroll Lock shows in the title";
}

// However the program ends while it has the editor screen, the terminal is
// given back: modes off, main screen, the settings it had.
TEST(TerminalPlatform, GivesTheTerminalBackOnEveryWayOut) {
  struct Way {
    const char* name;
    int signal;  // sent by the test; 0 when the program ends by itself
    int exitCode;
  };
  const Way ways[] = {
      {"SIGTERM", SIGTERM, 0}, {"SIGHUP", SIGHUP, 0},   {"SIGINT", SIGINT, 0},
      {"SIGSEGV", SIGSEGV, 0}, {"SIGABRT", SIGABRT, 0}, {"exit()", 0, 3},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    PtyChild child([&way](Platform& platform, int results) {
      platform.host.EnterEditorScreen();
      Report(results, 1);
      platform.keyboard.ReadKey();
      std::exit(way.exitCode);
    });
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.Result(), 1);
    EXPECT_TRUE(Raw(child.Settings()));
    if (way.signal != 0) {
      kill(child.Pid(), way.signal);
    } else {
      child.Type("q");
    }
    const int status = child.Wait();
    if (way.signal != 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == way.signal) << "status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == way.exitCode) << "status " << status;
    }
    EXPECT_TRUE(Cooked(child.Settings()));
    EXPECT_NE(child.Output().find(kLeaveEditorScreen), std::string::npos);
  }
}

TEST(TerminalPlatform, WaitsPollsAndFlushesKeys) {
  PtyChild child([](Platform& platform, int results) {
    platform.host.EnterEditorScreen();
    Report(results, platform.keyboard.WaitForInput(0).IsKey());
    Report(results, platform.keyboard.KeyPressed());
    Report(results, 1);  // ready for keys
    Report(results, platform.keyboard.WaitForInput(10000).IsKey());
    platform.keyboard.FlushKeys();
    Report(results, platform.keyboard.KeyPressed());
    Report(results, platform.keyboard.ReadKey());
  });
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.Result(), 0) << "nothing typed yet";
  EXPECT_EQ(child.Result(), 0);
  ASSERT_EQ(child.Result(), 1);
  child.Type("abc\x1b[A\x1b[<0;1;1M");
  EXPECT_EQ(child.Result(), 1);
  EXPECT_EQ(child.Result(), 0) << "the flush dropped every key typed";
  child.Type("z");
  EXPECT_EQ(child.Result(), 0x2C7A);
  EXPECT_EQ(child.Wait(), 0);
}

// The idle wait without a limit: it sleeps until input comes, redraws at once
// when the window is resized, and ends with a mouse report or a key, each as
// its event.
TEST(TerminalPlatform, WaitsWithoutLimitUntilInputComes) {
  PtyChild child([](Platform& platform, int results) {
    platform.host.EnterEditorScreen();
    platform.screen.WriteText(0, 0, 0x07, "editor");
    Report(results, 1);
    const InputEvent mouse = platform.keyboard.WaitForInput(Keyboard::kWaitWithoutLimit);
    Report(results, mouse.IsKey());
    Report(results, static_cast<uint16_t>(mouse.IsMouse() << 15 | mouse.mouse.column << 8 | mouse.mouse.row));
    const InputEvent key = platform.keyboard.WaitForInput(Keyboard::kWaitWithoutLimit);
    Report(results, key.IsKey());
    Report(results, key.key);
  });
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.Result(), 1);
  ASSERT_TRUE(child.ReadUntil([&] { return child.Terminal().RowText(0) == "editor"; }));
  const size_t before = child.Output().size();
  child.Resize(80, 30);
  ASSERT_TRUE(child.ReadUntil([&] { return child.Output().find("editor", before) != std::string::npos; }))
      << "no redraw after the resize";
  EXPECT_FALSE(child.HasResult()) << "the wait ended without input";
  child.Type("\x1b[<35;3;4M");
  EXPECT_EQ(child.Result(), 0) << "a mouse report ends the wait";
  EXPECT_EQ(child.Result(), 1 << 15 | 3 << 8 | 4) << "as a mouse event with the pointer's cell";
  child.Type("k");
  EXPECT_EQ(child.Result(), 1);
  EXPECT_EQ(child.Result(), 0x256B);
  EXPECT_EQ(child.Wait(), 0);
}

// Mouse reports that come while the program is busy: motion piles up into one
// change (only the last position matters), a button change always keeps its
// own event, and keys keep their place among them.
TEST(TerminalPlatform, DeliversMouseChangesInOrderWithMotionCoalesced) {
  PtyChild child([](Platform& platform, int results) {
    platform.host.EnterEditorScreen();
    platform.mouse.SetVerticalRange(0, 199);
    Report(results, 1);
    // Busy until the whole input has come (the pointer let go at 9,9).
    for (MouseReading reading = platform.mouse.State(); reading.column != 9 || reading.left;
         reading = platform.mouse.State()) {
      platform.clock.Wait(10);
    }
    for (int events = 0; events < 5; ++events) {
      const InputEvent event = platform.keyboard.WaitForInput(Keyboard::kWaitWithoutLimit);
      const MouseReading& at = event.mouse;
      Report(results, event.IsKey() ? event.key : static_cast<uint16_t>(at.column << 8 | at.row << 1 | at.left));
    }
  });
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.Result(), 1);
  // Two moves, a press, two drags, a release, a key.
  child.Type("\x1b[<35;3;4M\x1b[<35;5;6M\x1b[<0;5;6M\x1b[<32;7;8M\x1b[<32;9;9M\x1b[<0;9;9mk");
  EXPECT_EQ(child.Result(), 5 << 8 | 6 << 1) << "the two moves as one";
  EXPECT_EQ(child.Result(), 5 << 8 | 6 << 1 | 1) << "the press";
  EXPECT_EQ(child.Result(), 9 << 8 | 9 << 1 | 1) << "the two drags as one";
  EXPECT_EQ(child.Result(), 9 << 8 | 9 << 1) << "the release";
  EXPECT_EQ(child.Result(), 0x256B);
  EXPECT_EQ(child.Wait(), 0);
}

// A sequence cut between two reads, whose rest came while the program was busy
// with the keys before it (a paste): the rest waits unread, which is no pause
// after a lone ESC.
TEST(TerminalPlatform, TakesTheRestOfASequenceThatCameWhileTheProgramWasBusy) {
  PtyChild child([](Platform& platform, int results) {
    platform.host.EnterEditorScreen();
    Report(results, platform.keyboard.ReadKey());
    platform.clock.Wait(300);
    Report(results, platform.keyboard.ReadKey());
    Report(results, platform.keyboard.ReadKey());
  });
  ASSERT_TRUE(child.Started());
  child.Type("a\x1b");
  EXPECT_EQ(child.Result(), 0x1E61);
  child.Type("[Bz");
  EXPECT_EQ(child.Result(), 0x50E0) << "ESC and [B make Down";
  EXPECT_EQ(child.Result(), 0x2C7A);
  EXPECT_EQ(child.Wait(), 0);
}

// Mouse reports move the pointer; SetPosition moves it too until the real
// pointer moves; rows stay within the vertical range.
TEST(TerminalPlatform, FollowsTheMouse) {
  PtyChild child([](Platform& platform, int results) {
    platform.host.EnterEditorScreen();
    platform.mouse.SetVerticalRange(0, 199);
    auto report = [&] {
      const MouseReading reading = platform.mouse.State();
      Report(results, static_cast<uint16_t>(reading.column << 8 | reading.row));
      Report(results, static_cast<uint16_t>(reading.left | reading.right << 1));
    };
    // Each mouse change is its own event (a key would end a drag).
    auto changes = [&](int count) {
      for (int taken = 0; taken < count; ++taken) platform.keyboard.WaitForInput(Keyboard::kWaitWithoutLimit);
    };
    Report(results, platform.mouse.Reset());
    changes(1);
    report();
    platform.mouse.SetPosition(3, 4);
    report();
    changes(2);
    report();
    changes(1);
    report();
    platform.mouse.WaitRelease();
    report();
  });
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.Result(), 1) << "a mouse on an interactive terminal";
  child.Type("\x1b[<0;10;5M");
  EXPECT_EQ(child.Result(), 10 << 8 | 5);
  EXPECT_EQ(child.Result(), 1) << "left held";
  EXPECT_EQ(child.Result(), 3 << 8 | 4) << "the pointer set by the program";
  EXPECT_EQ(child.Result(), 1);
  child.Type("\x1b[<0;10;5m\x1b[<2;10;5M");  // left up, right down, in place
  EXPECT_EQ(child.Result(), 3 << 8 | 4) << "still where the program put it";
  EXPECT_EQ(child.Result(), 2) << "right held";
  child.Type("\x1b[<34;20;40M");  // dragged below the range
  EXPECT_EQ(child.Result(), 20 << 8 | 25);
  EXPECT_EQ(child.Result(), 2);
  child.Type("\x1b[<2;20;40m");
  EXPECT_EQ(child.Result(), 20 << 8 | 25);
  EXPECT_EQ(child.Result(), 0) << "WaitRelease returned once the button was up";
  EXPECT_EQ(child.Wait(), 0);
}

// A press whose release never comes (lost, or the release of the other
// button), or the window losing the focus: a key still comes through, and it
// and the focus-out end the drag, so that waiting for the release ends too.
TEST(TerminalPlatform, AKeyOrTheFocusLeavingEndsADrag) {
  PtyChild child([](Platform& platform, int results) {
    platform.host.EnterEditorScreen();
    platform.mouse.SetVerticalRange(0, 199);
    auto report = [&](const InputEvent& event) {
      Report(results, event.IsKey() ? event.key : static_cast<uint16_t>(0x8000 | event.mouse.left | event.mouse.right << 1));
    };
    auto next = [&] { report(platform.keyboard.WaitForInput(Keyboard::kWaitWithoutLimit)); };
    next();  // the press
    platform.mouse.WaitRelease();
    Report(results, 1);
    next();  // the release
    next();  // the key
    next();  // the next press
    platform.mouse.WaitRelease();
    Report(results, 1);
    next();  // the release
  });
  ASSERT_TRUE(child.Started());
  child.Type("\x1b[<0;10;5M\x1b[<2;10;5m");  // left down, right up
  EXPECT_EQ(child.Result(), 0x8001) << "left held";
  child.Type("x");
  EXPECT_EQ(child.Result(), 1) << "the key ended the wait for the release";
  EXPECT_EQ(child.Result(), 0x8000) << "the release the key brought, before it";
  EXPECT_EQ(child.Result(), 0x2D78) << "the key kept";
  child.Type("\x1b[<2;10;5M");  // right down
  EXPECT_EQ(child.Result(), 0x8002);
  child.Type("\x1b[O");  // the window lost the focus
  EXPECT_EQ(child.Result(), 1) << "the focus-out ended the wait for the release";
  EXPECT_EQ(child.Result(), 0x8000) << "the release the focus-out brought";
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_NE(child.Output().find("\x1b[?1004h"), std::string::npos) << "focus reports on";
  EXPECT_NE(child.Output().find("\x1b[?1004l", child.Output().find("\x1b[?1004h")), std::string::npos)
      << "and off again when the terminal is given back";
}

// Before the editor screen (while the start-up report shows) the terminal
// echoes nothing: typed keys wait for the editor instead of landing in the
// console text.
TEST(TerminalPlatform, EchoesNothingFromTheFirstMoment) {
  PtyChild child([](Platform& platform, int results) {
    platform.host.ConsoleWrite("report\n");
    Report(results, 1);
    platform.clock.Wait(300);
    platform.host.EnterEditorScreen();
    Report(results, platform.keyboard.ReadKey());
    platform.host.LeaveEditorScreen();
    platform.host.ConsoleWrite("done\n");
  });
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.Result(), 1);
  EXPECT_EQ(child.Settings().c_lflag & ECHO, 0u) << "no echo before the editor screen";
  child.Type("xyz");
  EXPECT_EQ(child.Result(), 0x2D78) << "the key typed early reaches the editor";
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_TRUE(Cooked(child.Settings()));
  EXPECT_EQ(child.Output().find("xyz"), std::string::npos) << "echoed: " << child.Output();
}

// A stop signal gives the terminal back; the program takes it again and
// redraws when it runs on. (The child's process group has no shell, so the
// kernel drops the stop itself: the program runs on at once.)
TEST(TerminalPlatform, TakesTheTerminalAgainAfterAStopSignal) {
  PtyChild child([](Platform& platform, int results) {
    platform.host.EnterEditorScreen();
    platform.screen.WriteText(0, 0, 0x07, "editor");
    Report(results, 1);
    Report(results, platform.keyboard.ReadKey());
  });
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.Result(), 1);
  ASSERT_TRUE(child.ReadUntil([&] { return child.Terminal().RowText(0) == "editor"; }));
  const size_t before = child.Output().size();
  kill(child.Pid(), SIGTSTP);
  ASSERT_TRUE(child.ReadUntil([&] {
    const std::string_view after = std::string_view(child.Output()).substr(before);
    return after.find(kLeaveEditorScreen) != std::string_view::npos &&
           after.find(kEnterEditorScreen) != std::string_view::npos && Raw(child.Settings()) &&
           child.Terminal().RowText(0) == "editor";
  })) << "left, entered again and redrawn";
  child.Type("\x1b[B");
  EXPECT_EQ(child.Result(), 0x50E0);
  EXPECT_EQ(child.Wait(), 0);
}

TEST(TerminalPlatform, RunsTheShellWithTheTerminalGivenBack) {
  PtyChild child([](Platform& platform, int results) {
    platform.host.EnterEditorScreen();
    platform.screen.WriteText(0, 0, 0x07, "editor");
    setenv("SHELL", "/no/such/shell", 1);
    const std::string missing = platform.host.RunShell();
    Report(results, missing.find("/no/such/shell") != std::string::npos && missing.find('\n') == std::string::npos);
    setenv("SHELL", "/bin/true", 1);
    Report(results, platform.host.RunShell().empty());
    Report(results, platform.keyboard.ReadKey());
  });
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.Result(), 1) << "a shell that cannot start gives a one-line reason";
  EXPECT_EQ(child.Result(), 1);
  child.Type("x");
  EXPECT_EQ(child.Result(), 0x2D78) << "keys arrive again after the shell";
  ASSERT_TRUE(child.ReadUntil([&] { return child.Terminal().RowText(0) == "editor"; }))
      << "the screen is drawn again after the shell";
  EXPECT_EQ(child.Wait(), 0);
}

// A frame drawn on a terminal that answers none of the graphics queries: after
// a short wait it is shown as symbols, with its caption; a key typed meanwhile
// is not lost; closing it brings the text screen back whole.
TEST(TerminalPlatform, ShowsAFrameWhereTheTerminalAnswersNothing) {
  PtyChild child([](Platform& platform, int results) {
    unsetenv("VELLUMAX_GRAPHICS");
    platform.host.EnterEditorScreen();
    platform.screen.WriteText(0, 0, 0x07, "editor");
    platform.video.SetMode(VideoAdapter::kMode320x200);
    const std::vector<uint8_t> red(64000, 12);
    platform.video.WriteWindow(0, red);
    Report(results, 1);
    platform.graphics.Show(platform.video.VisibleFrame(), "the caption");
    Report(results, platform.keyboard.ReadKey());
    Report(results, platform.keyboard.ReadKey());
    platform.video.SetMode(VideoAdapter::kTextMode);
    platform.graphics.Close();
    Report(results, platform.keyboard.ReadKey());
  });
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.Result(), 1);
  child.Type("a");
  EXPECT_EQ(child.Result(), 0x1E61) << "the key typed during the queries arrives";
  ASSERT_TRUE(child.ReadUntil([&] { return child.Terminal().RowText(24) == "the caption"; })) << "no frame shown";
  EXPECT_NE(child.Output().find(kDeviceQueries), std::string::npos);
  EXPECT_EQ(child.Output().find("\x1b_G"), std::string::npos) << "no kitty query without an answer to DA1";
  EXPECT_NE(child.Terminal().RowText(0), "editor");
  child.Type("c");
  EXPECT_EQ(child.Result(), 0x2E63);
  ASSERT_TRUE(child.ReadUntil([&] { return child.Terminal().RowText(0) == "editor"; })) << "no text screen after";
  EXPECT_EQ(child.Terminal().RowText(24), "");
  child.Type("b");
  EXPECT_EQ(child.Result(), 0x3062);
  EXPECT_EQ(child.Wait(), 0);
}

// The terminal's answers are taken out of the input: the keys typed between
// them arrive, nothing of the answers does, and the frame goes out as kitty
// graphics.
TEST(TerminalPlatform, GraphicsAnswersDoNotReachTheKeys) {
  PtyChild child([](Platform& platform, int results) {
    unsetenv("VELLUMAX_GRAPHICS");
    platform.host.EnterEditorScreen();
    platform.video.SetMode(VideoAdapter::kMode320x200);
    platform.graphics.Show(platform.video.VisibleFrame(), "kitty");
    Report(results, platform.keyboard.ReadKey());
    Report(results, platform.keyboard.ReadKey());
    Report(results, platform.keyboard.ReadKey());
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.ReadUntil([&] { return child.Output().find(kDeviceQueries) != std::string::npos; }));
  child.Type("x\x1b[6;16;8t\x1b[?62;4c");
  ASSERT_TRUE(child.ReadUntil([&] { return child.Output().find(kKittyQuery) != std::string::npos; }));
  child.Type("\x1b_Gi=31;OK\x1b\\y\x1b[?62;4c");
  EXPECT_EQ(child.Result(), 0x2D78);
  EXPECT_EQ(child.Result(), 0x1579);
  child.Type("z");
  EXPECT_EQ(child.Result(), 0x2C7A);
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_NE(child.Output().find("\x1b_Ga=T"), std::string::npos) << "the frame as a kitty picture";
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// Pointer positions in pixels (mode 1016): switched on with the mouse, used
// once the terminal answers that it reports them, divided by the cell's size
// in pixels (here 10 x 16) into the cell and the half of it; without a cell
// size the program asks for cell reports again.
TEST(TerminalPlatform, TakesPixelPointerReportsOnceTheTerminalSaysSo) {
  for (const bool pixelsKnown : {true, false}) {
    SCOPED_TRACE(pixelsKnown ? "cell size known" : "no cell size");
    PtyChild child([pixelsKnown](Platform& platform, int results) {
      winsize size{};
      size.ws_col = 80;
      size.ws_row = 25;
      size.ws_xpixel = pixelsKnown ? 800 : 0;
      size.ws_ypixel = pixelsKnown ? 400 : 0;
      ioctl(STDIN_FILENO, TIOCSWINSZ, &size);
      platform.host.EnterEditorScreen();
      platform.mouse.SetVerticalRange(0, 199);
      for (int change = 0; change < 3; ++change) {
        platform.keyboard.WaitForInput(Keyboard::kWaitWithoutLimit);
        const MouseReading reading = platform.mouse.State();
        Report(results, static_cast<uint16_t>(reading.column << 8 | reading.row));
        Report(results, static_cast<uint16_t>(reading.half));
      }
    });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.ReadUntil([&] { return child.Output().find("\x1b[?1016$p") != std::string::npos; }));
    EXPECT_LT(child.Output().find("\x1b[?1016h"), child.Output().find("\x1b[?1016$p"));
    // Before the answer a report is in cells.
    child.Type("\x1b[<35;3;4M");
    EXPECT_EQ(child.Result(), 3 << 8 | 4);
    EXPECT_EQ(child.Result(), 0);
    child.Type("\x1b[?1016;1$y\x1b[<35;115;92M");
    if (pixelsKnown) {
      EXPECT_EQ(child.Result(), 12 << 8 | 6) << "x 115, y 92: column 12, row 6";
      EXPECT_EQ(child.Result(), 1) << "12 pixels down a 16-pixel cell: the lower half";
      child.Type("\x1b[<35;1;81M");
      EXPECT_EQ(child.Result(), 1 << 8 | 6);
      EXPECT_EQ(child.Result(), 0);
    } else {
      EXPECT_EQ(child.Result(), 80 << 8 | 25) << "taken as cells, clamped to the screen";
      EXPECT_EQ(child.Result(), 0);
      ASSERT_TRUE(child.ReadUntil([&] { return child.Output().find("\x1b[?1016l") != std::string::npos; }));
      child.Type("\x1b[<35;7;8M");
      EXPECT_EQ(child.Result(), 7 << 8 | 8);
      EXPECT_EQ(child.Result(), 0);
    }
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_NE(child.Output().rfind("\x1b[?1016l"), std::string::npos) << "off again on the way out";
  }
}

}  // namespace
}  // namespace vx
