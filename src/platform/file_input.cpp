/*
 * Opens a path only if it names a regular file, then serves reads at given offsets. The
 * constructor reports failure through the stored error, leaving the descriptor at -1, which ReadAt
 * and the destructor both test.
 */
#include "platform/file_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_errors.h"

namespace vx {

RegularFile::RegularFile(const std::string& path, Links links) {
  const bool follow = links == Links::Follow;
  struct stat info {};
  if (path.empty()) {
    error_ = ENOENT;
    return;
  }
  // Only lstat reports a link itself, so the link test below can succeed only under Refuse.
  if ((follow ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0) {
    error_ = errno;
    return;
  }
  if (S_ISLNK(info.st_mode)) {
    error_ = ELOOP;
    return;
  }
  if (S_ISDIR(info.st_mode)) {
    error_ = EISDIR;
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    error_ = kNotRegularFile;
    return;
  }
  descriptor_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow ? 0 : O_NOFOLLOW));
  if (descriptor_ < 0) {
    error_ = errno;
    return;
  }
  // Asks about the opened file rather than the name, which may have changed since the first look.
  if (fstat(descriptor_, &info) != 0) {
    error_ = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error_ = S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
  }
  if (error_ != 0) {
    close(descriptor_);
    descriptor_ = -1;
    return;
  }
  size_ = static_cast<uint64_t>(info.st_size);
}

RegularFile::~RegularFile() {
  if (descriptor_ >= 0) close(descriptor_);
}

int64_t RegularFile::ReadAt(uint64_t offset, std::span<uint8_t> buffer) {
  if (descriptor_ < 0) return -1;
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t count =
        pread(descriptor_, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
    // End of file: 16 bytes asked at offset 90 of a 100-byte file return 10.
    if (count == 0) break;
    if (count < 0) {
      // A signal interrupted the read before any byte arrived; the same range is tried again.
      if (errno == EINTR) continue;
      error_ = errno;
      return -1;
    }
    done += static_cast<size_t>(count);
  }
  return static_cast<int64_t>(done);
}

}  // namespace vx
