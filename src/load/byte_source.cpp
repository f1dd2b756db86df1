#include "load/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vx {

int64_t MemorySource::ReadAt(uint64_t offset, std::span<uint8_t> buffer) {
  if (offset >= bytes_.size()) return 0;
  const size_t count = std::min<uint64_t>(buffer.size(), bytes_.size() - offset);
  std::memcpy(buffer.data(), bytes_.data() + offset, count);
  return static_cast<int64_t>(count);
}

FileSource::FileSource(const std::string& path) {
  // The name is looked at before it is opened: opening a FIFO waits for a
  // writer and opening a device can have effects of its own. O_NONBLOCK covers
  // a name swapped for a FIFO in between; fstat then refuses it all the same.
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return;
  if (!S_ISREG(info.st_mode)) {
    status_ = OpenStatus::NotRegularFile;
    return;
  }
  descriptor_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor_ < 0) return;
  if (fstat(descriptor_, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor_);
    descriptor_ = -1;
    status_ = OpenStatus::NotRegularFile;
    return;
  }
  size_ = static_cast<uint64_t>(info.st_size);
  status_ = OpenStatus::Opened;
}

FileSource::~FileSource() {
  if (descriptor_ >= 0) close(descriptor_);
}

int64_t FileSource::ReadAt(uint64_t offset, std::span<uint8_t> buffer) {
  if (descriptor_ < 0) return -1;
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t count =
        pread(descriptor_, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<size_t>(count);
  }
  return static_cast<int64_t>(done);
}

}  // namespace vx
