#pragma once

#include "core/editor.h"

namespace vx {

inline constexpr const char* kVersionText = "1.2";

// The report on the console before the editor screen: title, free memory,
// extended memory, VGA and mouse, then a one-second pause.
void StartupReport(Editor& editor);
// The console message when set-up could not get page memory.
void ReportSetUpFailure(Editor& editor);
// Releases memory, returns to the start directory and leaves the exit screen.
void Shutdown(Editor& editor);
// Leaves the editor screen with the exit screen image on the console.
void ShowExitScreen(Editor& editor);
// Alt+J: runs the command interpreter and redraws the editor after it; a shell
// that could not run is named on the top row with the error beep.
void ShellCommand(Editor& editor);

}  // namespace vx
