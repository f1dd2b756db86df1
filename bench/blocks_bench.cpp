// What the block commands cost on a full page: lifting a copy, the flips and
// the stamp of a block as large as the canvas (80 x 1000 and 160 x 500); and the
// bytes that reach the terminal while a block floats across a dense screen one
// column per key.
#include <benchmark/benchmark.h>

#include <string>

#include "dense_editor.h"
#include "app/main_loop.h"
#include "blocks/blocks.h"
#include "core/editor.h"
#include "core/refresh.h"
#include "platform/headless.h"
#include "platform/key_codes.h"
#include "platform/terminal/presenter.h"

namespace vx {
namespace {

// The dense editor with the block commands' set-ups.
struct BenchEditor : DenseEditor {
  explicit BenchEditor(bool wide) : DenseEditor("blocks", wide) {}

  // The whole canvas marked, the cursor on its last cell and the view at the end.
  void MarkWholePage() {
    EditorState& state = editor.state;
    state.editMode = EditMode::BlockMark;
    state.blockLeft = state.blockTop = 0;
    state.markLeftColumn = state.markTopLine = 0;
    state.blockFlags = BlockFlags{};
    state.cursorColumn = static_cast<uint16_t>(state.canvasWidth - 1);
    state.cursorLine = state.lastLine;
    state.blockRight = state.cursorColumn;
    state.blockBottom = state.cursorLine;
    state.leftColumn = static_cast<uint16_t>(state.canvasWidth - 80);
    state.topLine = static_cast<uint16_t>(state.lastLine - state.pictureRows + 1);
    UpdateScreenPosition(state);
  }
  void LiftCopy() {
    MarkWholePage();
    BlockMenuKey(editor, 'c');
  }
};

void LiftFullPageCopy(benchmark::State& state) {
  BenchEditor bench(state.range(0) != 0);
  for (auto _ : state) bench.LiftCopy();
}
BENCHMARK(LiftFullPageCopy)->Arg(0)->Arg(1)->ArgName("wide")->Unit(benchmark::kMicrosecond);

template <void (*Flip)(Editor&)>
void FlipFullPage(benchmark::State& state) {
  BenchEditor bench(state.range(0) != 0);
  bench.LiftCopy();
  for (auto _ : state) Flip(bench.editor);
}
BENCHMARK(FlipFullPage<FlipX>)->Arg(0)->Arg(1)->ArgName("wide")->Unit(benchmark::kMicrosecond);
BENCHMARK(FlipFullPage<FlipY>)->Arg(0)->Arg(1)->ArgName("wide")->Unit(benchmark::kMicrosecond);
BENCHMARK(FlipFullPage<FlipXMirrored>)->Arg(0)->Arg(1)->ArgName("wide")->Unit(benchmark::kMicrosecond);
BENCHMARK(FlipFullPage<FlipYMirrored>)->Arg(0)->Arg(1)->ArgName("wide")->Unit(benchmark::kMicrosecond);

void StampFullPage(benchmark::State& state) {
  BenchEditor bench(state.range(0) != 0);
  bench.LiftCopy();
  bench.editor.state.blockFlags.under = state.range(1) != 0;
  for (auto _ : state) {
    StampFloatingBlock(bench.editor);
    benchmark::DoNotOptimize(CellAt(bench.editor, 0, 0));
  }
}
BENCHMARK(StampFullPage)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"wide", "under"})->Unit(benchmark::kMicrosecond);

// A copy floating one column per key over a dense 80 x 25 view: the bytes the
// presenter sends for each step. Every cell under and in the block changes at
// each step (the block's own cells all shift by one), so the bytes grow with
// the block's area and with the length of the colour sequences.
void FloatAcrossDenseScreen(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  BenchEditor bench(false);
  Editor& editor = bench.editor;
  Presenter presenter(static_cast<ColourMode>(state.range(2)));
  presenter.SetTerminalSize(80, 25);
  std::string out;
  auto press = [&](uint16_t key) {
    bench.platform.keyboard.Push(key);
    RunLoopPass(editor, 0);
    out.clear();
    presenter.Present(bench.platform.screen, BlinkPhase::Shown, out);
    return out.size();
  };
  press(keys::kDown);
  press(keys::Alt('b'));
  for (int i = 1; i < width; ++i) press(keys::kRight);
  for (int i = 1; i < height; ++i) press(keys::kDown);
  press(keys::CharacterKey('c'));
  size_t bytes = 0, most = 0, steps = 0, total = 0;
  for (auto _ : state) {
    bytes = press(keys::kRight);
    most = std::max(most, bytes);
    total += bytes;
    ++steps;
    if (editor.state.cursorColumn >= 60) {
      state.PauseTiming();
      press(keys::kHome);
      state.ResumeTiming();
    }
  }
  state.counters["bytes"] = static_cast<double>(total) / static_cast<double>(steps);
  state.counters["mostBytes"] = static_cast<double>(most);
}
BENCHMARK(FloatAcrossDenseScreen)
    ->ArgsProduct({{1, 10, 20}, {1, 5, 10}, {0, 2}})
    ->ArgNames({"width", "height", "colourMode"});

}  // namespace
}  // namespace vx
