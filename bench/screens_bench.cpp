// Showing a full-screen image: clearing the 80 x 25 screen and decoding the
// crunched stream onto it (the colour picker is the largest image; a help page
// also writes its text rows). The target is well under 0.2 ms a screen.
#include <benchmark/benchmark.h>

#include "platform/text_screen.h"
#include "screens/screen_images.h"

namespace vx {
namespace {

void ShowImage(benchmark::State& state, ScreenImageId id) {
  TextScreen screen;
  for (auto _ : state) {
    ShowScreen(screen, id);
    benchmark::DoNotOptimize(screen.Cells().data());
    benchmark::ClobberMemory();
  }
}

void BM_ShowColourPicker(benchmark::State& state) { ShowImage(state, ScreenImageId::ColourPicker); }
void BM_ShowHelpPage3(benchmark::State& state) { ShowImage(state, ScreenImageId::HelpPage3); }
void BM_ShowExitScreen(benchmark::State& state) { ShowImage(state, ScreenImageId::Exit); }

BENCHMARK(BM_ShowColourPicker)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowHelpPage3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowExitScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx
