#pragma once

#include <cstddef>
#include <cstdint>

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
