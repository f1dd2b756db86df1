#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/format_table.h"
#include "formats/load_monitor.h"
#include "formats/byte_source.h"
#include "fuzz_page.h"

// Every reader of the table of formats, so that a new format's reader is
// fuzzed from the moment its row is there. The last byte picks the reader (and,
// as in the other fuzzers, the page's shape); the bytes before it are the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<const vx::formats::FileFormat*> readers = [] {
    std::vector<const vx::formats::FileFormat*> found;
    for (const vx::formats::FileFormat* format : vx::formats::FileFormats()) {
      if (format->read != nullptr) found.push_back(format);
    }
    return found;
  }();
  if (size == 0 || readers.empty()) return 0;
  const vx::formats::FileFormat& format = *readers[(data[size - 1] & 0x7F) % readers.size()];
  vx::MemorySource source(std::span<const uint8_t>(data, size - 1));
  vx::LoadMonitor nothingWatching;
  vx::PageView page = FuzzPage(WideFromTail(data, size));
  page.Clear();
  format.read(source, page, nothingWatching);
  return 0;
}
