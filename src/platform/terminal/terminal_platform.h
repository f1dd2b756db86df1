#pragma once

#include <memory>
#include <string>

#include "platform/services.h"

namespace vx {

// The real program's services on a Linux terminal. Opening checks that standard
// input and output are a terminal with a usable TERM; nothing is sent to the
// terminal until the editor screen is entered. Opening also installs the signal
// handlers that give the terminal back on any way out, so a process opens one
// platform at a time. Colours are 24-bit when $COLORTERM is truecolor or 24bit,
// else the 256-colour palette when $TERM says 256color, else the 16 ANSI ones.
class TerminalPlatform {
 public:
  // nullptr and a one-line reason in `error` when the terminal cannot be used.
  static std::unique_ptr<TerminalPlatform> Open(std::string& error);
  virtual ~TerminalPlatform() = default;
  virtual Platform Services() = 0;
};

}  // namespace vx
