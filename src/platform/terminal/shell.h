#pragma once

#include <string>

namespace vx {

// Runs the program `path` (no arguments) in the current directory on the
// terminal `ttyFd` and waits for it to end, as the command interpreter of the
// editor's shell command. The caller has given the terminal back first. While
// the program runs, interrupt and quit typed at the terminal reach only it.
// Empty when the program ran, else a one-line reason why it could not start.
std::string RunInForeground(const std::string& path, int ttyFd);

}  // namespace vx
