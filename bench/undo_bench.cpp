// What the undo history costs: the time to undo (and redo) a change of every
// cell of a page, 80 x 1000 and 160 x 500, by the history alone and by the key
// with the picture redrawn; the time to record such a change and to find that
// a pass changed nothing; and the memory a step holds for one typed character
// and for a whole-page fill, as the history counts it and as the heap grows.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "dense_editor.h"
#include "core/undo_history.h"
#include "platform/key_codes.h"
#include "app/key_bindings.h"

namespace vx {
namespace {

// Every cell of the page changed: its attribute turned.
void ChangeWholePage(Editor& editor) {
  for (int line = 0; line <= editor.state.lastLine; ++line) {
    Cell* cells = LineAt(editor, line);
    for (int column = 0; column < editor.state.canvasWidth; ++column) cells[column].attribute ^= 0x11;
  }
}

struct HistoryBench : DenseEditor {
  explicit HistoryBench(bool wide) : DenseEditor("undo", wide) { StartPageHistoryAfresh(editor); }
  UndoHistory& History() { return editor.history; }
  void RecordWholePageChange() {
    ChangeWholePage(editor);
    RecordChanges(editor);
  }
};

void UndoFullPageChange(benchmark::State& state) {
  HistoryBench bench(state.range(0) != 0);
  bench.RecordWholePageChange();
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.History().Undo(1, bench.editor.pages.workingLines));
    state.PauseTiming();
    bench.History().Redo(1, bench.editor.pages.workingLines);
    state.ResumeTiming();
  }
}
BENCHMARK(UndoFullPageChange)->Arg(0)->Arg(1)->ArgName("wide")->Unit(benchmark::kMicrosecond);

// Alt+R as the user presses it: the cells put back, the cursor and the view,
// the picture and the status line redrawn.
void UndoKeyFullPageChange(benchmark::State& state) {
  HistoryBench bench(state.range(0) != 0);
  bench.RecordWholePageChange();
  for (auto _ : state) {
    DispatchKey(bench.editor, keys::Alt('r'));
    state.PauseTiming();
    DispatchKey(bench.editor, keys::Alt('n'));
    state.ResumeTiming();
  }
}
BENCHMARK(UndoKeyFullPageChange)->Arg(0)->Arg(1)->ArgName("wide")->Unit(benchmark::kMicrosecond);

void RecordFullPageChange(benchmark::State& state) {
  HistoryBench bench(state.range(0) != 0);
  for (auto _ : state) bench.RecordWholePageChange();
}
BENCHMARK(RecordFullPageChange)->Arg(0)->Arg(1)->ArgName("wide")->Unit(benchmark::kMicrosecond);

// Every pass of the main loop looks for changes: the cost when there are none.
void RecordNothingChanged(benchmark::State& state) {
  HistoryBench bench(state.range(0) != 0);
  for (auto _ : state) RecordChanges(bench.editor);
}
BENCHMARK(RecordNothingChanged)->Arg(0)->Arg(1)->ArgName("wide")->Unit(benchmark::kMicrosecond);

size_t HeapInUse() { return mallinfo2().uordblks; }

// Bytes per step: `steps` changes made by `change`, each recorded.
void MeasureSteps(benchmark::State& state, int steps, void (*change)(HistoryBench&, int)) {
  for (auto _ : state) {
    state.PauseTiming();
    HistoryBench bench(state.range(0) != 0);
    bench.History().SetLimit(SIZE_MAX);
    RecordChanges(bench.editor);  // the scratch grows once, not in the count
    const size_t heap = HeapInUse();
    state.ResumeTiming();
    for (int step = 0; step < steps; ++step) {
      change(bench, step);
      RecordChanges(bench.editor);
    }
    state.PauseTiming();
    state.counters["counted_bytes_per_step"] = static_cast<double>(bench.History().Bytes()) / steps;
    state.counters["heap_bytes_per_step"] = static_cast<double>(HeapInUse() - heap) / steps;
    state.counters["steps"] = static_cast<double>(bench.History().UndoCount(1));
    state.ResumeTiming();
  }
}

void MemoryPerTypedCharacter(benchmark::State& state) {
  MeasureSteps(state, 5000, [](HistoryBench& bench, int step) {
    Editor& editor = bench.editor;
    editor.state.cursorColumn = static_cast<uint16_t>(step % 79);
    editor.state.cursorLine = static_cast<uint16_t>(step / 79);
    editor.state.topLine = editor.state.cursorLine;
    UpdateScreenPosition(editor.state);
    DispatchKey(editor, keys::CharacterKey(static_cast<uint8_t>('a' + step % 26)));
  });
}
BENCHMARK(MemoryPerTypedCharacter)->Arg(0)->Arg(1)->ArgName("wide")->Iterations(1)->Unit(benchmark::kMillisecond);

void MemoryPerFullPageFill(benchmark::State& state) {
  MeasureSteps(state, 50, [](HistoryBench& bench, int step) {
    // The global fill of Alt+G F: every cell the character and colour of the step.
    const Cell fill{static_cast<uint8_t>(176 + step % 3), static_cast<uint8_t>(step)};
    for (int line = 0; line <= bench.editor.state.lastLine; ++line) {
      std::fill_n(LineAt(bench.editor, line), bench.editor.state.canvasWidth, fill);
    }
  });
}
BENCHMARK(MemoryPerFullPageFill)->Arg(0)->Arg(1)->ArgName("wide")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx
