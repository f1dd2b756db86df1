/*
 * Runs the editor's work from the command line without opening the editor screen. A command name
 * is looked up in two tables: one holds commands that parse their own arguments, the other holds
 * commands whose options are parsed here into a CommandOptions. For the second kind, a call for
 * help is answered first, then the options are read, the output folder is checked and the list of
 * names is loaded, and only then does the command run. The result is the process exit code: 2 for
 * a mistake in the call, 1 for a failure found here, otherwise what the command returns.
 */
#include "batch/batch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "batch/batch_commands.h"
#include "batch/batch_files.h"
#include "batch/file_commands.h"
#include "platform/file_errors.h"
#include "platform/utf8.h"

namespace vx::batch {

namespace {

// A command whose options OptionReader parses. The usage text is printed to standard output for
// help, and to standard error after a mistake.
struct Command {
  std::string_view name;
  const char* usage;
  int (*run)(const CommandOptions&);
};

constexpr std::array kCommands = {
    Command{"convert",
            "usage: vellumax convert [-t FORMAT] [-w 80|160] [-o DIR] [--row-ends wrap|explicit] [--colours 16|24bit]\n"
            "                        [--sauce] [--force] [--files-from LIST [-0]] FILE...\n",
            Convert},
    Command{"render",
            "usage: vellumax render [-o DIR] [-w 80|160] [--font 8x16|9x16] [--ice] [--thumbnail] [--force]\n"
            "                       [--files-from LIST [-0]] FILE...\n",
            Render},
    Command{"show", "usage: vellumax show [--width N] [-w 80|160] [--colours 24bit|256|16|none|auto] FILE|-\n", Show},
};

// The whole text must be a number: "80" gives 80, while "80x" stops before its end and gives
// nothing, as do an empty text and a value too large for int.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads the options of `command` into `options`; the reason for a mistake, or
// empty.
class OptionReader {
 public:
  OptionReader(std::string_view command, std::span<const char* const> arguments)
      : command_(command), arguments_(arguments) {}

  // Starts at 1 because arguments_[0] is the command's own name. ReadOption may move at_ further,
  // past a value it has used.
  std::string Read(CommandOptions& options) {
    bool endOfOptions = false;
    for (at_ = 1; at_ < arguments_.size(); ++at_) {
      const std::string_view argument = arguments_[at_] != nullptr ? arguments_[at_] : "";
      // A lone "-" is shorter than two characters and so counts as a file, which is how standard
      // input is named. After "--" even "-x" is a file.
      if (endOfOptions || argument.size() < 2 || argument[0] != '-') {
        options.files.emplace_back(argument);
      } else if (argument == "--") {
        endOfOptions = true;
      } else if (std::string mistake = ReadOption(argument, options); !mistake.empty()) {
        return mistake;
      }
    }
    // These checks wait until every argument is read, so the order of options does not matter:
    // "-0" may come before "--files-from".
    if (options.listSeparator == NameSeparator::Nul && options.fileList.empty()) return "-0 needs --files-from";
    // A list may be empty: nothing to do is no mistake (find found nothing).
    if (options.files.empty() && options.fileList.empty()) return "no file named";
    if (command_ == "show" && options.files.size() > 1) return "one file at a time";
    // Standard input can be read through only once, so it cannot serve as both.
    if (options.fileList == kStandardInput &&
        std::find(options.files.begin(), options.files.end(), kStandardInput) != options.files.end()) {
      return "standard input cannot be both the list of files and a file";
    }
    return {};
  }

 private:
  // Returns the mistake, or empty when the option was taken. Which names are known depends on the
  // command, so "show -o x" is an unknown option although convert has one.
  std::string ReadOption(std::string_view argument, CommandOptions& options) {
    std::string_view name = argument;
    std::optional<std::string_view> inlineValue;
    // Only long options take a value after "=": "--width=100" splits into "--width" and "100", but
    // "-w=80" stays whole and is refused as unknown.
    if (const size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    // Taking the next argument advances at_, so Read does not see the value again as a file. Call
    // it once, and only for an option known to take a value; a flag would swallow the file after
    // it.
    const auto value = [&]() -> std::optional<std::string_view> {
      if (inlineValue) return inlineValue;
      if (at_ + 1 >= arguments_.size() || arguments_[at_ + 1] == nullptr) return std::nullopt;
      return std::string_view(arguments_[++at_]);
    };
    const bool convert = command_ == "convert";
    const bool render = command_ == "render";
    const bool show = command_ == "show";
    const bool takesValue = name == "-w" || ((convert || render) && (name == "-o" || name == "--files-from")) ||
                            (convert && (name == "-t" || name == "--row-ends")) ||
                            (render && name == "--font") || (show && name == "--width") ||
                            ((show || convert) && name == "--colours");
    const bool flag = ((convert || render) && (name == "--force" || name == "-0")) || (convert && name == "--sauce") ||
                      (render && (name == "--ice" || name == "--thumbnail"));
    // A flag with a value, such as "--force=1", is refused here, before the flag branch could drop
    // the value unnoticed.
    if (inlineValue && !takesValue) return "unknown option '" + std::string(argument) + "'";
    if (flag) {
      if (name == "--force") options.replace = true;
      if (name == "--sauce") options.sauce = true;
      if (name == "-0") options.listSeparator = NameSeparator::Nul;
      if (name == "--ice") options.ice = true;
      if (name == "--thumbnail") options.thumbnail = true;
      return {};
    }
    if (!takesValue) return "unknown option '" + std::string(argument) + "'";
    const auto given = value();
    if (!given) return "option '" + std::string(name) + "' needs a value";
    // convert and show share the name --colours but accept different values. ReadValue does not
    // know the command, so convert's case must be settled before it is called.
    if (convert && name == "--colours") {
      if (*given != "16" && *given != "24bit") return "'" + std::string(*given) + "' is not a value of --colours (16 or 24bit)";
      options.trueColour = *given == "24bit";
      return {};
    }
    return ReadValue(name, *given, options);
  }

  static std::string ReadValue(std::string_view name, std::string_view value, CommandOptions& options) {
    const std::string bad = "'" + std::string(value) + "' is not a value of " + std::string(name);
    if (name == "-w") {
      const auto width = Number(value);
      // An empty optional differs from both numbers, so text that is no number is refused by the
      // same test.
      if (width != 80 && width != 160) return bad + " (80 or 160)";
      options.width = *width;
    } else if (name == "-o") {
      if (value.empty()) return bad;
      options.folder = value;
    } else if (name == "--files-from") {
      if (value.empty()) return bad;
      options.fileList = value;
    } else if (name == "-t") {
      const formats::FileFormat* format = formats::FormatNamed(value);
      // A format without a write function cannot be a target, even though its name is known.
      if (format == nullptr || format->write == nullptr) return bad + " (" + formats::CommandNameList() + ")";
      options.format = format;
      // The output extension follows the format: its first listed one is used.
      options.extension = format->extensions.front();
      return {};
    } else if (name == "--row-ends") {
      if (value != "wrap" && value != "explicit") return bad + " (wrap or explicit)";
      options.explicitRowEnds = value == "explicit";
    } else if (name == "--font") {
      if (value != "8x16" && value != "9x16") return bad + " (8x16 or 9x16)";
      options.font = value == "8x16" ? GlyphWidth::Eight : GlyphWidth::Nine;
    } else if (name == "--colours") {
      constexpr std::array<std::pair<std::string_view, ShowColours>, 4> kModes = {
          {{"24bit", ShowColours::TrueColour},
           {"256", ShowColours::Palette256},
           {"16", ShowColours::Ansi16},
           {"none", ShowColours::None}}};
      // Cleared first so that the last option wins: "--colours 16 --colours auto" ends unset,
      // which is how auto is stored. For a name outside the table it is still unset after the
      // loop, which marks the mistake.
      options.colours.reset();
      if (value == "auto") return {};
      for (const auto& [modeName, mode] : kModes) {
        if (modeName == value) options.colours = mode;
      }
      if (!options.colours) return bad + " (24bit, 256, 16, none or auto)";
    } else if (name == "--width") {
      const auto columns = Number(value);
      if (!columns || *columns < 1 || *columns > kMostColumns) return bad + " (1 to 1000)";
      options.columns = *columns;
    }
    return {};
  }

  static constexpr int kMostColumns = 1000;

  std::string_view command_;
  std::span<const char* const> arguments_;
  // The argument being read, shared by Read's loop and the value lookup in ReadOption.
  size_t at_ = 1;
};

}  // namespace

// The commands that read their arguments themselves.
struct FileCommand {
  std::string_view name;
  // Gets the whole span, with the command's name still at index 0.
  int (*run)(std::span<const char* const> arguments);
};
constexpr std::array kFileCommands = {FileCommand{"sauce", RunSauce}, FileCommand{"diff", RunDiff},
                                     FileCommand{"check", RunCheck}};

bool IsBatchCommand(std::string_view name) {
  return std::any_of(kCommands.begin(), kCommands.end(), [&](const Command& command) { return command.name == name; }) ||
         std::any_of(kFileCommands.begin(), kFileCommands.end(),
                     [&](const FileCommand& command) { return command.name == name; });
}

int RunBatchCommand(std::span<const char* const> arguments) {
  // A missing name becomes empty, matches no command and ends as an unknown one.
  const std::string_view name = arguments.empty() || arguments[0] == nullptr ? "" : arguments[0];
  for (const FileCommand& known : kFileCommands) {
    // Leaves before the help scan below, so these commands receive "--help" like any other
    // argument.
    if (known.name == name) return known.run(arguments);
  }
  const Command* command = nullptr;
  for (const Command& known : kCommands) {
    if (known.name == name) command = &known;
  }
  if (command == nullptr) {
    std::fprintf(stderr, "vellumax: unknown command '%s'\n", PrintableName(name).c_str());
    return 2;
  }
  // --help before any "--" answers with the command's usage alone.
  for (const char* argument : arguments.subspan(1)) {
    const std::string_view option = argument != nullptr ? argument : "";
    if (option == "--") break;
    if (option == "--help" || option == "-h") {
      // The flush brings out a write error, such as a full disk, while the exit code can still
      // report it.
      const bool printed = std::fputs(command->usage, stdout) >= 0 && std::fflush(stdout) == 0;
      return printed ? 0 : 1;
    }
  }
  CommandOptions options;
  // The mistake may quote an argument, so it is escaped before it reaches the terminal.
  if (const std::string mistake = OptionReader(name, arguments).Read(options); !mistake.empty()) {
    std::fprintf(stderr, "vellumax: %s: %s\n%s", std::string(name).c_str(), PrintableName(mistake).c_str(),
                 command->usage);
    return 2;
  }
  // Checked before the list or any file is read, so an unusable folder ends the call at once. An
  // empty option means the current folder; show has no -o and skips this.
  if (name != "show") {
    const std::string folder = options.folder.empty() ? "." : options.folder;
    if (const std::string problem = FolderProblem(folder); !problem.empty()) {
      std::fprintf(stderr, "vellumax: %s: %s\n", PrintableName(folder).c_str(), problem.c_str());
      return 1;
    }
  }
  try {
    // The listed names go into the same vector as those from the command line, so the command sees
    // one set of files.
    if (!options.fileList.empty()) {
      if (const int error = ReadNameList(options.fileList, options.listSeparator, options.files); error != 0) {
        std::fprintf(stderr, "vellumax: %s: %s\n", PrintableName(options.fileList).c_str(),
                     FileErrorText(error).c_str());
        return 1;
      }
    }
    return command->run(options);
  } catch (const std::bad_alloc&) {
    // Each file's own shortage is its failure; this is one of the whole call
    // (thousands of names to plan).
    std::fputs("vellumax: not enough memory\n", stderr);
    return 1;
  }
}

}  // namespace vx::batch
