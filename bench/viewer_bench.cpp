// The viewer's costs: a whole view drawn into video memory in each mode, one
// scroll step, and the bytes one scroll step sends to the terminal as symbols.
// The page is dense art over all 1000 lines (shades, blocks and half blocks in
// every colour): the worst case for the blend palette, which fills up and
// keeps redefining entry 255.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/page_memory.h"
#include "platform/terminal/graphics_presenter.h"
#include "platform/video_adapter.h"
#include "viewer/vga_renderer.h"

namespace vx {
namespace {

class DensePage {
 public:
  explicit DensePage(int width) : width_(width), lastLine_(width == 80 ? 999 : 499) {
    std::mt19937 random(3);
    const uint8_t glyphs[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0xDD, 0xDE, 0xFE, 0xC4, ' ', 'a'};
    for (int line = 0; line <= lastLine_; ++line) {
      lines_.lines[line] = std::make_unique<Cell[]>(static_cast<size_t>(width));
      for (int column = 0; column < width; ++column) {
        lines_.lines[line][column] = Cell{glyphs[random() % 12], static_cast<uint8_t>(random())};
      }
    }
  }
  ViewedPage View() const { return {lines_, width_, lastLine_}; }

 private:
  LineTable lines_;
  int width_;
  int lastLine_;
};

ViewMode ModeOf(int64_t index) { return static_cast<ViewMode>(index); }

void DrawWholeView(benchmark::State& state) {
  DensePage page(static_cast<int>(state.range(1)));
  VideoAdapter adapter;
  VgaRenderer renderer(adapter, page.View());
  renderer.Start();
  renderer.SetViewMode(ModeOf(state.range(0)));
  for (auto _ : state) {
    renderer.DrawWholeView();
    benchmark::DoNotOptimize(adapter.VisibleFrame().pixels.data());
  }
  state.counters["paletteEntries"] = renderer.FillCount();
}
BENCHMARK(DrawWholeView)
    ->ArgsProduct({{1, 2, 3}, {80, 160}})
    ->ArgNames({"mode", "width"})
    ->Unit(benchmark::kMicrosecond);

// One step, down until the end, then up until the top, and so on.
class Scroller {
 public:
  explicit Scroller(VgaRenderer& renderer) : renderer_(renderer) {}
  void Step() {
    if (down_ ? !renderer_.ScrollDown() : !renderer_.ScrollUp()) {
      down_ = !down_;
      Step();
    }
  }

 private:
  VgaRenderer& renderer_;
  bool down_ = true;
};

void ScrollStep(benchmark::State& state) {
  DensePage page(80);
  VideoAdapter adapter;
  VgaRenderer renderer(adapter, page.View());
  renderer.Start();
  renderer.SetViewMode(ModeOf(state.range(0)));
  Scroller scroller(renderer);
  for (auto _ : state) {
    scroller.Step();
    benchmark::DoNotOptimize(adapter.VisibleFrame().pixels.data());
  }
}
BENCHMARK(ScrollStep)->Arg(1)->Arg(2)->Arg(3)->ArgName("mode")->Unit(benchmark::kMicrosecond);

// A scroll step as the terminal sees it in symbols mode (an 80 x 25 window,
// 24-bit colour): the bytes sent, and the time to convert and compare.
void SymbolsScrollStep(benchmark::State& state) {
  DensePage page(80);
  VideoAdapter adapter;
  VgaRenderer renderer(adapter, page.View());
  renderer.Start();
  renderer.SetViewMode(ModeOf(state.range(0)));
  GraphicsPresenter presenter(GraphicsOutput::Symbols, ColourMode::TrueColour);
  presenter.SetTerminalSize({80, 25, 0, 0});
  std::string out;
  presenter.SetFrame(adapter.VisibleFrame(), "caption");
  presenter.Present(out);
  const double fullBytes = static_cast<double>(out.size());
  Scroller scroller(renderer);
  double bytes = 0;
  for (auto _ : state) {
    scroller.Step();
    out.clear();
    presenter.SetFrame(adapter.VisibleFrame(), "caption");
    presenter.Present(out);
    bytes += static_cast<double>(out.size());
  }
  state.counters["bytesPerStep"] = bytes / static_cast<double>(state.iterations());
  state.counters["bytesFullFrame"] = fullBytes;
}
BENCHMARK(SymbolsScrollStep)->Arg(1)->Arg(2)->Arg(3)->ArgName("mode")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx
