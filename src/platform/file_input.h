#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vx {

// A regular file opened for reading (a link to one counts), or why it was not.
// Folders, FIFOs, devices and sockets are refused without being opened: opening
// a FIFO waits for a writer, and opening a device can act on it. The file is
// opened without blocking and looked at again once open, so a name swapped for
// a FIFO in between is refused all the same.
class RegularFile {
 public:
  // `Refuse`: a symbolic link in the name's place is refused (ELOOP), not followed.
  enum class Links : uint8_t { Follow, Refuse };
  explicit RegularFile(const std::string& path, Links links = Links::Follow);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool IsOpen() const { return descriptor_ >= 0; }
  // 0 while all went well; else the errno of the step that failed, or
  // kNotRegularFile (platform/file_errors.h).
  int Error() const { return error_; }
  // The size when it was opened.
  uint64_t Size() const { return size_; }
  // Copies up to buffer.size() bytes from `offset`; fewer only at the end of the
  // file. -1 when the read failed; Error() then says why.
  int64_t ReadAt(uint64_t offset, std::span<uint8_t> buffer);

 private:
  int descriptor_ = -1;
  int error_ = 0;
  uint64_t size_ = 0;
};

}  // namespace vx
