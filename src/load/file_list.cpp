/*
 * Reads folders, builds the sorted list of drives, folders and files, and splits typed text into a
 * folder and a name. ReadDirectory gathers entries without filtering, and BuildFileList then
 * applies the mask, the order and the size limit. AvailableDrives, DriveDirectory and SplitPattern
 * all go through HomeDirectory, so a home folder that does not exist is treated alike by all
 * three. Nothing is cached: each call looks at the disk again where it needs to.
 */
#include "load/file_list.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/cp437.h"
#include "platform/home_folder.h"
#include "platform/utf8.h"

namespace vx {

namespace {

// ASCII letters only. The bytes of other UTF-8 characters pass unchanged, so "é" and "É" stay
// different names.
char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int CompareFolded(std::string_view left, std::string_view right) {
  const size_t common = std::min(left.size(), right.size());
  for (size_t i = 0; i < common; ++i) {
    // Compared unsigned, so that bytes from 80h up sort after ASCII even where char is signed.
    const auto a = static_cast<unsigned char>(Fold(left[i])), b = static_cast<unsigned char>(Fold(right[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  return left.size() == right.size() ? 0 : left.size() < right.size() ? -1 : 1;
}

// Case folded first, so that "b.ans" sorts between "A.ANS" and "C.ANS"; the bytes
// decide between names that differ only in case. A name that begins another
// sorts first.
bool NameBefore(const std::string& left, const std::string& right) {
  const int folded = CompareFolded(left, right);
  // Without the second comparison "a.ans" and "A.ANS" would count as equal, and their order after
  // std::sort would be left open.
  return folded != 0 ? folded < 0 : left < right;
}

bool IsDotEntry(std::string_view name) { return name == "." || name == ".."; }

std::string WithSlash(std::string directory) {
  // An empty path becomes "/", the root.
  if (directory.empty() || directory.back() != '/') directory.push_back('/');
  return directory;
}

// Empty when there is no usable home. stat follows links, so a link to a folder will do.
std::string HomeDirectory() {
  const std::string home = HomeFolder();
  struct stat info {};
  if (home.empty() || stat(home.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  return home;
}

// The bytes of the UTF-8 character at `at`: a "?" of a mask stands for one
// character of a name, not one byte of it.
size_t CharacterLength(std::string_view name, size_t at) { return Utf8CharacterAt(name, at).length; }

}  // namespace

std::vector<DirectoryItem> ReadDirectory(const std::string& directory) {
  std::vector<DirectoryItem> items;
  // Closes the folder on each way out. One that cannot be opened gives an empty list, which
  // callers cannot tell from an empty folder.
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(directory.c_str()), closedir);
  if (!folder) return items;
  const std::string prefix = WithSlash(directory);
  while (const dirent* entry = readdir(folder.get())) {
    const std::string name = entry->d_name;
    struct stat info {};
    // The prefix is needed because entry names are relative to the folder, not to the current one.
    // Links are followed, so a link to a folder is listed as a folder and a broken link is
    // skipped.
    if (stat((prefix + name).c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      items.push_back({name, true});
    } else if (S_ISREG(info.st_mode)) {
      items.push_back({name, false});
    }
  }
  return items;
}

bool MaskMatches(std::string_view mask, std::string_view name) {
  // "*.*" takes names without a dot too, which the loop below would refuse.
  if (mask.empty() || mask == "*.*") return true;
  // Greedy matching that returns to the last "*" on a mismatch: linear in
  // practice and never recursive.
  size_t m = 0, n = 0, starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '?') {
      ++m;
      n += CharacterLength(name, n);
    } else if (m < mask.size() && Fold(mask[m]) == Fold(name[n])) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      // The "*" takes nothing at first: only the mask moves on, and both places are kept for a
      // retry.
      starMask = m++;
      starName = n;
    } else if (starMask != std::string_view::npos) {
      // The last "*" takes one byte more and the rest of the mask starts over. With "*.ans" and
      // "a.b.ans", the first dot fails at "b", and the retries move on to the second dot, which
      // matches to the end.
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // The name is used up, so anything left but "*" fails: "a?" does not match "a".
  return m == mask.size();
}

bool SameFolded(std::string_view left, std::string_view right) { return CompareFolded(left, right) == 0; }

std::vector<FileListEntry> BuildFileList(std::span<const FileListEntry> drives, std::span<const DirectoryItem> items,
                                         std::string_view mask, bool sortNames) {
  std::vector<FileListEntry> list(drives.begin(), drives.end());
  std::vector<std::string> dots, directories, files;
  for (const DirectoryItem& item : items) {
    // Tested before the hidden names, which would otherwise swallow "." and "..".
    if (item.isDirectory && IsDotEntry(item.name)) {
      dots.push_back(item.name);
    } else if (item.name.empty() || item.name[0] == '.') {
      continue;  // hidden
    } else if (item.isDirectory) {
      // The mask does not apply to folders, so they stay reachable under "*.ans".
      directories.push_back(item.name);
    } else if (MaskMatches(mask, item.name)) {
      files.push_back(item.name);
    }
  }
  // "." before "..", as a folder search on the PC returned them.
  std::sort(dots.begin(), dots.end());
  // Unsorted, folders and files keep the order of `items`, but still in separate groups.
  if (sortNames) {
    std::sort(directories.begin(), directories.end(), NameBefore);
    std::sort(files.begin(), files.end(), NameBefore);
  }
  for (auto& name : dots) list.push_back({std::move(name), FileEntryKind::Directory});
  for (auto& name : directories) list.push_back({std::move(name), FileEntryKind::Directory});
  for (auto& name : files) list.push_back({std::move(name), FileEntryKind::File});
  // Cuts from the end, so files are dropped before folders, and drives last.
  if (list.size() > kMaxFileEntries) list.resize(kMaxFileEntries);
  return list;
}

std::vector<FileListEntry> AvailableDrives() {
  std::vector<FileListEntry> drives{{std::string(kRootDrive), FileEntryKind::Drive}};
  if (!HomeDirectory().empty()) drives.push_back({std::string(kHomeDrive), FileEntryKind::Drive});
  return drives;
}

// Any other name gives the root, and so does the home drive when its folder has gone.
std::string DriveDirectory(std::string_view driveName) {
  if (driveName == kHomeDrive) {
    const std::string home = HomeDirectory();
    if (!home.empty()) return home;
  }
  return "/";
}

std::string ShownName(std::string_view name, size_t width) {
  // Converted before measuring, so that the width counts code page 437 characters and not UTF-8
  // bytes.
  const std::string shown = Utf8ToCp437(name);
  if (shown.size() <= width) return shown;
  // Names that differ only in their end (numbered pages, recovery files) must
  // not look alike: the end stays when there is room for some of the start.
  constexpr size_t kKeptEnd = 9;
  // Below 11 columns the end is given up. The width must be at least 1, as width - 1 is unsigned.
  if (width < kKeptEnd + 2) return shown.substr(0, width - 1) + "~";
  // At width 12, "PICTURE-0001.ANS" becomes "PI~-0001.ANS": 2 characters, the "~" and the last 9.
  return shown.substr(0, width - 1 - kKeptEnd) + "~" + shown.substr(shown.size() - kKeptEnd);
}

SplitPath SplitPattern(std::string_view text, const std::string& currentDirectory) {
  std::string path(text);
  // "~name" is not a home folder here and is treated as an ordinary relative path. Without a home,
  // "~" stays as typed.
  if (path == "~" || path.starts_with("~/")) {
    const std::string home = HomeDirectory();
    if (!home.empty()) path = WithSlash(home) + (path.size() > 2 ? path.substr(2) : std::string());
  }
  const size_t slash = path.find_last_of('/');
  SplitPath split;
  // The folder keeps its slash. Text that ends in a slash has an empty name, and ".." without a
  // slash comes back as the name.
  std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  split.name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (directory.empty() || directory[0] != '/') directory = WithSlash(currentDirectory) + directory;
  split.directory = WithSlash(std::filesystem::path(directory).lexically_normal().string());
  return split;
}

std::string CurrentFolder() {
  std::string buffer(4096, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means the buffer is too small, so it is doubled, up to a bound. Any other error falls
    // back to the root.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
    buffer.resize(buffer.size() * 2);
  }
  // Drops the zero bytes after the path; otherwise the slash would be added behind them.
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return WithSlash(buffer);
}

}  // namespace vx
