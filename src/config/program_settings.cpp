/*
 * Turns a hand-typed text file into ProgramSettings, and whatever it cannot use into lines for the
 * start-up report. ReadProgramSettings loads a bounded part of the file and passes it to
 * ApplyProgramSettings, which splits it into lines, normalises both sides of the "=" and looks the
 * key up in kKeys; the row found then checks and stores the value itself. A bad line costs only
 * itself, and a setting no line names keeps the value the caller gave it.
 */
#include "config/program_settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/file_errors.h"
#include "platform/file_input.h"
#include "platform/utf8.h"

namespace vx {

namespace {

// CR counts as a space, which drops the one left at the end of a CR LF line. LF is absent because
// the text is split at it beforehand.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Lower case, without spaces around, and one space between words.
std::string Normalised(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (IsSpace(c)) {
      // A space is only noted here and written when another word follows, so none is left at
      // either end: "  Classic \t UNDO\r" becomes "classic undo".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += Lower(c);
  }
  return out;
}

// On or off, in the words people write for them.
bool ApplySwitch(bool& setting, std::string_view value) {
  for (std::string_view on : {"on", "yes", "true", "1"}) {
    // The comma operator stores the setting first and then returns true for "applied", whichever
    // value was stored.
    if (value == on) return setting = true, true;
  }
  for (std::string_view off : {"off", "no", "false", "0"}) {
    if (value == off) return setting = false, true;
  }
  return false;
}

// Names and values are compared with normalised text, so they must be lower case with single
// spaces here or they would never match.
constexpr SettingKey kKeys[] = {
    {"classic undo", "on or off",
     [](ProgramSettings& settings, std::string_view value) { return ApplySwitch(settings.classicUndo, value); }},
    {"row ends", "wrap or explicit",
     [](ProgramSettings& settings, std::string_view value) {
       if (value != "wrap" && value != "explicit") return false;
       settings.explicitRowEnds = value == "explicit";
       return true;
     }},
};

// A word of the file, quoted for the report; a long one is cut.
std::string Quoted(std::string_view text) {
  constexpr size_t kShown = 40;
  if (text.size() <= kShown) return "\"" + PrintableName(text) + "\"";
  return "\"" + PrintableName(text.substr(0, kShown)) + "...\"";
}

}  // namespace

std::span<const SettingKey> SettingKeys() { return kKeys; }

std::string ProgramSettingsPath(const std::string& recordPath) {
  if (recordPath.empty()) return {};
  const size_t slash = recordPath.find_last_of('/');
  if (slash == std::string::npos) return "vellumax.conf";
  return recordPath.substr(0, slash + 1) + "vellumax.conf";
}

std::vector<std::string> ApplyProgramSettings(std::string_view text, ProgramSettings& settings) {
  std::vector<std::string> problems;
  // The byte order mark some editors put first is no part of a key.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  size_t number = 0;
  while (!text.empty()) {
    // Blank, comment and overlong lines count too, so the number in a report is the one a text
    // editor shows.
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const std::string at = "line " + std::to_string(number) + ": ";
    if (line.size() > kMaxSettingsLine) {
      problems.push_back(at + "longer than " + std::to_string(kMaxSettingsLine) + " characters, ignored");
      continue;
    }
    // The comment goes before the "=" is looked for, so "# a = b" leaves an empty line and no
    // problem. Without a "#", find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    // The first "=" divides the line; a later one belongs to the value.
    const size_t equals = line.find('=');
    const std::string key = Normalised(line.substr(0, equals));
    if (equals == std::string_view::npos) {
      if (!key.empty()) problems.push_back(at + Quoted(key) + " has no \"=\", ignored");
      continue;
    }
    const std::string value = Normalised(line.substr(equals + 1));
    const SettingKey* row = nullptr;
    for (const SettingKey& candidate : kKeys) {
      // A key given on several lines is applied each time, so the last accepted value holds.
      if (key == candidate.name) row = &candidate;
    }
    if (row == nullptr) {
      problems.push_back(at + "unknown setting " + Quoted(key) + ", ignored");
    } else if (!row->apply(settings, value)) {
      problems.push_back(at + Quoted(key) + " takes " + row->values + ", not " + Quoted(value) + "; ignored");
    }
  }
  return problems;
}

std::vector<std::string> ReadProgramSettings(const std::string& path, ProgramSettings& settings) {
  if (path.empty()) return {};
  RegularFile file(path);
  const std::string name = PrintableName(path);
  if (!file.IsOpen()) {
    if (file.Error() == ENOENT) return {};
    return {"The settings file " + name, "cannot be used (" + FileErrorText(file.Error()) + "): its settings do not apply."};
  }
  std::string text(static_cast<size_t>(std::min<uint64_t>(file.Size(), kMaxSettingsFile)), '\0');
  const int64_t read = file.ReadAt(0, {reinterpret_cast<uint8_t*>(text.data()), text.size()});
  if (read < 0) {
    return {"The settings file " + name, "cannot be used (" + FileErrorText(file.Error()) + "): its settings do not apply."};
  }
  // The read may return less than was asked for, so the text is trimmed to the bytes that came. A
  // file of 70000 bytes yields at most 65536, is marked as cut, and loses its unfinished last line
  // below.
  text.resize(static_cast<size_t>(read));
  const bool cut = file.Size() > text.size();
  // A line cut by the limit is not read as if it were whole.
  if (cut) text.resize(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);
  std::vector<std::string> problems = ApplyProgramSettings(text, settings);
  if (cut) problems.push_back("only its first " + std::to_string(kMaxSettingsFile / 1024) + " KB are read");
  if (problems.empty()) return {};
  // A file of anything but settings is not listed line by line.
  constexpr size_t kListed = 8;
  std::vector<std::string> report{"In the settings file " + name + ":"};
  for (size_t i = 0; i < problems.size() && i < kListed; ++i) report.push_back("  " + problems[i]);
  // With 11 problems, eight are listed and the last line counts the other 3.
  if (problems.size() > kListed) {
    report.push_back("  and " + std::to_string(problems.size() - kListed) + " more lines of no use, ignored");
  }
  return report;
}

}  // namespace vx
