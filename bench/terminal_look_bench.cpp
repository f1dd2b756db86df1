// Art that shows right where it is shown: the bytes explicit row ends cost
// against the wrapping output over the corpus's ANSI pictures, and the time of
// the preview's interpretation (libvterm reading the writer's bytes on a
// screen as wide as a window).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_corpus.h"
#include "formats/picture.h"
#include "formats/writers.h"
#include "render/terminal_look.h"

namespace vx {
namespace {

struct Picture {
  std::string name;
  formats::LoadedPicture picture;
};

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = [] {
    std::vector<Picture> loaded;
    for (const CorpusFile& file : CorpusAnsiFiles()) {
      formats::LoadedPicture picture = formats::ReadPicture(file.bytes, formats::kAnsiFormat);
      if (picture.result == LoadResult::Loaded && picture.UsedLines() > 0) {
        loaded.push_back({file.name, std::move(picture)});
      }
    }
    return loaded;
  }();
  return pictures;
}

std::string Written(const formats::LoadedPicture& picture, bool explicitRowEnds) {
  AnsiOptions options;
  options.iceColours = picture.iceColours;
  options.explicitRowEnds = explicitRowEnds;
  const Region region{0, 0, static_cast<uint16_t>(picture.cells.Width() - 1),
                      static_cast<uint16_t>(picture.UsedLines() - 1)};
  return WriteAnsi(picture.cells.View(), region, options);
}

// Every corpus picture written both ways: the counters give the bytes of each
// over the whole corpus, and the share explicit row ends add.
void BM_ExplicitAgainstWrappedBytes(benchmark::State& state) {
  if (Pictures().empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  double wrapped = 0, explicitly = 0;
  for (auto _ : state) {
    wrapped = explicitly = 0;
    for (const Picture& picture : Pictures()) {
      wrapped += static_cast<double>(Written(picture.picture, false).size());
      explicitly += static_cast<double>(Written(picture.picture, true).size());
    }
  }
  state.counters["wrap_bytes"] = wrapped;
  state.counters["explicit_bytes"] = explicitly;
  state.counters["explicit_per_wrap"] = explicitly / wrapped;
  state.counters["pictures"] = static_cast<double>(Pictures().size());
}
BENCHMARK(BM_ExplicitAgainstWrappedBytes)->Unit(benchmark::kMillisecond)->Iterations(1);

// The preview's work for the densest picture of the corpus: its file as the
// save writes it, read by the terminal emulator on a window of 80, 160 or 240
// columns and as many rows as the picture has lines.
void BM_PreviewInterpretation(benchmark::State& state) {
  if (Pictures().empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  const auto densest = std::max_element(Pictures().begin(), Pictures().end(), [](const Picture& a, const Picture& b) {
    return Written(a.picture, false).size() < Written(b.picture, false).size();
  });
  const std::string bytes = Written(densest->picture, false);
  const int columns = static_cast<int>(state.range(0));
  const int rows = std::max(densest->picture.UsedLines() + 1, 25);
  for (auto _ : state) {
    benchmark::DoNotOptimize(LookInTerminal(bytes, TextEncoding::Cp437, columns, rows));
  }
  state.SetLabel(densest->name);
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.counters["rows"] = rows;
}
BENCHMARK(BM_PreviewInterpretation)->Arg(80)->Arg(160)->Arg(240)->Unit(benchmark::kMillisecond);

// What check does for one file: the control sequences read and the file
// interpreted 80 and 200 columns wide.
void BM_CheckFindings(benchmark::State& state) {
  if (Pictures().empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  std::vector<std::string> files;
  for (const Picture& picture : Pictures()) files.push_back(Written(picture.picture, false));
  for (auto _ : state) {
    for (const std::string& file : files) benchmark::DoNotOptimize(FindReliances(file, TextEncoding::Cp437, false));
  }
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_CheckFindings)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vx
