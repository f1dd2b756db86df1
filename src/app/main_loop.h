#pragma once

#include <span>

#include "core/editor.h"

namespace vx {

// One pass of the main loop: idle step, mouse step, and one key when one waits
// (waiting at most `waitMilliseconds` for it).
void RunLoopPass(Editor& editor, int waitMilliseconds);

// The whole run: start-up report, command line, set-up, loop, shutdown. Returns
// the process exit code.
int RunEditor(Editor& editor, std::span<const char* const> arguments);

}  // namespace vx
