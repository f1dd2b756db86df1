/*
 * Builds and checks the names a picture is saved under. The name-building functions work on text
 * alone: they cut a name with SplitFileName, then join directory, base and a new extension again.
 * LookUpName instead asks the file system what a name stands for, and its answer holds just for
 * that moment. No state is kept between calls.
 */
#include "save/file_naming.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/home_folder.h"

namespace vx {

FileNameParts SplitFileName(std::string_view name) {
  FileNameParts parts;
  const size_t slash = name.rfind('/');
  const size_t componentStart = slash == std::string_view::npos ? 0 : slash + 1;
  parts.directory = std::string(name.substr(0, componentStart));
  const std::string_view component = name.substr(componentStart);
  // Searching the last component alone keeps a dot in a folder's name out of it: "art.d/logo" has
  // no extension. A leading dot counts, so ".ans" gives an empty base and the extension "ans".
  const size_t dot = component.rfind('.');
  if (dot == std::string_view::npos) {
    parts.base = std::string(component);
    return parts;
  }
  parts.base = std::string(component.substr(0, dot));
  parts.extension = std::string(component.substr(dot + 1));
  parts.hasDot = true;
  return parts;
}

std::string AddDefaultExtension(std::string_view typed, std::string_view extension) {
  const FileNameParts parts = SplitFileName(typed);
  if (parts.hasDot) return std::string(typed);
  return std::string(typed) + "." + std::string(extension);
}

namespace {

// Extensions compare as the file selector's masks do: a-z taken as A-Z.
bool SameExtension(std::string_view left, std::string_view right) {
  const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                    [&](char a, char b) { return fold(a) == fold(b); });
}

}  // namespace

std::string GuessFileName(std::string_view currentFileName, std::string_view extension) {
  const FileNameParts parts = SplitFileName(currentFileName);
  // The view may point into `parts`, which must outlive it. "logo.ans" with "ANS" stays
  // "logo.ans"; "logo.txt" becomes "logo.ANS".
  const std::string_view kept = SameExtension(parts.extension, extension) ? std::string_view(parts.extension) : extension;
  return parts.directory + parts.base + "." + std::string(kept);
}

std::string BackupFileName(std::string_view name) {
  const FileNameParts parts = SplitFileName(name);
  return parts.directory + parts.base + ".BAK";
}

std::string SequentialFileName(std::string_view name, int number) {
  const FileNameParts parts = SplitFileName(name);
  char digits[8];
  // The remainder keeps the number within three digits, so 1000 wraps round to "000".
  std::snprintf(digits, sizeof digits, "%03d", number % 1000);
  return parts.directory + parts.base + "." + digits;
}

NameLookup LookUpName(const std::string& name, int* error) {
  auto failed = [error](int reason) {
    if (error != nullptr) *error = reason;
    return NameLookup::Failed;
  };
  if (name.empty()) return NameLookup::NotFound;
  struct stat info {};
  if (stat(name.c_str(), &info) != 0) {
    // ENOENT has several causes: a free name, a dangling link or a missing folder. The checks
    // below tell them apart.
    if (errno != ENOENT) return failed(errno);
    // A dangling link is a name in use all the same.
    struct stat link {};
    if (lstat(name.c_str(), &link) == 0) return NameLookup::File;
    // The name is free only where its folder exists.
    const std::string directory = SplitFileName(name).directory;
    struct stat folder {};
    if (!directory.empty() && stat(directory.c_str(), &folder) != 0) return failed(errno);
    if (!directory.empty() && !S_ISDIR(folder.st_mode)) return failed(ENOTDIR);
    return NameLookup::NotFound;
  }
  if (S_ISDIR(info.st_mode)) return NameLookup::Folder;
  return S_ISREG(info.st_mode) ? NameLookup::File : NameLookup::Other;
}

std::string TypedSaveName(std::string_view typed) {
  std::string name(typed);
  if (name.starts_with("~/")) {
    const std::string home = HomeFolder();
    // Dropping just the "~" keeps the slash that joins the two parts. Without a known home folder
    // the name stays as typed.
    if (!home.empty()) name = home + name.substr(1);
  }
  // The dot test lets ".ans" through despite its empty base, while "art/" is turned away.
  if (SplitFileName(name).base.empty() && !SplitFileName(name).hasDot) return {};
  return name;
}

}  // namespace vx
