#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "core/session.h"
#include "dialogs/setup_screen.h"
#include "platform/file_errors.h"

namespace vx {

namespace {

std::string UpperCase(const char* text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper;
}

int ConfigSwitch(Editor& editor) {
  ReadConfig(editor.config, editor.configFile);
  Host& host = editor.platform.host;
  host.EnterEditorScreen();
  const bool save = RunSetupScreen(editor);
  int exitCode = 0;
  std::string failure;
  if (save) {
    if (const int error = WriteConfig(editor.config, editor.configFile); error != 0) {
      failure = "The settings could not be stored in " + editor.configFile.programPath + ": " + FileErrorText(error) + "\n";
      exitCode = 1;
    }
  }
  ShowExitScreen(editor);
  if (!failure.empty()) host.ConsoleWrite(failure);
  return exitCode;
}

int ResetSwitch(Editor& editor) {
  std::string message;
  const int exitCode = ResetSettings(editor.configFile, message);
  editor.platform.host.ConsoleWrite(message);
  return exitCode;
}

bool IsSwitch(std::span<const char* const> arguments, const char* name) {
  return arguments.size() >= 2 && arguments[1] != nullptr && UpperCase(arguments[1]) == name;
}

// Long enough to read the one line about the settings file.
constexpr int kProblemPauseMilliseconds = 2000;

}  // namespace

int ResetSettings(ConfigFile& file, std::string& message) {
  ConfigRecord record;
  ReadConfig(record, file);
  ResetConfig(record);
  if (const int error = WriteConfig(record, file); error != 0) {
    // Saying "reset" when nothing was stored would be a lie.
    message = "The configuration could not be written to " + file.programPath + ": " + FileErrorText(error) + "\n";
    return 1;
  }
  message = "Configuration Reset!\n\n";
  return 0;
}

std::optional<int> HandleCommandLineWithoutTerminal(std::span<const char* const> arguments, const std::string& configPath) {
  if (!IsSwitch(arguments, "!RESET")) return std::nullopt;
  ConfigFile file{configPath};
  std::string message;
  const int exitCode = ResetSettings(file, message);
  std::fputs(message.c_str(), exitCode == 0 ? stdout : stderr);
  return exitCode;
}

void ReadSettingsAtStartUp(Editor& editor) {
  ReadConfig(editor.config, editor.configFile);
  const std::string problem = ConfigReadProblem(editor.configFile);
  if (problem.empty()) return;
  editor.platform.host.ConsoleWrite(problem + "\n");
  editor.platform.clock.Wait(kProblemPauseMilliseconds);
}

std::optional<int> HandleCommandLine(Editor& editor, std::span<const char* const> arguments) {
  if (IsSwitch(arguments, "!CONFIG")) return ConfigSwitch(editor);
  if (IsSwitch(arguments, "!RESET")) return ResetSwitch(editor);
  return std::nullopt;
}

}  // namespace vx
