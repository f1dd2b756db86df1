/*
 * Turns the program's arguments into one CommandLine value and carries out what it asks for.
 * ReadCommandLine only decides; HandleCommandLineWithoutTerminal then answers what needs no
 * editor, and HandleCommandLine runs the setup screen once there is an Editor. Both handlers give
 * an exit code when the program is to end and nothing when it is to go on. They have to be asked
 * in that order, because the second one knows only the setup switch and lets every other command
 * pass as a normal start.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch.h"
#include "app/session.h"
#include "dialogs/setup_screen.h"
#include "load/load_picture.h"
#include "platform/file_errors.h"
#include "platform/utf8.h"

namespace vx {

namespace {

// The lambda takes unsigned char because toupper is undefined for negative values other than EOF,
// which is what bytes above 127 become where plain char is signed.
std::string UpperCase(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper;
}

// A failed write is only noted in `failure` and told after ShowExitScreen, so that the exit screen
// is not drawn over the message. Leaving the setup screen without saving writes nothing and gives
// exit code 0.
int ConfigSwitch(Editor& editor) {
  ReadConfig(editor.config, editor.configFile);
  Host& host = editor.platform.host;
  host.EnterEditorScreen();
  const bool save = RunSetupScreen(editor);
  int exitCode = 0;
  std::string failure;
  if (save) {
    if (const int error = WriteConfig(editor.config, editor.configFile); error != 0) {
      failure = "The settings could not be stored in " + PrintableName(editor.configFile.programPath) + ": " +
                FileErrorText(error) + "\n";
      exitCode = 1;
    }
  }
  ShowExitScreen(editor);
  if (!failure.empty()) host.ConsoleWrite(failure);
  return exitCode;
}

// Long enough to read the one line about the settings file or the file named
// on the command line.
constexpr int kProblemPauseMilliseconds = 2000;

constexpr const char* kUsage =
    "Usage: vellumax [FILE]        start the editor, with FILE loaded\n"
    "       vellumax '!CONFIG'     change the settings on the setup screen\n"
    "       vellumax '!RESET'      restore the factory settings\n"
    "       vellumax convert [-t FORMAT] [-w 80|160] [-o DIR] [--force]\n"
    "                        [--files-from LIST [-0]] FILE...\n"
    "                              write each file in another format: ansi (the\n"
    "                              default), ascii, bin, pcb, xbin, com, pas, c, asm\n"
    "       vellumax render [-o DIR] [-w 80|160] [--font 8x16|9x16] [--ice]\n"
    "                       [--thumbnail] [--force] [--files-from LIST [-0]] FILE...\n"
    "                              each picture as a PNG file, as the VGA shows it\n"
    "       vellumax show [--width N] [-w 80|160] [--colours 24bit|256|16|none|auto]\n"
    "                     FILE|-\n"
    "                              print the picture as coloured text\n"
    "       vellumax --help        show this text\n"
    "       vellumax --version     show the version\n"
    "\n"
    "A full-screen editor for text-mode art (ANSI art) in a terminal. Alt+H shows\n"
    "the keys, Alt+X leaves. The settings are kept in\n"
    "$XDG_CONFIG_HOME/vellumax/vellumax.cfg (~/.config/vellumax/vellumax.cfg by\n"
    "default); work not saved when the editor is killed or loses its terminal is\n"
    "kept in files beside it. A file whose name is a command or starts with '-' is\n"
    "opened as ./NAME or after '--'. See vellumax(1).\n";

// What the standard output was given, flushed: a closed or full output makes
// the answer a failure, not a success.
int Printed(int written) { return written >= 0 && std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1; }

// Exit code 2 sets a wrong command line apart from the 1 that a failed write or a failed output
// gives.
int UsageMistake(const std::string& what) {
  std::fprintf(stderr, "vellumax: %s; try 'vellumax --help'\n", what.c_str());
  return 2;
}

// A lone "-" is too short to count and is passed on like a name; "-x" and "--x" are options.
bool IsOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

CommandLine Mistake(std::string what) {
  return CommandLine{.command = CommandLine::Command::Mistake, .mistake = std::move(what)};
}

// The arguments after the program's name, with a leading "--" taken away: it
// ends the options, so that a file may start with '-'.
std::span<const char* const> Operands(std::span<const char* const> arguments, bool& endOfOptions) {
  // With no arguments at all, not even a program name, subspan(1) would reach past the end, so
  // subspan(size) gives the empty span instead.
  std::span<const char* const> rest = arguments.size() > 1 ? arguments.subspan(1) : arguments.subspan(arguments.size());
  // The null test has to come first, since a string_view cannot be made from a null pointer. Only
  // the first operand is looked at: "-- -a.ans" leaves "-a.ans" with endOfOptions set, while a
  // "--" further on stays an ordinary operand.
  endOfOptions = !rest.empty() && rest[0] != nullptr && std::string_view(rest[0]) == "--";
  return endOfOptions ? rest.subspan(1) : rest;
}

// Stores the factory settings in `file`; `message` is the line that tells how
// it went. The result is the exit code.
int ResetSettings(ConfigFile& file, std::string& message) {
  ConfigRecord record;
  ReadConfig(record, file);
  // The reset works on the record just read, so anything ResetConfig does not touch is written
  // back with its stored value.
  ResetConfig(record);
  if (const int error = WriteConfig(record, file); error != 0) {
    // Saying "reset" when nothing was stored would be a lie.
    message = "The configuration could not be written to " + PrintableName(file.programPath) + ": " +
              FileErrorText(error) + "\n";
    return 1;
  }
  message = "Configuration Reset!\n\n";
  return 0;
}

int ResetSwitch(const std::string& configPath) {
  ConfigFile file{configPath};
  std::string message;
  const int exitCode = ResetSettings(file, message);
  std::fputs(message.c_str(), exitCode == 0 ? stdout : stderr);
  return exitCode;
}

int RunBatch(const std::vector<std::string>& batch) {
  // These pointers borrow the text of the strings in `batch`, which must stay alive and unchanged
  // until the command returns.
  std::vector<const char*> arguments;
  for (const std::string& argument : batch) arguments.push_back(argument.c_str());
  return batch::RunBatchCommand(arguments);
}

// A switch, an option or a command: what the first operand asks for when it
// is not a file.
std::optional<CommandLine> ReadFirstWord(std::span<const char* const> operands) {
  using Command = CommandLine::Command;
  // The caller must have made sure that there is a first operand and that it is not null.
  const std::string_view first = operands[0];
  if (first == "--help" || first == "-h") return CommandLine{.command = Command::Help};
  if (first == "--version") return CommandLine{.command = Command::Version};
  if (batch::IsBatchCommand(first)) {
    return CommandLine{.command = Command::Batch, .batch = {operands.begin(), operands.end()}};
  }
  // Comes after the known words, because "--help", "-h" and "--version" pass the IsOption test too
  // and would be refused here as unknown.
  if (IsOption(first)) return Mistake("unknown option '" + std::string(first) + "'");
  return std::nullopt;
}

}  // namespace

// The first word is judged before the operands are counted, since a batch command may be followed
// by many: "convert a b" is accepted, but "a b" is a mistake. After a leading "--" neither
// commands nor switches are looked for, so "-- !RESET" opens a file of that name.
CommandLine ReadCommandLine(std::span<const char* const> arguments) {
  using Command = CommandLine::Command;
  bool endOfOptions = false;
  const std::span<const char* const> operands = Operands(arguments, endOfOptions);
  // No operand leaves the default value, which is the Editor command without a file.
  if (operands.empty() || operands[0] == nullptr) return {};
  if (!endOfOptions) {
    if (auto word = ReadFirstWord(operands)) return *word;
  }
  if (operands.size() > 1) return Mistake("one file at a time");
  if (!endOfOptions) {
    const std::string upper = UpperCase(operands[0]);
    if (upper == "!RESET") return CommandLine{.command = Command::Reset};
    if (upper == "!CONFIG") return CommandLine{.command = Command::Config};
  }
  // The name is kept as it was typed; the upper-case copy serves only to compare with the
  // switches.
  return CommandLine{.file = operands[0]};
}

std::optional<int> HandleCommandLineWithoutTerminal(const CommandLine& commandLine, const std::string& configPath) {
  switch (commandLine.command) {
    case CommandLine::Command::Help: return Printed(std::fputs(kUsage, stdout));
    case CommandLine::Command::Version: return Printed(std::printf("vellumax %s\n", kVersionText));
    case CommandLine::Command::Batch: return RunBatch(commandLine.batch);
    case CommandLine::Command::Mistake: return UsageMistake(commandLine.mistake);
    case CommandLine::Command::Reset: return ResetSwitch(configPath);
    // Both need the terminal, so they share the empty result here; HandleCommandLine tells them
    // apart later.
    case CommandLine::Command::Editor:
    case CommandLine::Command::Config: return std::nullopt;
  }
  // Reached only by a value outside the enumeration. The switch has no default, so that compilers
  // can warn when a new command has no case.
  return std::nullopt;
}

void ReadSettingsAtStartUp(Editor& editor) {
  ReadConfig(editor.config, editor.configFile);
  // Asked only after ReadConfig has run on the same file object. An empty text means there is
  // nothing to report, and the start goes on without the pause.
  const std::string problem = ConfigReadProblem(editor.configFile);
  if (problem.empty()) return;
  editor.platform.host.ConsoleWrite(problem + "\n");
  editor.platform.clock.Wait(kProblemPauseMilliseconds);
}

std::optional<StartFile> OpenStartFile(Editor& editor, const CommandLine& commandLine) {
  if (!commandLine.file) return std::nullopt;
  StartFile file{*commandLine.file, std::make_unique<FileSource>(*commandLine.file)};
  // The name is the one the first save writes, also when the file is not there yet.
  editor.state.currentFileName = file.path;
  if (!file.source->IsOpen()) {
    const int error = file.source->Error();
    // The error is taken out before this, because reset() destroys the source it is asked from.
    file.source.reset();
    editor.platform.host.ConsoleWrite(PrintableName(file.path) + " not loaded: " + LoadErrorText(error) + ".\n");
    editor.platform.clock.Wait(kProblemPauseMilliseconds);
  }
  // A file that could not be opened is returned too, with its path and a null source, so a caller
  // must test the source before reading. An empty result means that no file was named.
  return file;
}

std::optional<int> HandleCommandLine(Editor& editor, const CommandLine& commandLine) {
  if (commandLine.command == CommandLine::Command::Config) return ConfigSwitch(editor);
  return std::nullopt;
}

}  // namespace vx
