#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The program's own settings, beside the settings record: what the record has
// no room for. A text file of `key = value` lines, read once at start-up and
// never written by the program.
struct ProgramSettings {
  // Alt+R restores the one snapshot of the last large change, as the block
  // commands take it, instead of stepping back through the history.
  bool classicUndo = false;
  // The ANSI save ends every row with CR LF, a full one too, in the default
  // colours ("row ends = explicit"), instead of letting a full row wrap by
  // itself as the PC's screen does ("wrap").
  bool explicitRowEnds = false;
};

// One row per key: its name as written in the file (lower case, words apart by
// one space), the values it takes for the report, and how a value is applied.
// `apply` is false for a value the key does not take; the setting is then left.
struct SettingKey {
  const char* name;
  const char* values;
  bool (*apply)(ProgramSettings& settings, std::string_view value);
};

std::span<const SettingKey> SettingKeys();

// vellumax.conf in the folder of the settings record at `recordPath`; empty
// when that is empty.
std::string ProgramSettingsPath(const std::string& recordPath);

// Applies every line of `text`: `key = value`, blank lines, and comments from a
// `#` to the end of the line. Keys and values are read without case, around
// spaces and tabs, and with the line end of either system. The lines that were
// of no use come back as problems ("line 4: ..."), safe to print.
std::vector<std::string> ApplyProgramSettings(std::string_view text, ProgramSettings& settings);

// The longest line read and the most bytes read: the file is typed by hand.
inline constexpr size_t kMaxSettingsLine = 1000;
inline constexpr size_t kMaxSettingsFile = 64 * 1024;

// Reads the file at `path` into `settings`. A missing file is the defaults and
// no problem; anything else in its place, or a file that cannot be read, is
// one. The problems come back as lines for the start-up report, naming the
// file; empty when there are none.
std::vector<std::string> ReadProgramSettings(const std::string& path, ProgramSettings& settings);

}  // namespace vx
