#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/byte_source.h"
#include "formats/load_monitor.h"
#include "formats/page_view.h"

// The fuzzers load into both canvas shapes: 80 x 1000 and 160 x 500. The pages
// live for the whole run (allocating 1000 lines per input would be the slowest
// part); each line is a heap block of its own, so a write past its end is seen
// by AddressSanitizer.
inline vx::PageView FuzzPage(bool wide) {
  static vx::PageBuffer narrowPage(80, 999);
  static vx::PageBuffer widePage(160, 499);
  return wide ? widePage.View() : narrowPage.View();
}

// The last byte of an input picks the shape, so that the bytes before it are
// the file exactly (and the seeds from real files keep their beginnings).
inline bool WideFromTail(const uint8_t* data, size_t size) { return size > 0 && (data[size - 1] & 0x80) != 0; }

// A monitor that asks to stop after a while, as a user pressing Escape would,
// so the stop path is fuzzed too: at its `stopAfter`th question (0: never).
class CountingMonitor final : public vx::LoadMonitor {
 public:
  explicit CountingMonitor(int stopAfter) : stopAfter_(stopAfter) {}
  bool StopRequested() override { return ++asked_ == stopAfter_; }

 private:
  int stopAfter_;
  int asked_ = 0;
};

// One reader of the formats over the input: its first byte picks when the
// monitor asks to stop, its last byte the page's shape.
template <typename Reader>
int FuzzReader(Reader read, const uint8_t* data, size_t size) {
  vx::MemorySource source(std::span<const uint8_t>(data, size));
  CountingMonitor monitor(size > 0 ? data[0] % 4 : 0);
  read(source, FuzzPage(WideFromTail(data, size)), monitor);
  return 0;
}
