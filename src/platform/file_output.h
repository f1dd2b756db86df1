#pragma once

#include <string>
#include <string_view>

namespace vx {

// Where one save puts its bytes.
struct SaveTarget {
  std::string path;        // the file written; the current file name afterwards
  std::string backupPath;  // not empty: an existing file at `path` is first kept under this name
  bool syncToDisk = false;  // the new bytes reach the disk before the rename
  friend bool operator==(const SaveTarget&, const SaveTarget&) = default;
};

// Writes `bytes` as `target.path`, replacing an old file only by a complete new
// one: the bytes go to a temporary file in the same folder, which is renamed
// over the name at the end. The new file takes the old one's permissions. With a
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
// they were and no temporary file behind; only a failure of the final rename
// can follow a completed backup, which then holds a copy of the old file.
int WriteFileReplacing(const SaveTarget& target, std::string_view bytes);

// Removes the temporary files of the writes in progress: for a signal handler
// of a program that ends in the middle of a write. The temporary files are
// known to it from their creation until they are renamed into place or
// removed. Async-signal-safe.
void RemoveTemporaryFilesNow();

// The file a save to `name` would replace or create: `name` itself, or where
// its links lead. 0 in `error`, or why a save may not write there (as above).
std::string ResolveSaveTarget(const std::string& name, int& error);

}  // namespace vx
