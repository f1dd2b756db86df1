#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/editor.h"
#include "formats/byte_source.h"

namespace vx {

// What the command line asks for, read once from the program's arguments.
struct CommandLine {
  enum class Command : uint8_t {
    Editor,   // start the editor, with `file` loaded when one is named
    Config,   // "!CONFIG" in any case: the setup screen, then the end
    Reset,    // "!RESET" in any case: the factory settings stored, then the end
    Help,     // --help or -h
    Version,  // --version
    Batch,    // convert, render or show: `batch` holds the command and what follows it
    Mistake,  // an unknown option or a second file: `mistake` says which
  };
  Command command = Command::Editor;
  // The file for the editor to open; a name that is a command, an option or a
  // switch is a file after "--".
  std::optional<std::string> file{};
  std::vector<std::string> batch{};
  std::string mistake{};
  friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

// Reads the arguments (the program's name first). The first parameter is the
// one that counts; more than one file is a mistake.
CommandLine ReadCommandLine(std::span<const char* const> arguments);

// Everything that needs no terminal, before one is opened: --help and
// --version, the commands over files (convert, render, show), a mistake
// refused with a pointer to --help (exit code 2), and "!RESET", which stores
// the factory settings in `configPath` and prints its line (a failure on the
// error stream) with no start-up report or pause. All of them work in a pipe.
// Nothing when the editor is to start.
std::optional<int> HandleCommandLineWithoutTerminal(const CommandLine& commandLine, const std::string& configPath);

// What the command line asks of the editor before it starts: "!CONFIG" runs
// the setup screen and ends the program, and the result is its exit code.
// Nothing when the editor is to start.
std::optional<int> HandleCommandLine(Editor& editor, const CommandLine& commandLine);

// The file the command line names for the editor to open, opened before the
// editor screen so that one that cannot be read is told on the start-up report.
struct StartFile {
  std::string path;
  std::unique_ptr<FileSource> source;  // null when it could not be opened
};

// The file named on the command line, if one is: opened, or told on the
// console with the reason and a pause to read it (the editor then starts
// empty, with the name as the current file name for the first save).
std::optional<StartFile> OpenStartFile(Editor& editor, const CommandLine& commandLine);

// Reads the settings at start-up, while the terminal is still as the user left
// it: nothing in the settings file's place can hold the start. A settings file
// that cannot be used is reported on the console, with a pause to read it; the
// factory settings apply.
void ReadSettingsAtStartUp(Editor& editor);

}  // namespace vx
