#include "platform/terminal/terminal_session.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/terminal/screen_text.h"
#include "platform/terminal/shell.h"
#include "platform/terminal/terminal_checks.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_signals.h"

namespace vx {

namespace {

// Polling loops present at most this often; waiting calls present at once.
constexpr uint64_t kPresentIntervalMs = 15;
// Half a blink period: blinking cells change about twice a second.
constexpr uint64_t kBlinkHalfPeriodMs = 250;
// How long the graphics queries wait for the terminal's answers. A terminal
// answers at once; over a slow connection the answers that come late are
// dropped by the key decoder's sequence guard.
constexpr int kGraphicsAnswerWaitMs = 300;

}  // namespace

TerminalSession::TerminalSession(int inputFd, int outputFd, const termios& saved, ColourMode mode,
                                 std::unique_ptr<KeyDecoder> decoder, TextScreen& screen)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      saved_(saved),
      colourMode_(mode),
      decoder_(std::move(decoder)),
      screen_(screen),
      presenter_(mode) {
  const TerminalSize size = QueryTerminalSize(outputFd_);
  presenter_.SetTerminalSize(size.columns, size.rows);
  TakeQuietMode();
}

TerminalSession::~TerminalSession() {
  if (inEditorScreen_) LeaveEditorScreen();
  GiveQuietModeBack();
}

// From the first moment the terminal echoes nothing: keys typed while the
// start-up report shows would otherwise land in the console text, glued to
// whatever the program prints next. They wait, unseen, for the editor.
void TerminalSession::TakeQuietMode() {
  termios quiet = QuietMode(saved_);
  if (tcsetattr(inputFd_, TCSANOW, &quiet) != 0) return;
  quiet_ = true;
  terminal_signals::Arm(outputFd_, inputFd_, saved_, {});
}

void TerminalSession::GiveQuietModeBack() {
  if (!quiet_) return;
  quiet_ = false;
  tcsetattr(inputFd_, TCSANOW, &saved_);
  terminal_signals::Disarm();
}

// --- output

void TerminalSession::ApplyEditorModes() {
  const termios raw = RawMode(saved_);
  tcsetattr(inputFd_, TCSANOW, &raw);
  // Armed before the first mode is switched on, so that no way out leaves the
  // terminal half set up.
  terminal_signals::Arm(outputFd_, inputFd_, saved_, kLeaveEditorScreen);
  // Pixel mouse reports start again only once the terminal says so.
  pixelReports_ = false;
  pointerHalf_ = 0;
  WriteOutput(kEnterEditorScreen);
  WriteOutput(TitleBytes(scrollLock_));
  const TerminalSize size = QueryTerminalSize(outputFd_);
  presenter_.SetTerminalSize(size.columns, size.rows);
  presenter_.Invalidate();
  if (graphics_) graphics_->Invalidate();
}

void TerminalSession::EnterEditorScreen() {
  if (inEditorScreen_) return;
  quiet_ = false;
  inEditorScreen_ = true;
  ApplyEditorModes();
  Present();
}

void TerminalSession::LeaveEditorScreen() {
  if (!inEditorScreen_) return;
  WriteOutput(kLeaveEditorScreen);
  tcsetattr(inputFd_, TCSANOW, &saved_);
  terminal_signals::Disarm();
  inEditorScreen_ = false;
}

void TerminalSession::Present() {
  HandleSignals();
  if (!inEditorScreen_) return;
  if (graphicsShown_) {
    graphics_->Present(output_);
  } else {
    presenter_.Present(screen_, CurrentBlinkPhase(), output_);
  }
  WriteOutput(output_);
  output_.clear();
  lastPresent_ = Milliseconds();
}

void TerminalSession::PresentThrottled() {
  if (Milliseconds() - lastPresent_ >= kPresentIntervalMs) Present();
}

void TerminalSession::ConsoleWrite(std::string_view text) {
  if (inEditorScreen_) {
    WriteOutput(WithCarriageReturns(text));
  } else {
    WriteOutput(text);
  }
}

void TerminalSession::ConsoleWaitForKey() {
  const bool console = !inEditorScreen_;
  if (console) {
    // Armed first, so that a signal during the wait gives the terminal back.
    terminal_signals::Arm(outputFd_, inputFd_, saved_, {});
    const termios raw = RawMode(saved_);
    tcsetattr(inputFd_, TCSANOW, &raw);
  }
  while (!HasKey()) PumpInput(-1);
  TakeKey();
  if (console) {
    tcsetattr(inputFd_, TCSANOW, &saved_);
    terminal_signals::Disarm();
  }
}

void TerminalSession::ConsoleWriteScreen(const TextScreen& screen, int rows) {
  ConsoleWrite(ScreenRowsAsText(screen, rows, colourMode_));
}

void TerminalSession::Bell() { WriteOutput("\a"); }

// --- graphics

void TerminalSession::ShowGraphics(const GraphicsFrame& frame, std::string_view caption) {
  if (!graphics_) graphics_ = std::make_unique<GraphicsPresenter>(ChooseGraphicsOutput(), colourMode_);
  graphics_->SetTerminalSize(CurrentGeometry());
  graphics_->SetFrame(frame, caption);
  graphicsShown_ = true;
  Present();
}

void TerminalSession::CloseGraphics() {
  if (!graphicsShown_) return;
  graphicsShown_ = false;
  graphics_->Clear(output_);
  if (inEditorScreen_) WriteOutput(output_);
  output_.clear();
  presenter_.Invalidate();
  Present();
}

TerminalGeometry TerminalSession::CurrentGeometry() const {
  const TerminalSize size = QueryTerminalSize(outputFd_);
  TerminalGeometry geometry{size.columns, size.rows, graphicsReplies_.cellWidth, graphicsReplies_.cellHeight};
  winsize window{};
  if (ioctl(outputFd_, TIOCGWINSZ, &window) == 0 && window.ws_xpixel > 0 && window.ws_ypixel > 0) {
    geometry.cellWidth = window.ws_xpixel / size.columns;
    geometry.cellHeight = window.ws_ypixel / size.rows;
  }
  return geometry;
}

GraphicsOutput TerminalSession::ChooseGraphicsOutput() {
  if (const auto chosen = GraphicsOutputFromEnvironment(std::getenv("VELLUMAX_GRAPHICS"))) return *chosen;
  if (!inEditorScreen_) return GraphicsOutput::Symbols;
  graphicsReplies_ = AskGraphicsQueries();
  return vx::ChooseGraphicsOutput(graphicsReplies_);
}

GraphicsReplies TerminalSession::AskGraphicsQueries() {
  GraphicsReplies replies = AskTerminal(kDeviceQueries);
  if (replies.attributes && replies.terminalClass >= kLeastKittyQueryClass) {
    replies.kitty = AskTerminal(kKittyQuery).kitty;
  }
  return replies;
}

GraphicsReplies TerminalSession::AskTerminal(std::string_view queries) {
  WriteOutput(queries);
  ReplyReader reader;
  std::string input;
  const uint64_t deadline = Milliseconds() + kGraphicsAnswerWaitMs;
  while (!reader.Replies().attributes) {
    const uint64_t now = Milliseconds();
    if (now >= deadline) break;
    pollfd terminal{inputFd_, POLLIN, 0};
    const int ready = poll(&terminal, 1, static_cast<int>(deadline - now));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (terminal.revents & POLLIN) == 0) break;
    char bytes[1024];
    const ssize_t got = read(inputFd_, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // An end of file is found again by the key decoder's next read.
    if (got <= 0) break;
    input += reader.Feed(std::string_view(bytes, static_cast<size_t>(got)));
  }
  input += reader.Flush();
  if (!input.empty()) decoder_->Push(input);
  return reader.Replies();
}

void TerminalSession::WriteOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(outputFd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      pollfd output{outputFd_, POLLOUT, 0};
      poll(&output, 1, 100);
    } else {
      return;  // the terminal is gone; SIGHUP or the next read ends the program
    }
  }
}

BlinkPhase TerminalSession::CurrentBlinkPhase() const {
  return (Milliseconds() / kBlinkHalfPeriodMs) % 2 == 0 ? BlinkPhase::Shown : BlinkPhase::Hidden;
}

int TerminalSession::BlinkBoundedWait(int milliseconds) const {
  if (!inEditorScreen_ || graphicsShown_ || !presenter_.ShowsBlinkingCells()) return milliseconds;
  const int toFlip = static_cast<int>(kBlinkHalfPeriodMs - Milliseconds() % kBlinkHalfPeriodMs);
  return milliseconds < 0 ? toFlip : std::min(milliseconds, toFlip);
}

bool TerminalSession::HandleSignals() {
  bool handled = false;
  if (terminal_signals::TakeContinued()) {
    if (inEditorScreen_) {
      ApplyEditorModes();
      handled = true;
    } else if (quiet_) {
      TakeQuietMode();
    }
  }
  if (terminal_signals::TakeResize()) {
    const TerminalSize size = QueryTerminalSize(outputFd_);
    presenter_.SetTerminalSize(size.columns, size.rows);
    // Terminals differ in what they keep of the window on a resize (some
    // reflow, some clear): redraw all of it.
    presenter_.Invalidate();
    if (pixelReports_) {
      // A new font size comes with a resize: pixels divide by the new cell.
      const TerminalGeometry geometry = CurrentGeometry();
      if (geometry.cellWidth > 0 && geometry.cellHeight > 1) {
        cellWidth_ = geometry.cellWidth;
        cellHeight_ = geometry.cellHeight;
      }
    }
    if (graphics_) {
      graphics_->SetTerminalSize(CurrentGeometry());
      graphics_->Invalidate();
    }
    handled = true;
  }
  return handled;
}

// --- input

InputEvent TerminalSession::TakeInput() {
  const InputEvent event = input_.front();
  input_.pop_front();
  return event;
}

bool TerminalSession::HasKey() {
  while (!input_.empty() && input_.front().IsMouse()) input_.pop_front();
  return !input_.empty();
}

uint16_t TerminalSession::TakeKey() { return TakeInput().key; }

// A key ends a drag: a press whose release never came (a report lost, the
// pointer let go outside the window) would otherwise hold the buttons down for
// ever. So does the window losing the focus. The release comes before the key.
void TerminalSession::Take(const TerminalEvent& event) {
  switch (event.kind) {
    case TerminalEvent::Kind::Key:
      ReleaseButtons();
      input_.push_back(InputEvent::KeyPress(event.key));
      break;
    case TerminalEvent::Kind::FocusOut: ReleaseButtons(); break;
    case TerminalEvent::Kind::Mouse: TakeMouse(event.mouse); break;
    case TerminalEvent::Kind::PixelMouseMode: TakePixelMouseAnswer(event.modeAnswer); break;
    case TerminalEvent::Kind::ScrollLockToggle:
      scrollLock_ = !scrollLock_;
      if (inEditorScreen_) WriteOutput(TitleBytes(scrollLock_));
      break;
  }
}

void TerminalSession::TakePixelMouseAnswer(int answer) {
  if (!inEditorScreen_ || (answer != 1 && answer != 3)) {
    pixelReports_ = false;
    return;
  }
  const TerminalGeometry geometry = CurrentGeometry();
  cellWidth_ = geometry.cellWidth;
  cellHeight_ = geometry.cellHeight;
  pixelReports_ = cellWidth_ > 0 && cellHeight_ > 1;
  if (!pixelReports_ && answer == 1) WriteOutput(kCellMouseReports);
}

void TerminalSession::TakeMouse(const MouseReport& cellOrPixelReport) {
  MouseReport report = cellOrPixelReport;
  int half = 0;
  if (pixelReports_) {
    // Pixels counted from 1: the cell, and the half of it, they fall in.
    const int x = std::max(0, report.column - 1), y = std::max(0, report.row - 1);
    report.column = x / cellWidth_ + 1;
    report.row = y / cellHeight_ + 1;
    half = (y % cellHeight_) * 2 >= cellHeight_ ? 1 : 0;
  }
  const MouseReading before = MouseState();
  if (report.column != pointerColumn_ || report.row != pointerRow_ || half != pointerHalf_) virtualPointer_ = false;
  pointerColumn_ = report.column;
  pointerRow_ = report.row;
  pointerHalf_ = half;
  const bool down = report.action == MouseReport::Action::Press || report.action == MouseReport::Action::Drag;
  switch (report.action) {
    case MouseReport::Action::Motion:
      // Motion without a button: whatever was held has been let go.
      left_ = right_ = false;
      break;
    case MouseReport::Action::Release:
      if (report.button == MouseReport::Button::Left || report.button == MouseReport::Button::None) left_ = false;
      if (report.button == MouseReport::Button::Right || report.button == MouseReport::Button::None) right_ = false;
      break;
    default:
      if (report.button == MouseReport::Button::Left) left_ = down;
      if (report.button == MouseReport::Button::Right) right_ = down;
      break;
  }
  // Reports that change nothing the program can read (the middle button, a
  // wheel) are no event.
  if (const MouseReading after = MouseState(); after != before) QueueMouseChange(before, after);
}

void TerminalSession::ReleaseButtons() {
  if (!left_ && !right_) return;
  const MouseReading before = MouseState();
  left_ = right_ = false;
  QueueMouseChange(before, MouseState());
}

// Motion that piles up while the program is busy is one change: only where the
// pointer is now matters. A change of the buttons always keeps its own event,
// at the cell where it happened (where a drag began), so that no click is lost.
void TerminalSession::QueueMouseChange(const MouseReading& before, const MouseReading& after) {
  const bool motion = after.left == before.left && after.right == before.right;
  if (motion && queuedMotion_ && !input_.empty() && input_.back().IsMouse()) {
    input_.back().mouse = after;
    return;
  }
  input_.push_back(InputEvent::MouseChange(after));
  queuedMotion_ = motion;
}

void TerminalSession::Decode(bool force, bool& decodedSomething) {
  TerminalEvent event;
  for (;;) {
    const KeyDecoder::Status status = force ? decoder_->NextForced(event) : decoder_->Next(event);
    switch (status) {
      case KeyDecoder::Status::Event:
        Take(event);
        decodedSomething = true;
        force = false;
        // A sequence found incomplete after this event is a new one: its wait
        // starts now.
        incomplete_ = false;
        continue;
      case KeyDecoder::Status::Incomplete:
        if (!incomplete_) incompleteSince_ = Milliseconds();
        incomplete_ = true;
        // A forced read that still finds the sequence incomplete would only
        // find it so again: start the wait anew.
        if (force) incompleteSince_ = Milliseconds();
        return;
      case KeyDecoder::Status::Closed: terminal_signals::DieOfHangup();
      case KeyDecoder::Status::Empty: incomplete_ = false; return;
    }
  }
}

bool TerminalSession::PumpInput(int milliseconds) {
  const uint64_t deadline = milliseconds < 0 ? UINT64_MAX : Milliseconds() + static_cast<uint64_t>(milliseconds);
  bool decoded = false;
  for (bool first = true;; first = false) {
    if (HandleSignals()) return false;
    Decode(false, decoded);
    // libtermkey tells a lone ESC from the start of a sequence by a pause. The
    // pause counts only once the terminal has nothing more ready: while the
    // program works through a long paste, the rest of a sequence cut by a
    // read waits unread, and is no pause.
    const int wait = decoder_->WaitTime();
    if (incomplete_ && Milliseconds() - incompleteSince_ >= static_cast<uint64_t>(wait) && !InputReady()) {
      Decode(true, decoded);
    }
    if (decoded) return true;
    const uint64_t now = Milliseconds();
    if (!first && now >= deadline) return false;
    int timeout = -1;
    if (deadline != UINT64_MAX) timeout = static_cast<int>(deadline - std::min(now, deadline));
    if (incomplete_) {
      const int left = std::max(0, wait - static_cast<int>(now - incompleteSince_));
      timeout = timeout < 0 ? left : std::min(timeout, left);
    }
    pollfd fds[2] = {{inputFd_, POLLIN, 0}, {terminal_signals::WakeFd(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    if ((fds[1].revents & POLLIN) != 0) terminal_signals::DrainWake();
    if ((fds[0].revents & POLLNVAL) != 0) terminal_signals::DieOfHangup();
    // A hang-up reads as end of file, which the decoder reports as Closed.
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) decoder_->ReadFrom(inputFd_);
  }
}

bool TerminalSession::InputReady() const {
  pollfd input{inputFd_, POLLIN, 0};
  return poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0;
}

void TerminalSession::FlushKeys() {
  // Everything the terminal has ready, within reason: a paste that keeps
  // coming must not keep the program here.
  for (int reads = 0; reads < 64; ++reads) {
    pollfd input{inputFd_, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0 || (input.revents & POLLIN) == 0) break;
    decoder_->ReadFrom(inputFd_);
  }
  bool decoded = false;
  Decode(false, decoded);
  if (incomplete_) Decode(true, decoded);
  incomplete_ = false;
  input_.clear();
}

// --- mouse

MouseReading TerminalSession::MouseState() const {
  MouseReading reading;
  const Viewport& view = presenter_.CurrentViewport();
  reading.column = virtualPointer_ ? virtualColumn_ : pointerColumn_ + view.columnOffset;
  reading.row = virtualPointer_ ? virtualRow_ : pointerRow_ + view.rowOffset;
  reading.column = std::clamp(reading.column, 1, TextScreen::kColumns);
  reading.row = std::clamp(reading.row, firstMouseRow_, std::max(firstMouseRow_, lastMouseRow_));
  reading.left = left_;
  reading.right = right_;
  reading.half = virtualPointer_ ? 0 : pointerHalf_;
  return reading;
}

void TerminalSession::SetVirtualPointer(int column, int row) {
  virtualPointer_ = true;
  virtualColumn_ = column;
  virtualRow_ = row;
}

void TerminalSession::SetMouseRows(int firstRow, int lastRow) {
  firstMouseRow_ = std::max(1, firstRow);
  lastMouseRow_ = std::max(firstMouseRow_, lastRow);
}

uint64_t TerminalSession::Milliseconds() const {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// --- the shell

std::string TerminalSession::RunShell(const std::string& shell) {
  const bool wasInEditorScreen = inEditorScreen_;
  LeaveEditorScreen();
  std::string error = RunInForeground(shell, inputFd_);
  if (wasInEditorScreen) EnterEditorScreen();
  return error;
}

}  // namespace vx
