#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/file_input.h"

namespace vx {

// What a loader reads from: a file or, for tests and fuzzers, bytes in memory.
// Reads are positioned, so a loader can look at the end of the data (the SAUCE
// record) without reading everything before it.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The number of bytes the source held when it was opened.
  virtual uint64_t Size() const = 0;
  // Copies up to buffer.size() bytes from `offset` into `buffer`. Returns the
  // number copied (fewer only at the end), or -1 when the read failed.
  virtual int64_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) = 0;
  // All the bytes, when they already lie in memory; readers then look at them
  // in place instead of copying them block by block.
  virtual const uint8_t* Bytes() const { return nullptr; }
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint64_t Size() const override { return bytes_.size(); }
  int64_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) override;
  const uint8_t* Bytes() const override { return bytes_.data(); }

 private:
  std::span<const uint8_t> bytes_;
};

// A regular file opened for reading. Folders, FIFOs, devices and sockets are
// refused before anything is read, so choosing one never blocks the editor.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::string& path) : file_(path) {}

  bool IsOpen() const { return file_.IsOpen(); }
  // Why the file was not opened or a read failed: an errno value or
  // kNotRegularFile (platform/file_errors.h); 0 while all went well.
  int Error() const { return file_.Error(); }
  uint64_t Size() const override { return file_.Size(); }
  int64_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) override { return file_.ReadAt(offset, buffer); }

 private:
  RegularFile file_;
};

}  // namespace vx
