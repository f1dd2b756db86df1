#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The commands over one or two files that read their own arguments: the SAUCE
// record printed, set or stripped, and the cells two pictures differ in.
namespace vx::batch {

// The arguments after such a command's name, as its options and files. An
// argument that does not start with '-' (or comes after "--") is a file;
// "--help" or "-h" asks for the usage; every other one is an option, which
// `option` takes: its name, and a way to take the next argument as its value
// (none when there is no next one). It gives back the mistake, or empty.
struct FileArguments {
  std::vector<std::string> files;
  bool help = false;
  std::string mistake;  // the first one; the reading stops there
};
using OptionValue = std::function<std::optional<std::string_view>()>;
FileArguments ReadFileArguments(std::span<const char* const> arguments,
                                const std::function<std::string(std::string_view name, const OptionValue& value)>& option);
// Prints `usage` on the standard output, flushed: whether it all went out.
bool PrintUsage(const char* usage);

// `vellumax sauce [--title T] [--author A] [--group G] [--date CCYYMMDD]
// [--comment C]... [--ice|--no-ice] FILE` prints the record, or sets the
// fields named (a file without a record gets one) and writes the file anew,
// the picture's bytes as they were; `--strip` removes the record, its comment
// block and the end-of-file mark before them. 0 when done, 1 when the file
// could not be read or written (or has no record to print), 2 for a mistake
// in the arguments (a field longer than the record holds among them).
int RunSauce(std::span<const char* const> arguments);

// `vellumax diff [-w 80|160] A B` lists the cells the two pictures differ in,
// one a line ("COLUMN,LINE: A's cell / B's cell"), and how many; or says they
// are the same. 0 when they are, 1 when they differ, 2 when a file could not
// be read or the arguments are wrong.
int RunDiff(std::span<const char* const> arguments);

// `vellumax check FILE...` says for each ANSI file what it relies on that a
// terminal of today may not give it ("pic.ans: relies on 80-column wrap,
// blink"), or that it shows alike on any terminal. 0 when every file was
// read, 1 when one could not be, 2 for a mistake in the arguments.
int RunCheck(std::span<const char* const> arguments);

}  // namespace vx::batch
