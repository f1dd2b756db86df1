// What a full redraw and a one-line scroll of a dense picture cost in bytes on
// the terminal, in 24-bit, 256 and 16 colours, against the same screens drawn
// by a minimal ncurses program (xterm-direct, xterm-256color with colours
// 16-255, and xterm-256color with colours 0-15; the cursor hidden in both).
// The picture is the corpus's densest ANSI file: the one whose colours change
// most often from cell to cell in its first 26 lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench_corpus.h"
#include "formats/ansi_loader.h"
#include "formats/load_monitor.h"
#include "formats/page_view.h"
#include "ncurses_screen.h"
#include "platform/cp437.h"
#include "platform/terminal/presenter.h"
#include "platform/terminal/vga_colours.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 25;

struct Picture {
  std::string name;
  std::vector<Cell> lines;  // kRows + 1 lines of 80 cells
};

// How often the colours change from one cell to the next along the rows: what
// makes a screen costly to send.
int ColourChanges(const PageBuffer& page) {
  int changes = 0;
  for (int line = 0; line <= kRows; ++line) {
    for (int column = 1; column < 80; ++column) {
      changes += page.At(column, line).attribute != page.At(column - 1, line).attribute ? 1 : 0;
    }
  }
  return changes;
}

const Picture& DensestPicture() {
  static const Picture picture = [] {
    Picture best;
    int bestChanges = -1;
    for (const CorpusFile& file : CorpusAnsiFiles()) {
      const std::vector<uint8_t>& bytes = file.bytes;
      PageBuffer page(80, 999);
      LoadMonitor monitor;
      LoadAnsi(bytes, page.View(), monitor);
      const int changes = ColourChanges(page);
      if (changes <= bestChanges) continue;
      bestChanges = changes;
      best.name = file.name;
      best.lines.clear();
      for (int picture = 0; picture <= kRows; ++picture) {
        for (int column = 0; column < 80; ++column) best.lines.push_back(page.At(column, picture));
      }
    }
    return best;
  }();
  return picture;
}

// The screen showing the picture from `firstLine` on, bright backgrounds (the
// picture's bit 7 as a colour, nothing blinking), the cursor hidden.
void ShowPicture(const Picture& picture, int firstLine, TextScreen& screen) {
  screen.SetTextMode(kRows);
  screen.SetBlink(false);
  screen.SetCursorShape(TextScreen::kCursorHidden);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < 80; ++column) {
      screen.At(column, row) = picture.lines[static_cast<size_t>((firstLine + row) * 80 + column)];
    }
  }
}

// ncurses' colour number of a VGA colour in each mode.
int NcursesColour(ColourMode mode, int vga) {
  switch (mode) {
    case ColourMode::TrueColour: {
      const Rgb rgb = kVgaColours[vga];
      return rgb.red << 16 | rgb.green << 8 | rgb.blue;
    }
    case ColourMode::Palette256: return NearestXtermIndex(kVgaColours[vga]);
    case ColourMode::Ansi16: return AnsiColourNumber(vga) + (vga >= 8 ? 8 : 0);
  }
  return 0;
}

std::vector<std::vector<ncurses_compare::Cell>> NcursesRows(const Picture& picture, int firstLine, ColourMode mode) {
  std::vector<std::vector<ncurses_compare::Cell>> rows(kRows);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < 80; ++column) {
      const Cell cell = picture.lines[static_cast<size_t>((firstLine + row) * 80 + column)];
      rows[static_cast<size_t>(row)].push_back(
          {Cp437ToUnicode(cell.character), NcursesColour(mode, cell.attribute & 15), NcursesColour(mode, cell.attribute >> 4)});
    }
  }
  return rows;
}

const char* NcursesTerm(ColourMode mode) { return mode == ColourMode::TrueColour ? "xterm-direct" : "xterm-256color"; }

void DensePictureBytes(benchmark::State& state) {
  const Picture& picture = DensestPicture();
  if (picture.lines.empty()) {
    state.SkipWithError("no corpus beside the checkout (../shared/corpus)");
    return;
  }
  const auto mode = static_cast<ColourMode>(state.range(0));
  TextScreen screen;
  TextScreen scrolled;
  ShowPicture(picture, 0, screen);
  ShowPicture(picture, 1, scrolled);
  size_t full = 0, scroll = 0;
  std::string out;
  for (auto _ : state) {
    Presenter presenter(mode);
    presenter.SetTerminalSize(80, kRows);
    out.clear();
    presenter.Present(screen, BlinkPhase::Shown, out);
    full = out.size();
    out.clear();
    presenter.Present(scrolled, BlinkPhase::Shown, out);
    scroll = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["full_bytes"] = static_cast<double>(full);
  state.counters["scroll_bytes"] = static_cast<double>(scroll);
  ncurses_compare::Bytes ncurses;
  std::string error;
  if (ncurses_compare::Measure(NcursesTerm(mode), NcursesRows(picture, 0, mode), NcursesRows(picture, 1, mode),
                               ncurses, error)) {
    state.counters["ncurses_full_bytes"] = static_cast<double>(ncurses.fullRedraw);
    state.counters["ncurses_scroll_bytes"] = static_cast<double>(ncurses.oneLineScroll);
  } else {
    state.SetLabel(picture.name + "; ncurses: " + error);
    return;
  }
  state.SetLabel(picture.name);
}
BENCHMARK(DensePictureBytes)->Arg(0)->Arg(1)->Arg(2)->ArgName("colourMode")->Iterations(20);

}  // namespace
}  // namespace vx
