/*
 * Opens the terminal in steps that can each fail, then builds one object that owns the services.
 * The keyboard, speaker, clock, mouse, host and graphics are all constructed on the same session,
 * which in turn is given the text screen.
 */
#include "platform/terminal/terminal_platform.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/terminal_checks.h"
#include "platform/terminal/terminal_services.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/termkey_library.h"
#include "platform/recovery_plan.h"
#include "platform/xms.h"

namespace vx {

namespace {

class RealTerminalPlatform final : public TerminalPlatform {
 public:
  // Members are built in the order they are declared, not the order written here: screen_ must
  // stay ahead of session_, and session_ ahead of the services that take it.
  RealTerminalPlatform(const termios& saved, ColourMode mode, std::unique_ptr<KeyDecoder> decoder)
      : session_(STDIN_FILENO, STDOUT_FILENO, saved, mode, std::move(decoder), screen_),
        keyboard_(session_),
        speaker_(session_),
        clock_(session_),
        mouse_(session_),
        host_(session_),
        graphics_(session_) {
    terminal_signals::SetRecoveryPlan(&recovery_);
  }
  // The body runs before the members are destroyed, so the registered pointer is cleared while
  // recovery_ still exists.
  ~RealTerminalPlatform() override { terminal_signals::SetRecoveryPlan(nullptr); }

  Platform Services() override {
    return Platform{screen_, keyboard_, speaker_, clock_, mouse_, host_, xms_, video_, graphics_, recovery_};
  }

 private:
  TextScreen screen_;
  XmsDriver xms_{true, XmsDriver::kDefaultCapacityKb};
  RecoveryPlan recovery_;
  TerminalSession session_;
  TerminalKeyboard keyboard_;
  TerminalSpeaker speaker_;
  TerminalClock clock_;
  TerminalMouse mouse_;
  TerminalHost host_;
  VideoAdapter video_;
  TerminalGraphics graphics_;
};

}  // namespace

std::unique_ptr<TerminalPlatform> TerminalPlatform::Open(std::string& error) {
  const char* term = std::getenv("TERM");
  error = TerminalProblem(STDIN_FILENO, STDOUT_FILENO, term);
  if (!error.empty()) return nullptr;
  // Read before the session exists, so these are the settings the terminal had when the program
  // was started on it.
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    error = std::string("Vellumax needs a terminal: cannot read its settings: ") + std::strerror(errno);
    return nullptr;
  }
  std::string reason;
  if (!terminal_signals::Install(reason)) {
    error = "Vellumax cannot watch the terminal: " + reason;
    return nullptr;
  }
  // Only the null result matters here; loading first gives a reason for the message, which
  // KeyDecoder::Create does not supply.
  if (TermKeyLibrary::Load(reason) == nullptr) {
    error = "Vellumax cannot read keys: " + reason;
    return nullptr;
  }
  std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create(term);
  if (!decoder) {
    // `term` cannot be null here, since TerminalProblem has already refused an unset TERM.
    error = std::string("Vellumax needs a terminal: cannot read keys from TERM=") + term;
    return nullptr;
  }
  const ColourMode mode = ColourModeFromEnvironment(std::getenv("COLORTERM"), term);
  return std::make_unique<RealTerminalPlatform>(saved, mode, std::move(decoder));
}

}  // namespace vx
