#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// A file name cut at the last "/" and at the last "." after it. POSIX names
// keep their length and case: the extension is whatever follows that dot.
struct FileNameParts {
  std::string directory;  // up to and including the last "/"; may be empty
  std::string base;       // the last component without its extension
  std::string extension;  // without the dot
  bool hasDot = false;    // the last component has a dot (perhaps with nothing after it)
};

FileNameParts SplitFileName(std::string_view name);
// The typed name with ".extension" added when it has no extension; a name that
// ends in a bare dot keeps it and gets none.
std::string AddDefaultExtension(std::string_view typed, std::string_view extension);
// The current file where it is: its path as opened, with the format's
// extension in place of its own; its own as it was (case included) when the two
// are the same but for case, so that a save goes back to the file opened.
std::string GuessFileName(std::string_view currentFileName, std::string_view extension);
// directory + base + ".BAK".
std::string BackupFileName(std::string_view name);
// directory + base + "." + the number in three digits (000-999).
std::string SequentialFileName(std::string_view name, int number);

enum class NameLookup : uint8_t {
  NotFound,  // nothing has the name, in a folder that exists
  File,      // a regular file (or a link to one, or a dangling link) has it
  Folder,    // a folder has it: it cannot be saved over
  Other,     // a FIFO, a device or a socket has it: it is never saved over
  Failed,    // the name cannot be looked up (a missing folder, a file used as a folder)
};
// With `error`, a name that cannot be looked up leaves the errno there.
NameLookup LookUpName(const std::string& name, int* error = nullptr);

// The text typed as a save name, made a name to save under: a leading "~/" is
// the home folder. Empty when it names no file (nothing typed, or a folder
// ending in "/").
std::string TypedSaveName(std::string_view typed);

}  // namespace vx
