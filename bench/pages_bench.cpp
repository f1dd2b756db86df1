// A page switch: the working page written out to its slot and the other page
// read in, for both canvas widths.
#include <benchmark/benchmark.h>

#include "platform/page_memory.h"
#include "platform/xms.h"

namespace vx {
namespace {

void PageSwitch(benchmark::State& state) {
  const CanvasGeometry geometry = state.range(0) == 80 ? CanvasGeometry{80, 999} : CanvasGeometry{160, 499};
  XmsDriver xms;
  PageStore store;
  uint16_t maxPages = 2;
  AllocatePages(store, xms, geometry, true, 1u << 30, maxPages);
  int current = 1;
  for (auto _ : state) {
    const int other = 3 - current;
    SavePageToXms(store, xms, current);
    LoadPageFromXms(store, xms, other);
    current = other;
    benchmark::ClobberMemory();
  }
  ReleasePages(store, xms);
}
BENCHMARK(PageSwitch)->Arg(80)->Arg(160)->ArgName("width")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx
