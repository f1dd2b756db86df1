#include <csignal>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/features.h"
#include "app/main_loop.h"
#include "config/config_record.h"
#include "core/editor.h"
#include "core/session.h"
#include "platform/terminal/terminal_platform.h"

namespace {

constexpr const char* kUsage =
    "Usage: vellumax               start the editor\n"
    "       vellumax '!CONFIG'     change the settings on the setup screen\n"
    "       vellumax '!RESET'      restore the factory settings\n"
    "       vellumax --help        show this text\n"
    "       vellumax --version     show the version\n"
    "\n"
    "A full-screen editor for text-mode art (ANSI art) in a terminal. Alt+H shows the\n"
    "keys, Alt+X leaves. The settings are kept in $XDG_CONFIG_HOME/vellumax/vellumax.cfg\n"
    "(~/.config/vellumax/vellumax.cfg by default); work not saved when the editor is\n"
    "killed or loses its terminal is kept in files beside it. See vellumax(1).\n";

// The switches that only print something: answered before any terminal is
// needed, so that they work in a pipe. Nothing when the editor is to start.
std::optional<int> AnswerInformationSwitch(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  const std::string_view first = argv[1];
  if (first == "--help" || first == "-h") {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  if (first == "--version") {
    std::printf("vellumax %s\n", vx::kVersionText);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  if (first.starts_with("--") || (first.starts_with("-") && first.size() > 1)) {
    std::fprintf(stderr, "vellumax: unknown option '%s'; try 'vellumax --help'\n", argv[1]);
    return 2;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = AnswerInformationSwitch(argc, argv)) return *answered;
  // A file-size limit then fails the save that reaches it instead of killing
  // the editor with the unsaved picture.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::span<const char* const> arguments(argv, static_cast<size_t>(argc));
  const std::string configPath = vx::DefaultConfigPath();
  if (const auto ended = vx::HandleCommandLineWithoutTerminal(arguments, configPath)) return *ended;
  std::string error;
  auto terminal = vx::TerminalPlatform::Open(error);
  if (!terminal) {
    std::fprintf(stderr, "vellumax: %s\n", error.c_str());
    return 1;
  }
  vx::Editor editor(terminal->Services());
  vx::InstallFeatures(editor);
  editor.configFile.programPath = configPath;
  return vx::RunEditor(editor, arguments);
}
