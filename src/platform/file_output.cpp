#include "platform/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_errors.h"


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

// The temporary files that exist, where a signal handler can find them: a
// path in a fixed buffer, published by its state only once it is complete. A
// save has two at most (the new file and the copy for its backup); writers on
// other threads claim a slot with an atomic exchange, or go unknown.
enum SlotState : int { kFree, kFilling, kKnown };
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots' states");

struct KnownFile {
  std::array<char, PATH_MAX> path;
  std::atomic<int> state;
};
std::array<KnownFile, 2> knownFiles{};

// The slot that now knows `path`, or -1 when none is free or the path too long.
int MakeKnown(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (size_t slot = 0; slot < knownFiles.size(); ++slot) {
    KnownFile& file = knownFiles[slot];
    int expected = kFree;
    if (!file.state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(file.path.data(), path.c_str(), path.size() + 1);
    file.state.store(kKnown, std::memory_order_release);
    return static_cast<int>(slot);
  }
  return -1;
}

void Forget(int slot) {
  if (slot >= 0) knownFiles[static_cast<size_t>(slot)].state.store(kFree);
}

// Gives `from` the name `to` unless `to` is in use (EEXIST); the kernel
// decides atomically where it can, else a hard link does (it fails on a name
// in use too).
int MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

// A new file beside another, removed again unless it took its name.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (descriptor_ >= 0) close(descriptor_);
    if (!path_.empty()) unlink(path_.c_str());
    Forget(slot_);
  }

  // Created with the permissions the umask allows, as any new file would be.
  int CreateBeside(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::string stem = name.substr(0, name.rfind('/') + 1) + ".vellumax-" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string candidate = stem + std::to_string(++counter) + ".tmp";
      descriptor_ = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (descriptor_ >= 0) {
        path_ = std::move(candidate);
        slot_ = MakeKnown(path_);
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

  // Closes the file: a late write error shows here. With `sync`, the bytes
  // are on the disk before the file takes its name.
  int Close(bool sync) {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (sync && fsync(descriptor) != 0) {
      const int error = errno;
      close(descriptor);
      return error;
    }
    return close(descriptor) == 0 ? 0 : errno;
  }

  // Gives the closed file the name `name`, in place of a file of that name.
  int Replace(const std::string& name) {
    if (rename(path_.c_str(), name.c_str()) != 0) return errno;
    Placed();
    return 0;
  }

  // Gives the closed file the name `name` where the name is free: 0, EEXIST
  // (the file stays, and may take another name) or another errno.
  int Place(const std::string& name) {
    const int error = MoveWithoutReplacing(path_, name);
    if (error == 0) Placed();
    return error;
  }

  int MoveTo(const std::string& name, bool sync) {
    const int error = Close(sync);
    return error != 0 ? error : Replace(name);
  }

  int Descriptor() const { return descriptor_; }

 private:
  void Placed() {
    path_.clear();
    Forget(slot_);
    slot_ = -1;
  }

  std::string path_;
  int descriptor_ = -1;
  int slot_ = -1;
};

std::string FolderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// The kernel's protected-symlinks rule: in a folder that everyone may write to
// and whose sticky bit keeps each user to their own names, a link is followed
// only when it belongs to the follower or to the folder's owner.
bool MayFollow(const struct stat& link, const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return false;
  const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == geteuid() || link.st_uid == info.st_uid;
}

// The target of the link `name`, taken from the link's own folder when relative.
std::string LinkTarget(const std::string& name, const struct stat& link, int& error) {
  std::string target(static_cast<size_t>(link.st_size > 0 ? link.st_size : PATH_MAX), '\0');
  for (;;) {
    const ssize_t length = readlink(name.c_str(), target.data(), target.size());
    if (length < 0) {
      error = errno;
      return {};
    }
    if (static_cast<size_t>(length) < target.size()) {
      target.resize(static_cast<size_t>(length));
      break;
    }
    target.resize(target.size() * 2);  // the link changed since it was looked at
  }
  if (!target.empty() && target[0] != '/') target = FolderOf(name) + "/" + target;
  return target;
}

// Links are followed this many times at most, as the kernel does.
constexpr int kMaxLinks = 40;

// Copies the old file to the backup name through a temporary file beside it.
int MakeBackup(const std::string& oldFile, const struct stat& oldInfo, const std::string& backup) {
  const int source = open(oldFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (source < 0) return errno;
  struct stat opened {};
  if (fstat(source, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    close(source);
    return kNotRegularFile;
  }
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

void RemoveTemporaryFilesNow() {
  for (KnownFile& file : knownFiles) {
    if (file.state.load(std::memory_order_acquire) != kKnown) continue;
    unlink(file.path.data());
    file.state.store(kFree);
  }
}

std::string ResolveSaveTarget(const std::string& name, int& error) {
  error = 0;
  std::string current = name;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0) {
      // A free name (or where a dangling link leads) is created; a missing
      // folder shows when the file is made.
      if (errno != ENOENT) error = errno;
      return current;
    }
    if (S_ISREG(info.st_mode)) return current;
    if (S_ISDIR(info.st_mode)) {
      error = EISDIR;
      return current;
    }
    if (!S_ISLNK(info.st_mode)) {
      error = kNotRegularFile;
      return current;
    }
    if (!MayFollow(info, FolderOf(current))) {
      error = kUntrustedLink;
      return current;
    }
    current = LinkTarget(current, info, error);
    if (error != 0) return current;
  }
  error = ELOOP;
  return current;
}

int WriteFileReplacing(const SaveTarget& target, std::string_view bytes) {
  if (target.path.empty()) return ENOENT;
  int error = 0;
  const std::string finalPath = ResolveSaveTarget(target.path, error);
  if (error != 0) return error;
  struct stat oldInfo {};
  const bool replacing = stat(finalPath.c_str(), &oldInfo) == 0;

  std::string backupPath;
  if (replacing && !target.backupPath.empty()) {
    backupPath = ResolveSaveTarget(target.backupPath, error);
    if (error == EISDIR || error == kNotRegularFile) return kBackupNotRegularFile;
    if (error != 0) return error;
    // A backup file saved under its own name has no other backup.
    struct stat backupInfo {};
    if (backupPath == finalPath || (stat(backupPath.c_str(), &backupInfo) == 0 && backupInfo.st_dev == oldInfo.st_dev &&
                                    backupInfo.st_ino == oldInfo.st_ino)) {
      backupPath.clear();
    }
  }

  TemporaryFile file;
  if (const int failed = file.CreateBeside(finalPath); failed != 0) return failed;
  if (const int failed = file.Write(bytes); failed != 0) return failed;
  if (replacing) file.TakeOver(oldInfo, false);

  // The backup is made only now that the new file is complete; the old file
  // stays in place until the new one replaces it in one step.
  if (!backupPath.empty()) {
    if (const int failed = MakeBackup(finalPath, oldInfo, backupPath); failed != 0) return failed;
  }
  return file.MoveTo(finalPath, target.syncToDisk);
}

namespace {

constexpr int kMostNumberedNames = 999;

// "folder/name.ext" as "folder/name-<number>.ext".
std::string NumberedName(const std::string& path, int number) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const size_t end = hasExtension ? dot : path.size();
  return path.substr(0, end) + "-" + std::to_string(number) + path.substr(end);
}

// Only a regular file or a link may be replaced.
int ReplaceableOrFree(const std::string& path) {
  struct stat existing {};
  if (lstat(path.c_str(), &existing) != 0 || S_ISREG(existing.st_mode) || S_ISLNK(existing.st_mode)) return 0;
  return S_ISDIR(existing.st_mode) ? EISDIR : kNotRegularFile;
}

NewFileResult TakeNumberedName(TemporaryFile& file, const std::string& path) {
  for (int number = 0; number <= kMostNumberedNames; ++number) {
    std::string candidate = number == 0 ? path : NumberedName(path, number);
    const int error = file.Place(candidate);
    if (error == EEXIST) continue;
    if (error != 0) return {{}, error};
    return {std::move(candidate), 0};
  }
  return {{}, EEXIST};
}

}  // namespace

NewFileResult WriteNewFile(const std::string& path, std::string_view bytes, NameInUse inUse) {
  struct stat existing {};
  if (inUse == NameInUse::Keep && lstat(path.c_str(), &existing) == 0) return {{}, EEXIST};
  if (inUse == NameInUse::Replace) {
    if (const int refused = ReplaceableOrFree(path); refused != 0) return {{}, refused};
  }
  TemporaryFile file;
  int error = file.CreateBeside(path);
  if (error == 0) error = file.Write(bytes);
  if (error == 0) error = file.Close(false);
  if (error != 0) return {{}, error};
  if (inUse == NameInUse::NextNumbered) return TakeNumberedName(file, path);
  error = inUse == NameInUse::Replace ? file.Replace(path) : file.Place(path);
  if (error != 0) return {{}, error};
  return {path, 0};
}

}  // namespace vx
