#pragma once

#include <memory>
#include <string>

#include "platform/services.h"

namespace vx {

// The real program's services on a Linux terminal. Opening checks that standard
// input and output are a terminal with a usable TERM; nothing is sent to the
// terminal until the editor screen is entered.
class TerminalPlatform {
 public:
  // nullptr and a one-line reason in `error` when the terminal cannot be used.
  static std::unique_ptr<TerminalPlatform> Open(std::string& error);
  virtual ~TerminalPlatform() = default;
  virtual Platform Services() = 0;
};

}  // namespace vx
