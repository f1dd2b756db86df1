/*
 * Answers what the editor asks about its surroundings: whether the terminal is usable, how large
 * it is and how much memory is available. TerminalProblem runs its tests in turn, the first that
 * fails supplying the message, and ends in HasTerminfoEntry, which tries the directories of
 * TerminfoDirectories through EntryIn. An entry counts as present when its file exists; its
 * content is not read. Nothing is kept between calls, so a changed environment shows in the next
 * one.
 */
#include "platform/terminal/terminal_checks.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace vx {

namespace {

// stat follows symbolic links, so an entry that links to a regular file counts, while a directory
// of that name does not.
bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// An entry lives in a folder named after its first letter, or after that
// letter's code in hexadecimal on file systems that ignore case.
bool EntryIn(const std::string& directory, std::string_view term) {
  // TERMINFO may be set but empty, and the paths built below would then start at the root. `term`
  // must not be empty, which HasTerminfoEntry ensures.
  if (directory.empty()) return false;
  // Two digits and the closing NUL: "xterm" is also looked for as 78/xterm. Without the unsigned
  // cast a byte above 0x7F could be sign-extended and print as ffffff.., cut to "ff".
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  const std::string name(term);
  return FileExists(directory + "/" + term[0] + "/" + name) || FileExists(directory + "/" + hex + "/" + name);
}

std::vector<std::string> TerminfoDirectories() {
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  std::vector<std::string> directories;
  if (const char* terminfo = std::getenv("TERMINFO")) directories.emplace_back(terminfo);
  if (const char* home = std::getenv("HOME")) directories.push_back(std::string(home) + "/.terminfo");
  if (const char* list = std::getenv("TERMINFO_DIRS")) {
    std::stringstream stream(list);
    std::string directory;
    while (std::getline(stream, directory, ':')) {
      // An empty element stands for the system's own directories.
      if (directory.empty()) {
        directories.insert(directories.end(), system.begin(), system.end());
      } else {
        directories.push_back(directory);
      }
    }
  }
  // Appended even if an empty element already brought them in: a duplicate costs only repeated
  // stat calls.
  directories.insert(directories.end(), system.begin(), system.end());
  return directories;
}

}  // namespace

bool HasTerminfoEntry(std::string_view term) {
  // The name becomes part of a path, so a slash or a leading dot could lead out of the entry
  // folders.
  if (term.empty() || term.find('/') != std::string_view::npos || term.front() == '.') return false;
  for (const std::string& directory : TerminfoDirectories()) {
    if (EntryIn(directory, term)) return true;
  }
  return false;
}

std::string TerminalProblem(int inputFd, int outputFd, const char* term) {
  const std::string prefix = "Vellumax needs a terminal: ";
  if (!isatty(inputFd)) return prefix + "standard input is not one.";
  if (!isatty(outputFd)) return prefix + "standard output is not one.";
  if (term == nullptr || *term == 0) return prefix + "TERM is not set.";
  const std::string_view name(term);
  if (name == "dumb" || name == "unknown") return prefix + "TERM=" + std::string(name) + " cannot place the cursor.";
  if (!HasTerminfoEntry(name)) return prefix + "TERM=" + std::string(name) + " has no terminfo entry.";
  return {};
}

TerminalSize QueryTerminalSize(int fd) {
  winsize size{};
  // The call can succeed and still report 0 columns or rows; that counts as unknown too, and the
  // empty braces give the defaults of TerminalSize.
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  return {size.ws_col, size.ws_row};
}

std::optional<uint64_t> MemAvailableBytes(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemAvailable:";
  size_t at = 0;
  while (at < meminfo.size()) {
    // A last line without a newline makes find return npos, which min turns into the text's size;
    // `at` then passes the end and the loop stops.
    const size_t end = std::min(meminfo.find('\n', at), meminfo.size());
    std::string_view line = meminfo.substr(at, end - at);
    at = end + 1;
    if (line.substr(0, kKey.size()) != kKey) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    uint64_t kilobytes = 0;
    // from_chars skips no blanks, hence the loop before it, and stops at the first non-digit:
    // "2048 kB" gives 2048, returned as 2097152 bytes.
    const auto result = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
    if (result.ec != std::errc()) return std::nullopt;
    return kilobytes * 1024;
  }
  return std::nullopt;
}

uint64_t AvailableMemory() {
  std::ifstream file("/proc/meminfo");
  std::stringstream text;
  text << file.rdbuf();
  return MemAvailableBytes(text.str()).value_or(0);
}

}  // namespace vx
