#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// Why standard input and output cannot carry the editor ("Vellumax needs a
// terminal: ..."), or an empty string when they can: both must be terminals and
// $TERM (`term`, may be null) must name a terminfo entry that can address the
// cursor.
std::string TerminalProblem(int inputFd, int outputFd, const char* term);

// Whether the terminfo database has an entry for `term`, searched where
// ncurses and unibilium look: $TERMINFO, ~/.terminfo, $TERMINFO_DIRS, then
// /etc/terminfo, /lib/terminfo, /usr/share/terminfo.
bool HasTerminfoEntry(std::string_view term);

struct TerminalSize {
  int columns = 80;
  int rows = 25;
};
// The window size of the terminal on `fd`; 80 x 25 when it cannot be asked.
TerminalSize QueryTerminalSize(int fd);

// The MemAvailable line of /proc/meminfo text, in bytes.
std::optional<uint64_t> MemAvailableBytes(std::string_view meminfo);
// The machine's available memory now, in bytes (0 when unknown).
uint64_t AvailableMemory();

}  // namespace vx
