#pragma once

#include "app/command_line.h"
#include "core/editor.h"
#include "app/mouse_bindings.h"

namespace vx {

// One pass of the main loop: the idle step, a wait of at most `waitMilliseconds`
// for input, the mouse step, and the command of the key when a key came.
// `mouseStep` is the mouse feature's step; tests may watch it.
using MouseStepFunction = void (*)(Editor&, const InputEvent&);
void RunLoopPass(Editor& editor, int waitMilliseconds, MouseStepFunction mouseStep = MouseStep);

// The whole run: start-up report, the command line's switch, set-up, loop,
// shutdown. Returns the process exit code.
int RunEditor(Editor& editor, const CommandLine& commandLine);

}  // namespace vx
