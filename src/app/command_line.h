#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/editor.h"

namespace vx {

// The two switches, given as the first parameter in any case: "!CONFIG" runs
// the setup screen, "!RESET" stores the factory settings; either ends the
// program, and the result is its exit code. Anything else starts the editor.
std::optional<int> HandleCommandLine(Editor& editor, std::span<const char* const> arguments);

// The switches that need no terminal, before one is opened: "!RESET" stores
// the factory settings in `configPath` and prints its line (a failure on the
// error stream), with no start-up report or pause, in a pipe too. Anything
// else is left to the editor.
std::optional<int> HandleCommandLineWithoutTerminal(std::span<const char* const> arguments,
                                                    const std::string& configPath);

// Stores the factory settings in `file`; `message` is the line that tells how
// it went. The result is the exit code.
int ResetSettings(ConfigFile& file, std::string& message);

// Reads the settings at start-up, while the terminal is still as the user left
// it: nothing in the settings file's place can hold the start. A settings file
// that cannot be used is reported on the console, with a pause to read it; the
// factory settings apply.
void ReadSettingsAtStartUp(Editor& editor);

}  // namespace vx
