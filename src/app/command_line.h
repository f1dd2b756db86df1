#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/editor.h"
#include "formats/byte_source.h"

namespace vx {

// The two switches, given as the first parameter in any case: "!CONFIG" runs
// the setup screen, "!RESET" stores the factory settings; either ends the
// program, and the result is its exit code. Anything else starts the editor.
std::optional<int> HandleCommandLine(Editor& editor, std::span<const char* const> arguments);

// Everything that needs no terminal, before one is opened: --help and
// --version, the commands over files (convert, render, show), an unknown
// option or a second file refused with a pointer to --help (exit code 2), and
// "!RESET", which stores the factory settings in `configPath` and prints its
// line (a failure on the error stream) with no start-up report or pause. All
// of them work in a pipe. Nothing when the editor is to start.
std::optional<int> HandleCommandLineWithoutTerminal(std::span<const char* const> arguments,
                                                    const std::string& configPath);

// Stores the factory settings in `file`; `message` is the line that tells how
// it went. The result is the exit code.
int ResetSettings(ConfigFile& file, std::string& message);

// The file the command line names for the editor to open, opened before the
// editor screen so that one that cannot be read is told on the start-up report.
struct StartFile {
  std::string path;
  std::unique_ptr<FileSource> source;  // null when it could not be opened
};

// The file named on the command line, if one is: opened, or told on the
// console with the reason and a pause to read it (the editor then starts
// empty, with the name as the current file name for the first save).
std::optional<StartFile> OpenStartFile(Editor& editor, std::span<const char* const> arguments);

// Reads the settings at start-up, while the terminal is still as the user left
// it: nothing in the settings file's place can hold the start. A settings file
// that cannot be used is reported on the console, with a pause to read it; the
// factory settings apply.
void ReadSettingsAtStartUp(Editor& editor);

}  // namespace vx
