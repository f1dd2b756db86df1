// The bytes that reach the terminal for each pixel painted in pixel mode,
// through the real presenter: by keys (Space, then a step right) and by a mouse
// stroke (the left button held, the pointer a cell further each report), on a
// blank page and on the dense one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "app/main_loop.h"
#include "core/editor.h"
#include "core/refresh.h"
#include "dense_editor.h"
#include "platform/headless.h"
#include "platform/key_codes.h"
#include "platform/terminal/presenter.h"

namespace vx {
namespace {

struct PixelEditor : DenseEditor {
  explicit PixelEditor(bool blank) : DenseEditor("pixels", false) {
    editor.state.mousePresent = true;
    if (blank) {
      for (int line = 0; line <= editor.state.lastLine; ++line) {
        std::fill_n(LineAt(editor, line), editor.state.canvasWidth, kBlankCell);
      }
    }
    editor.state.foreground = 12;
    editor.state.attribute = 12;
    platform.keyboard.Push(keys::Alt('p'));
    RunLoopPass(editor, 0);
    RefreshPicture(editor);
  }
};

struct Measure {
  Presenter presenter;
  std::string out;
  size_t most = 0, total = 0, pixels = 0;
  explicit Measure(ColourMode mode) : presenter(mode) { presenter.SetTerminalSize(80, 25); }
  size_t Present(TextScreen& screen) {
    out.clear();
    presenter.Present(screen, BlinkPhase::Shown, out);
    return out.size();
  }
  void Count(size_t bytes) {
    most = std::max(most, bytes);
    total += bytes;
    ++pixels;
  }
  void Report(benchmark::State& state) const {
    state.counters["bytesPerPixel"] = static_cast<double>(total) / static_cast<double>(std::max<size_t>(pixels, 1));
    state.counters["mostBytes"] = static_cast<double>(most);
  }
};

// Space paints the cursor's pixel, Right goes on to the next: one pixel.
void PaintPixelsByKeys(benchmark::State& state) {
  PixelEditor bench(state.range(1) != 0);
  Measure measure(static_cast<ColourMode>(state.range(0)));
  measure.Present(bench.platform.screen);
  int column = 1;
  for (auto _ : state) {
    if (++column > 78) {
      column = 1;
      bench.platform.keyboard.Push({keys::kHome, keys::kDown});
      while (bench.platform.keyboard.Pending() != 0) RunLoopPass(bench.editor, 0);
      if (bench.editor.state.cursorLine > 20) bench.editor.state.cursorLine = 0;
      measure.Present(bench.platform.screen);
    }
    bench.platform.keyboard.Push({keys::kSpace, keys::kRight});
    while (bench.platform.keyboard.Pending() != 0) RunLoopPass(bench.editor, 0);
    measure.Count(measure.Present(bench.platform.screen));
  }
  measure.Report(state);
}
BENCHMARK(PaintPixelsByKeys)->ArgsProduct({{0, 2}, {1, 0}})->ArgNames({"colourMode", "blankPage"});

// A stroke along the inner rows: one report a pixel.
void PaintPixelsByMouse(benchmark::State& state) {
  PixelEditor bench(state.range(1) != 0);
  Measure measure(static_cast<ColourMode>(state.range(0)));
  int column = 2, row = 3;
  auto report = [&](bool left) {
    bench.platform.keyboard.Push(MouseReading{.column = column, .row = row, .left = left});
    RunLoopPass(bench.editor, 0);
    return measure.Present(bench.platform.screen);
  };
  report(true);
  for (auto _ : state) {
    if (++column > 79) {
      report(false);
      column = 2;
      if (++row > 24) row = 3;
      report(false);
    }
    measure.Count(report(true));
  }
  measure.Report(state);
}
BENCHMARK(PaintPixelsByMouse)->ArgsProduct({{0, 2}, {1, 0}})->ArgNames({"colourMode", "blankPage"});

// A flood fill over the whole of a blank page (80 x 1,000 or 160 x 500 cells;
// in pixel mode twice as many pixels), alternating two fills so that each
// run finds the whole page one region.
void FloodFillWholePage(benchmark::State& state) {
  const bool wide = state.range(0) != 0, pixels = state.range(1) != 0;
  DenseEditor bench("flood", wide);
  Editor& editor = bench.editor;
  for (int line = 0; line <= editor.state.lastLine; ++line) {
    std::fill_n(LineAt(editor, line), editor.state.canvasWidth, kBlankCell);
  }
  if (pixels) {
    bench.platform.keyboard.Push(keys::Alt('p'));
    RunLoopPass(editor, 0);
  }
  uint16_t colour = 1;
  for (auto _ : state) {
    colour = colour == 1 ? 2 : 1;
    editor.state.foreground = colour;
    editor.state.attribute = colour;
    bench.platform.keyboard.Push(keys::Alt('f'));
    if (!pixels) bench.platform.keyboard.Push(keys::CharacterKey('a'));
    while (bench.platform.keyboard.Pending() != 0) RunLoopPass(editor, 0);
  }
  state.counters["cells"] = static_cast<double>(editor.state.canvasWidth) * (editor.state.lastLine + 1);
}
BENCHMARK(FloodFillWholePage)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"wide", "pixels"})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx
