// Reading speed of the text formats beside plain ANSI, over the shared corpus:
// Avatar files, UTF-8 ANSI files (by the UTF-8 reader, and by the ANSI row,
// which first tells them from code page 437 text), and the ANSI files of 256
// and 24-bit colours. Each loops over its files from memory; MiB/s counts the
// files' bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench_corpus.h"
#include "formats/ansi_loader.h"
#include "formats/avatar_loader.h"
#include "formats/format_table.h"
#include "formats/page_view.h"
#include "formats/utf8_ansi_loader.h"

namespace {

void ReadAll(benchmark::State& state, const std::vector<CorpusFile>& files, vx::formats::Reader read) {
  if (files.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  vx::PageBuffer page(80, 999);
  vx::LoadMonitor monitor;
  uint64_t bytes = 0;
  for (const CorpusFile& file : files) bytes += file.bytes.size();
  for (auto _ : state) {
    for (const CorpusFile& file : files) {
      vx::MemorySource source(file.bytes);
      benchmark::DoNotOptimize(read(source, page.View(), monitor));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["files"] = static_cast<double>(files.size());
}

void Avatar(benchmark::State& state) {
  static const auto files = CorpusFilesOf("avatar");
  ReadAll(state, files, vx::ReadAvatar);
}
BENCHMARK(Avatar)->Unit(benchmark::kMicrosecond);

void Utf8Ansi(benchmark::State& state) {
  static const auto files = CorpusFilesOf("ansi-utf8");
  ReadAll(state, files, vx::ReadUtf8Ansi);
}
BENCHMARK(Utf8Ansi)->Unit(benchmark::kMicrosecond);

// The same files through the ANSI row: the check for UTF-8 text, then the read.
void Utf8AnsiByTheAnsiRow(benchmark::State& state) {
  static const auto files = CorpusFilesOf("ansi-utf8");
  ReadAll(state, files, vx::ReadAnsiFile);
}
BENCHMARK(Utf8AnsiByTheAnsiRow)->Unit(benchmark::kMicrosecond);

// The code page 437 ANSI files through the ANSI row, against the reader alone:
// what the check for UTF-8 text costs every ANSI load.
void CodePageAnsiByTheAnsiRow(benchmark::State& state) {
  static const auto files = CorpusFilesOf("ansi");
  ReadAll(state, files, vx::ReadAnsiFile);
}
BENCHMARK(CodePageAnsiByTheAnsiRow)->Unit(benchmark::kMillisecond);

void CodePageAnsiByTheReaderAlone(benchmark::State& state) {
  static const auto files = CorpusFilesOf("ansi");
  ReadAll(state, files, vx::ReadAnsi);
}
BENCHMARK(CodePageAnsiByTheReaderAlone)->Unit(benchmark::kMillisecond);

// Pictures in xterm's 256 and 24-bit colours, each brought to the nearest.
void ColoursBeyondSixteen(benchmark::State& state) {
  static const auto files = CorpusFilesOf("ansi", "PhMajerus");
  ReadAll(state, files, vx::ReadAnsi);
}
BENCHMARK(ColoursBeyondSixteen)->Unit(benchmark::kMicrosecond);

}  // namespace
