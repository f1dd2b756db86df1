// ANSI loading speed over the shared corpus: throughput over every ANSI file
// that loads whole (from memory and from the files), the share of clearing the
// page, and the time to load the tallest picture of the corpus (and the tallest
// that fits the page).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench_corpus.h"
#include "formats/ansi_loader.h"
#include "formats/block_reader.h"
#include "formats/page_view.h"
#include "formats/sauce_reading.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct AnsiFile {
  fs::path path;
  std::vector<uint8_t> bytes;
  uint64_t interpreted;  // the bytes before the end-of-file mark or the SAUCE record
  int height;            // estimated picture height, from the manifest
  bool loadsWhole;       // fits the page: the loader reads it to its end
};

// The ANSI files of the manifest.
const std::vector<AnsiFile>& AllAnsiFiles() {
  static const std::vector<AnsiFile> files = [] {
    std::vector<AnsiFile> found;
    const fs::path corpus = Corpus();
    std::ifstream manifest(corpus / "MANIFEST.tsv");
    std::string line;
    std::getline(manifest, line);  // the header
    vx::PageBuffer page(80, 999);
    vx::LoadMonitor monitor;
    while (std::getline(manifest, line)) {
      std::vector<std::string> fields;
      std::stringstream row(line);
      for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
      if (fields.size() < 20 || fields[5] != "ansi") continue;
      AnsiFile file{corpus / fields[3], ReadAll(corpus / fields[3]), 0, std::atoi(fields[19].c_str()), false};
      file.loadsWhole = vx::LoadAnsi(file.bytes, page.View(), monitor) == vx::LoadResult::Loaded;
      vx::MemorySource source(file.bytes);
      const uint64_t end = vx::LocateSauce(source).dataEnd;
      const auto mark = std::find(file.bytes.begin(), file.bytes.begin() + static_cast<std::ptrdiff_t>(end),
                                  vx::BlockReader::kEndOfFileMark);
      file.interpreted = static_cast<uint64_t>(mark - file.bytes.begin());
      found.push_back(std::move(file));
    }
    return found;
  }();
  return files;
}

// The throughput counts the files the loader reads to their end, so that every
// byte counted was interpreted.
const std::vector<AnsiFile>& AnsiFiles() {
  static const std::vector<AnsiFile> files = [] {
    std::vector<AnsiFile> whole;
    for (const AnsiFile& file : AllAnsiFiles()) {
      if (file.loadsWhole) whole.push_back(file);
    }
    return whole;
  }();
  return files;
}

uint64_t InterpretedBytes() {
  uint64_t total = 0;
  for (const AnsiFile& file : AnsiFiles()) total += file.interpreted;
  return total;
}

void AnsiThroughputFromMemory(benchmark::State& state) {
  vx::PageBuffer page(80, 999);
  vx::LoadMonitor monitor;
  for (auto _ : state) {
    for (const AnsiFile& file : AnsiFiles()) benchmark::DoNotOptimize(vx::LoadAnsi(file.bytes, page.View(), monitor));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * InterpretedBytes()));
  state.counters["files"] = static_cast<double>(AnsiFiles().size());
}
BENCHMARK(AnsiThroughputFromMemory)->Unit(benchmark::kMillisecond);

void AnsiThroughputFromFiles(benchmark::State& state) {
  vx::PageBuffer page(80, 999);
  vx::LoadMonitor monitor;
  for (auto _ : state) {
    for (const AnsiFile& file : AnsiFiles()) {
      vx::FileSource source(file.path.string());
      benchmark::DoNotOptimize(vx::LoadAnsi(source, page.View(), monitor));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * InterpretedBytes()));
}
BENCHMARK(AnsiThroughputFromFiles)->Unit(benchmark::kMillisecond);

// Clearing the page is part of every load; this is its share.
void ClearPage(benchmark::State& state) {
  vx::PageBuffer page(80, 999);
  for (auto _ : state) {
    page.View().Clear();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ClearPage)->Unit(benchmark::kMicrosecond);

// Loads the tallest of `files` again and again, straight from its file.
void LoadTallest(benchmark::State& state, const std::vector<AnsiFile>& files) {
  if (files.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  const AnsiFile& tallest =
      *std::max_element(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.height < b.height; });
  state.SetLabel(tallest.path.filename().string() + ", about " + std::to_string(tallest.height) + " lines, " +
                 std::to_string(tallest.bytes.size()) + " bytes");
  vx::PageBuffer page(80, 999);
  vx::LoadMonitor monitor;
  for (auto _ : state) {
    vx::FileSource source(tallest.path.string());
    benchmark::DoNotOptimize(vx::LoadAnsi(source, page.View(), monitor));
  }
}

// The picture with the most lines: the load stops where it leaves the page.
void TallestCorpusFile(benchmark::State& state) { LoadTallest(state, AllAnsiFiles()); }
BENCHMARK(TallestCorpusFile)->Unit(benchmark::kMicrosecond);

// The tallest picture that fits the page whole.
void TallestWholeCorpusFile(benchmark::State& state) { LoadTallest(state, AnsiFiles()); }
BENCHMARK(TallestWholeCorpusFile)->Unit(benchmark::kMicrosecond);

}  // namespace
