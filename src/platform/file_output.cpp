#include "platform/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>


namespace vx {

namespace {

int WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

// A new file beside another, removed again unless it was renamed into place.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (descriptor_ >= 0) close(descriptor_);
    if (!path_.empty()) unlink(path_.c_str());
  }

  // Created with the permissions the umask allows, as any new file would be.
  int CreateBeside(const std::string& name) {
    static unsigned counter = 0;
    const std::string stem = name.substr(0, name.rfind('/') + 1) + ".vellumax-" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string candidate = stem + std::to_string(++counter) + ".tmp";
      descriptor_ = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (descriptor_ >= 0) {
        path_ = std::move(candidate);
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }

  int Write(std::string_view bytes) { return WriteAll(descriptor_, bytes); }

  // Gives the file the owner, permissions and (optionally) times of `like`.
  void TakeOver(const struct stat& like, bool times) {
    // Set-id bits only go with the old owner.
    const bool owner = fchown(descriptor_, like.st_uid, like.st_gid) == 0;
    fchmod(descriptor_, like.st_mode & (owner ? 07777 : 0777));
    if (times) {
      const struct timespec stamps[2] = {like.st_atim, like.st_mtim};
      futimens(descriptor_, stamps);
    }
  }

  // Closes the file (a late write error shows here) and renames it to `name`;
  // with `sync`, the bytes are on the disk before the name changes.
  int MoveTo(const std::string& name, bool sync) {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (sync && fsync(descriptor) != 0) {
      const int error = errno;
      close(descriptor);
      return error;
    }
    if (close(descriptor) != 0) return errno;
    if (rename(path_.c_str(), name.c_str()) != 0) return errno;
    path_.clear();
    return 0;
  }

  int Descriptor() const { return descriptor_; }

 private:
  std::string path_;
  int descriptor_ = -1;
};

// The file a name stands for: a link is followed so that the link stays.
std::string FinalPath(const std::string& name) {
  struct stat link {};
  if (lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return name;
  char resolved[PATH_MAX];
  if (realpath(name.c_str(), resolved) == nullptr) return name;
  return resolved;
}

// Copies the old file to the backup name through a temporary file beside it.
int MakeBackup(const std::string& oldFile, const struct stat& oldInfo, const std::string& backup) {
  const int source = open(oldFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return errno;
  TemporaryFile copy;
  int error = copy.CreateBeside(backup);
  std::array<char, 65536> buffer;
  while (error == 0) {
    const ssize_t got = read(source, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    error = copy.Write(std::string_view(buffer.data(), static_cast<size_t>(got)));
  }
  close(source);
  if (error != 0) return error;
  copy.TakeOver(oldInfo, true);
  return copy.MoveTo(backup, false);
}

}  // namespace

int WriteFileReplacing(const SaveTarget& target, std::string_view bytes) {
  if (target.path.empty()) return ENOENT;
  const std::string finalPath = FinalPath(target.path);
  struct stat oldInfo {};
  const bool replacing = stat(finalPath.c_str(), &oldInfo) == 0;
  if (replacing && S_ISDIR(oldInfo.st_mode)) return EISDIR;

  TemporaryFile file;
  if (const int error = file.CreateBeside(finalPath); error != 0) return error;
  if (const int error = file.Write(bytes); error != 0) return error;
  if (replacing && S_ISREG(oldInfo.st_mode)) file.TakeOver(oldInfo, false);

  // The backup is made only now that the new file is complete; the old file
  // stays in place until the rename replaces it in one step.
  const bool backup = replacing && S_ISREG(oldInfo.st_mode) && !target.backupPath.empty() &&
                      target.backupPath != target.path;
  if (backup) {
    if (const int error = MakeBackup(finalPath, oldInfo, target.backupPath); error != 0) return error;
  }
  return file.MoveTo(finalPath, target.syncToDisk);
}

}  // namespace vx
