#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/icedraw_loader.h"
#include "fuzz_page.h"

namespace {

// Asks to stop now and then, as a user pressing Escape would.
class FuzzMonitor final : public vx::LoadMonitor {
 public:
  explicit FuzzMonitor(bool stops) : stops_(stops) {}
  bool StopRequested() override { return stops_ && ++asked_ % 3 == 0; }

 private:
  bool stops_;
  int asked_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::MemorySource source(std::span<const uint8_t>(data, size));
  FuzzMonitor monitor(size > 1 && (data[size - 1] & 0x40) != 0);
  vx::ReadIceDraw(source, FuzzPage(WideFromTail(data, size)), monitor);
  return 0;
}
