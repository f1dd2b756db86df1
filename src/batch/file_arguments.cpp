/*
 * Splits a command's arguments into files and options in one pass, leaving the meaning of each
 * option to the caller's function.
 */
#include <cstdio>

#include "batch/file_commands.h"

namespace vx::batch {

FileArguments ReadFileArguments(std::span<const char* const> arguments,
                                const std::function<std::string(std::string_view name, const OptionValue& value)>& option) {
  FileArguments read;
  bool endOfOptions = false;
  // Argument 0 is skipped, and the first mistake ends the loop.
  for (size_t at = 1; at < arguments.size() && read.mistake.empty(); ++at) {
    const std::string_view argument = arguments[at] != nullptr ? arguments[at] : "";
    // A lone "-" is shorter than two characters, so it counts as a file.
    if (endOfOptions || argument.size() < 2 || argument[0] != '-') {
      read.files.emplace_back(argument);
    } else if (argument == "--") {
      endOfOptions = true;
    } else if (argument == "--help" || argument == "-h") {
      read.help = true;
      return read;
    } else {
      // Taking a value moves `at` on, so the loop does not read it again as a file or option.
      const OptionValue value = [&]() -> std::optional<std::string_view> {
        if (at + 1 >= arguments.size() || arguments[at + 1] == nullptr) return std::nullopt;
        return std::string_view(arguments[++at]);
      };
      read.mistake = option(argument, value);
    }
  }
  return read;
}

bool PrintUsage(const char* usage) { return std::fputs(usage, stdout) >= 0 && std::fflush(stdout) == 0; }

}  // namespace vx::batch
