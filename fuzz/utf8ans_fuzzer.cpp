#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/ansi_loader.h"
#include "formats/utf8_ansi_loader.h"
#include "fuzz_page.h"

// A monitor that asks to stop after a while, so the stop path is fuzzed too.
class CountingMonitor final : public vx::LoadMonitor {
 public:
  explicit CountingMonitor(int stopAfter) : stopAfter_(stopAfter) {}
  bool StopRequested() override { return ++asked_ == stopAfter_; }

 private:
  int stopAfter_;
  int asked_ = 0;
};

// The UTF-8 reader itself, and the ANSI row's choice between it and the code
// page 437 reader (the first byte's low bit picks which).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::MemorySource source(std::span<const uint8_t>(data, size));
  CountingMonitor monitor(size > 0 ? data[0] % 4 : 0);
  const vx::PageView page = FuzzPage(WideFromTail(data, size));
  if (size > 0 && (data[0] & 1) != 0) {
    vx::ReadAnsiFile(source, page, monitor);
  } else {
    vx::ReadUtf8Ansi(source, page, monitor);
  }
  return 0;
}
