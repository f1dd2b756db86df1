#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Where one save puts its bytes.
struct SaveTarget {
  std::string path;        // the file written; the current file name afterwards
  std::string backupPath;  // not empty: an existing file at `path` is first kept under this name
  bool syncToDisk = false;  // the new bytes reach the disk before they take the name
  friend bool operator==(const SaveTarget&, const SaveTarget&) = default;
};

// Every file the program writes is first written whole as a temporary file in
// the folder of its name, which then takes the name in one step; a failure
// leaves no temporary file behind. The name is taken by one of three policies:
// the save's (WriteFileReplacing: an old file is replaced, keeping its
// permissions, and may be kept as a backup), or a new file's (WriteNewFile: a
// name in use is replaced, kept, or passed over for the next numbered name).

// Writes `bytes` as `target.path`, replacing an old file only by a complete new
// one, which takes the name at the end. The new file takes the old one's permissions. With a
// backup, the old file is copied to the backup name (again through a temporary
// file) once the new file is complete, before the rename.
//
// Only a regular file is ever replaced. A link is followed, and the file it
// names is replaced (or created, when the link dangles), but not in a
// world-writable sticky folder (/tmp) unless the link belongs to the user or to
// the folder's owner: there another user may have planted it, and the kernel's
// protected-symlinks rule refuses to follow it for the same reason. The backup
// name obeys the same rules.
//
// Returns 0, or why nothing was written: the errno of the step that failed or a
// refusal of platform/file_errors.h (kNotRegularFile, kUntrustedLink,
// kBackupNotRegularFile). A failure leaves the old file and the old backup as
// they were and no temporary file behind; only a failure of the final move
// into place can follow a completed backup, which then holds a copy of the old file.
int WriteFileReplacing(const SaveTarget& target, std::string_view bytes);

// What WriteNewFile does when the name is in use.
enum class NameInUse {
  // Nothing is replaced: EEXIST. A dangling link is a name in use too, and
  // the file it leads to is not made.
  Keep,
  // A regular file or a link is replaced (the link itself, not the file it
  // leads to); a folder is not (EISDIR), nor a FIFO or a device (kNotRegularFile).
  Replace,
  // The first free of "name-1.ext", "name-2.ext", ... up to "name-999.ext"
  // (the number goes before the extension, if the last component has one) is
  // taken; EEXIST when all are in use. Nothing is replaced.
  NextNumbered,
};

struct NewFileResult {
  std::string path;  // the name written, when written
  int error = 0;     // 0, or the errno of the step that failed (or kNotRegularFile)
};

// Writes `bytes` as the file `path`, or with NextNumbered under the name
// taken. The new file has the permissions the umask allows. Safe to call from
// several threads at once.
NewFileResult WriteNewFile(const std::string& path, std::string_view bytes, NameInUse inUse);
inline NewFileResult WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes, NameInUse inUse) {
  return WriteNewFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), inUse);
}

// Removes the temporary files of the writes in progress: for a signal handler
// of a program that ends in the middle of a write. The temporary files are
// known to it from their creation until they take their names or are
// removed (two at a time; the writes of other threads meanwhile are not).
// Async-signal-safe.
void RemoveTemporaryFilesNow();

// The file a save to `name` would replace or create: `name` itself, or where
// its links lead. 0 in `error`, or why a save may not write there (as above).
std::string ResolveSaveTarget(const std::string& name, int& error);

}  // namespace vx
