#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

enum class FileEntryKind : uint8_t { Drive, Directory, File };

// One line of the file selector's list. A drive is "[/]" (the root) or "[~]"
// (the home folder).
struct FileListEntry {
  std::string name;
  FileEntryKind kind = FileEntryKind::File;
  friend bool operator==(const FileListEntry&, const FileListEntry&) = default;
};

// The list never holds more entries than this; the rest of a larger folder is
// left out.
inline constexpr size_t kMaxFileEntries = 2499;
// Names longer than this show cut, with "~" where the cut is.
inline constexpr size_t kShownNameLength = 14;

inline constexpr std::string_view kRootDrive = "[/]";
inline constexpr std::string_view kHomeDrive = "[~]";

// One name a folder holds, as the folder search returns it.
struct DirectoryItem {
  std::string name;
  bool isDirectory = false;
};

// The regular files and folders of `directory` (symbolic links followed), in the
// order the system returns them. Files whose state cannot be read, FIFOs,
// devices and sockets are left out.
std::vector<DirectoryItem> ReadDirectory(const std::string& directory);

// A wildcard mask matches a file name without regard to case: "*" stands for any
// run of characters, "?" for one (a whole UTF-8 character); "*.*" matches every
// name, with or without a dot.
bool MaskMatches(std::string_view mask, std::string_view name);
// The two texts are equal when the letters a-z are taken as A-Z.
bool SameFolded(std::string_view left, std::string_view right);

// The list from the drives and a folder's items: drives first, then folders
// ("." and ".." ahead of the others), then the files the mask matches. Names
// starting with a dot are hidden. With `sortNames` the folders after ".." and the
// files are each sorted by name, case folded first, bytes breaking ties.
std::vector<FileListEntry> BuildFileList(std::span<const FileListEntry> drives, std::span<const DirectoryItem> items,
                                         std::string_view mask, bool sortNames);

// The drives that exist here: the root, and the home folder when one is known
// ($HOME, else the user's account entry).
std::vector<FileListEntry> AvailableDrives();
// The folder a drive entry stands for.
std::string DriveDirectory(std::string_view driveName);

// A name as the list shows it, in code page 437 ("?" where a character has no
// glyph there or the name is not UTF-8), in at most `width` characters (14 in
// the list): a longer one keeps its start, "~" and its last nine characters
// ("reco~page2.bin"); where `width` leaves no room for them, its start and "~".
std::string ShownName(std::string_view name, size_t width = kShownNameLength);

// A typed path or pattern split into a folder (absolute, ending in "/") and the
// name part after it. A leading "~" is the home folder; a relative folder or none
// at all is taken inside `currentDirectory` (which ends in "/").
struct SplitPath {
  std::string directory;
  std::string name;
};
SplitPath SplitPattern(std::string_view text, const std::string& currentDirectory);

// The process's current folder, ending in "/"; "/" when it cannot be told.
std::string CurrentFolder();

}  // namespace vx
