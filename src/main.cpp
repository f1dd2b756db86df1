/*
 * Starts the program: reads the command line, answers it without a terminal where it can, else
 * opens the terminal and runs the editor until it returns the exit status.
 */
#include <csignal>
#include <cstdio>
#include <span>
#include <string>

#include "app/command_line.h"
#include "app/features.h"
#include "app/main_loop.h"
#include "config/config_record.h"
#include "core/editor.h"
#include "platform/terminal/terminal_platform.h"

int main(int argc, char** argv) {
  // A file-size limit then fails the save that reaches it instead of killing
  // the editor with the unsaved picture.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::span<const char* const> arguments(argv, static_cast<size_t>(argc));
  const vx::CommandLine commandLine = vx::ReadCommandLine(arguments);
  const std::string configPath = vx::DefaultConfigPath();
  // A value here is the exit status; an empty result goes on to the terminal.
  if (const auto ended = vx::HandleCommandLineWithoutTerminal(commandLine, configPath)) return *ended;
  std::string error;
  auto terminal = vx::TerminalPlatform::Open(error);
  if (!terminal) {
    std::fprintf(stderr, "vellumax: %s\n", error.c_str());
    return 1;
  }
  // Declared after `terminal`, so it is destroyed first, while the services it was given still
  // exist.
  vx::Editor editor(terminal->Services());
  vx::InstallFeatures(editor);
  editor.configFile.programPath = configPath;
  return vx::RunEditor(editor, commandLine);
}
