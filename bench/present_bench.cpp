// What reaching the terminal costs: bytes and time for a full screen, a one-cell
// change, typing, a cursor move and a scroll; the time from start to the first
// frame; the resident memory of an editor with two pages.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/editor.h"
#include "app/main_loop.h"
#include "core/refresh.h"
#include "platform/headless.h"
#include "platform/key_codes.h"
#include "platform/terminal/presenter.h"

namespace vx {
namespace {

// Dense art: every cell a different shade or block in a different colour.
void FillDense(TextScreen& screen, unsigned seed) {
  // A fixed seed gives the same screen on every run, so byte counts can be compared.
  std::mt19937 random(seed);
  const uint8_t glyphs[] = {176, 177, 178, 219, 220, 223, 221, 222, 254, 196};
  for (Cell& cell : screen.Cells()) {
    // Braces evaluate left to right: the first draw picks one of the ten glyphs, the second the
    // colour. The mask keeps bit 7 clear, so attributes run from 0 to 127.
    cell = Cell{glyphs[random() % 10], static_cast<uint8_t>(random() & 0x7F)};
  }
}

void PresentFullDense(benchmark::State& state) {
  TextScreen screen;
  screen.SetTextMode(50);
  FillDense(screen, 1);
  Presenter presenter(static_cast<ColourMode>(state.range(0)));
  presenter.SetTerminalSize(80, 50);
  std::string out;
  for (auto _ : state) {
    out.clear();
    // The screen stays the same between passes, so it is this call that has the whole of it sent
    // again.
    presenter.Invalidate();
    presenter.Present(screen, BlinkPhase::Shown, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(PresentFullDense)->Arg(0)->Arg(1)->Arg(2)->ArgName("colourMode");

void PresentOneCellChange(benchmark::State& state) {
  TextScreen screen;
  screen.SetTextMode(50);
  FillDense(screen, 2);
  Presenter presenter(ColourMode::TrueColour);
  presenter.SetTerminalSize(80, 50);
  std::string out;
  // The full first frame goes out before the timing starts, so the loop measures one changed cell.
  presenter.Present(screen, BlinkPhase::Shown, out);
  size_t bytes = 0;
  uint8_t character = 0;
  for (auto _ : state) {
    out.clear();
    // The increment happens before the colour is worked out: pass one writes character 0 with
    // 0x1F, pass two character 1 with 0x1E. Both values differ from the pass before, even when the
    // character wraps from 255 to 0.
    screen.At(40, 20) = Cell{character++, static_cast<uint8_t>(0x1E + (character & 1))};
    presenter.Present(screen, BlinkPhase::Shown, out);
    bytes = out.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(PresentOneCellChange);

// An editor on the headless platform with a presenter watching its screen.
struct PresentedEditor {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "vellumax-bench";
  // Must stay ahead of the editor: members are built in this order, and the editor is built from
  // the platform's services.
  HeadlessPlatform platform;
  Editor editor{platform.Services()};
  Presenter presenter{ColourMode::TrueColour};
  std::string out;

  // The path and memory figures must be in place before SetUp. The closing Present takes the first
  // frame, so a later Press returns only the bytes its own key caused.
  PresentedEditor() {
    std::filesystem::create_directories(folder);
    editor.configFile.programPath = (folder / "none.cfg").string();
    editor.state.xmsPresent = true;
    editor.state.startMemory = 64u << 20;
    SetUp(editor);
    Present();
  }
  size_t Present() {
    out.clear();
    presenter.Present(platform.screen, BlinkPhase::Shown, out);
    return out.size();
  }
  size_t Press(uint16_t key) {
    platform.keyboard.Push(key);
    RunLoopPass(editor, 0);
    return Present();
  }
};

void TypeOneCharacter(benchmark::State& state) {
  PresentedEditor bench;
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = bench.Press(keys::CharacterKey('a'));
    // Returning at column 70 keeps the cursor off the right edge. The time of this press counts,
    // its bytes do not.
    if (bench.editor.state.cursorColumn >= 70) bench.Press(keys::kHome);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(TypeOneCharacter);

void CursorMoveInsideWindow(benchmark::State& state) {
  PresentedEditor bench;
  bench.Press(keys::kDown);
  size_t bytes = 0;
  bool right = true;
  for (auto _ : state) {
    bytes = bench.Press(right ? keys::kRight : keys::kLeft);
    right = !right;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(CursorMoveInsideWindow);

void ScrollOneLineOfDensePage(benchmark::State& state) {
  PresentedEditor bench;
  std::mt19937 random(3);
  for (int line = 0; line <= bench.editor.state.lastLine; ++line) {
    for (int column = 0; column < 80; ++column) {
      CellAt(bench.editor, column, line) = Cell{static_cast<uint8_t>(176 + random() % 4), static_cast<uint8_t>(random() & 0x7F)};
    }
  }
  // The cursor on the bottom row, so that every Down scrolls by one line.
  for (int i = 0; i < 23; ++i) bench.Press(keys::kDown);
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = bench.Press(keys::kDown);
    // Turns back before the page ends. The paging is untimed but still presented, so the presenter
    // is up to date when timing resumes.
    if (bench.editor.state.cursorLine >= 990) {
      state.PauseTiming();
      while (bench.editor.state.topLine > 0) bench.Press(keys::kPageUp);
      state.ResumeTiming();
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ScrollOneLineOfDensePage);

void StartToFirstFrame(benchmark::State& state) {
  // Each pass builds and destroys a whole editor, and both are timed.
  for (auto _ : state) {
    PresentedEditor bench;
    benchmark::DoNotOptimize(bench.out.data());
  }
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond);

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // For "VmRSS:   5120 kB" the label's six characters are cut off, and stol skips the blanks and
    // stops at the unit, giving 5120. Without such a line the result is -1.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

void ResidentMemoryWithTwoPages(benchmark::State& state) {
  PresentedEditor bench;
  for (auto _ : state) benchmark::DoNotOptimize(bench.editor.pages.pageCount);
  state.counters["pages"] = bench.editor.pages.pageCount;
  state.counters["rss_kb"] = static_cast<double>(ResidentKilobytes());
}
// One pass is enough, since the result is a memory reading for the whole process and not a time.
BENCHMARK(ResidentMemoryWithTwoPages)->Iterations(1);

}  // namespace
}  // namespace vx
