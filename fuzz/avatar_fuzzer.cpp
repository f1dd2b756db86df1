#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/avatar_loader.h"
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::MemorySource source(std::span<const uint8_t>(data, size));
  CountingMonitor monitor(size > 0 ? data[0] % 4 : 0);
  vx::ReadAvatar(source, FuzzPage(WideFromTail(data, size)), monitor);
  return 0;
}
