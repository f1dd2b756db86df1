// The bytes that reach the terminal for each step of the pointer across a dense
// screen: in Normal mode only the cursor and the status line's position change,
// so a step should cost a cursor move and a few status cells.
#include <benchmark/benchmark.h>

#include <string>

#include "dense_editor.h"
#include "app/main_loop.h"
#include "core/editor.h"
#include "core/refresh.h"
#include "platform/headless.h"
#include "platform/terminal/presenter.h"

namespace vx {
namespace {

// The dense editor with the mouse present and its page on the screen.
struct MouseEditor : DenseEditor {
  MouseEditor() : DenseEditor("mouse", false) {
    editor.state.mousePresent = true;
    RefreshPicture(editor);
  }
};

// The pointer moves one cell a report along the picture's inner rows and
// columns (never an edge, which would scroll the view).
void PointerAcrossDenseScreen(benchmark::State& state) {
  MouseEditor bench;
  Presenter presenter(static_cast<ColourMode>(state.range(0)));
  presenter.SetTerminalSize(80, 25);
  std::string out;
  auto move = [&](int column, int row) {
    bench.platform.keyboard.Push(MouseReading{.column = column, .row = row});
    RunLoopPass(bench.editor, 0);
    out.clear();
    presenter.Present(bench.platform.screen, BlinkPhase::Shown, out);
    return out.size();
  };
  move(2, 3);
  int column = 2, row = 3;
  size_t most = 0, steps = 0, total = 0;
  for (auto _ : state) {
    if (++column > 79) {
      column = 2;
      if (++row > 24) row = 3;
    }
    const size_t bytes = move(column, row);
    most = std::max(most, bytes);
    total += bytes;
    ++steps;
  }
  state.counters["bytes"] = static_cast<double>(total) / static_cast<double>(steps);
  state.counters["mostBytes"] = static_cast<double>(most);
}
BENCHMARK(PointerAcrossDenseScreen)->Arg(0)->Arg(2)->ArgNames({"colourMode"});

}  // namespace
}  // namespace vx
