#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/config_record.h"

// The settings are read from a path, so each input becomes the whole content of
// an in-memory file, reached through /proc/self/fd.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int descriptor = memfd_create("settings", 0);
  if (descriptor < 0) std::abort();
  if (ftruncate(descriptor, 0) != 0) std::abort();
  if (size > 0 && pwrite(descriptor, data, size, 0) != static_cast<ssize_t>(size)) std::abort();

  vx::ConfigRecord record;
  vx::ConfigFile file;
  file.programPath = "/proc/self/fd/" + std::to_string(descriptor);
  vx::ReadConfig(record, file);
  // Whatever the file held, the record read is one the program can use.
  if (record.signature[0] != 'V' || record.signature[1] != 'X' || record.version != vx::ConfigRecord::kVersion) std::abort();
  if (file.configFound != (size >= vx::ConfigRecord::kSize && data[size - 308] == 'V' && data[size - 307] == 'X' &&
                           data[size - 306] == 120 && data[size - 305] == 0)) {
    std::abort();
  }
  if (file.programFileSize != size) std::abort();
  (void)record.fileMask.View();
  return 0;
}
