// XBin reading speed over the corpus's XBins: every file read into a page of
// its own height (and of its width, up to the widest page), from memory and
// from its file; and the writing of the pages read, runs chosen as a save
// chooses them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench_corpus.h"
#include "formats/format_table.h"
#include "formats/page_view.h"
#include "formats/sauce_reading.h"
#include "formats/xbin.h"

namespace {

namespace fs = std::filesystem;

// Each entry owns its page on the heap, so moving the entry into the list leaves the page where it
// is, and the benchmarks read into it again without allocating.
struct XBinFile {
  fs::path path;
  std::vector<uint8_t> bytes;
  uint64_t data;  // the bytes before the SAUCE record
  std::unique_ptr<vx::PageBuffer> page;
};

// The first call finds and loads the files, and later calls return the same list. Each benchmark
// asks for it before its timing loop, so that work is not measured.
std::vector<XBinFile>& Files() {
  static std::vector<XBinFile> files = [] {
    std::vector<XBinFile> found;
    const fs::path corpus = Corpus();
    if (corpus.empty()) return found;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
      std::string extension = entry.path().extension().string();
      // Setting bit 0x20 lowers ASCII capitals ('X' 0x58 becomes 'x' 0x78) and leaves the dot,
      // 0x2E, as it is.
      std::ranges::transform(extension, extension.begin(), [](char c) { return static_cast<char>(c | 0x20); });
      if (entry.is_regular_file() && (extension == ".xb" || extension == ".xbin")) paths.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the files in the same order from run
    // to run.
    std::ranges::sort(paths);
    for (const fs::path& path : paths) {
      std::ifstream in(path, std::ios::binary);
      XBinFile file{path, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, 0, nullptr};
      // Too short for a header: the size bytes read below might not exist.
      if (file.bytes.size() < vx::xbin::kHeaderSize) continue;
      vx::MemorySource source(file.bytes);
      file.data = vx::LocateSauce(source).dataEnd;
      // Width and height are little-endian words: bytes 0x40 0x01 give 320.
      const int width = file.bytes[5] | file.bytes[6] << 8;
      const int height = file.bytes[7] | file.bytes[8] << 8;
      // PageBuffer takes the last line's index, not a count: height 25 gives 24, and height 0 is
      // raised to 1, giving 0.
      file.page = std::make_unique<vx::PageBuffer>(std::min(width, vx::PageView::kMaxWidth), std::max(height, 1) - 1);
      found.push_back(std::move(file));
    }
    return found;
  }();
  return files;
}

uint64_t DataBytes() {
  uint64_t total = 0;
  for (const XBinFile& file : Files()) total += file.data;
  return total;
}

void XBinReadFromMemory(benchmark::State& state) {
  if (Files().empty()) state.SkipWithError("no corpus");
  vx::LoadMonitor monitor;
  for (auto _ : state) {
    for (XBinFile& file : Files()) {
      vx::MemorySource source(file.bytes);
      benchmark::DoNotOptimize(vx::xbin::Read(source, file.page->View(), monitor));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DataBytes()));
  state.counters["files"] = static_cast<double>(Files().size());
}
BENCHMARK(XBinReadFromMemory)->Unit(benchmark::kMillisecond);

void XBinReadFromFiles(benchmark::State& state) {
  if (Files().empty()) state.SkipWithError("no corpus");
  vx::LoadMonitor monitor;
  for (auto _ : state) {
    for (XBinFile& file : Files()) {
      // The file is opened anew for every read, so that cost is timed too; the byte count matches
      // the memory benchmark's, which keeps the two speeds comparable.
      vx::FileSource source(file.path.string());
      benchmark::DoNotOptimize(vx::xbin::Read(source, file.page->View(), monitor));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DataBytes()));
}
BENCHMARK(XBinReadFromFiles)->Unit(benchmark::kMillisecond);

// The bytes counted are the cells' (two a cell), whatever the runs make of them.
void XBinWrite(benchmark::State& state) {
  if (Files().empty()) state.SkipWithError("no corpus");
  vx::LoadMonitor monitor;
  uint64_t cellBytes = 0;
  for (XBinFile& file : Files()) {
    vx::MemorySource source(file.bytes);
    // Fills the pages before timing, so the writer has the pictures whichever benchmarks ran
    // earlier.
    vx::xbin::Read(source, file.page->View(), monitor);
    // An 80 x 25 page counts 2 * 80 * 25 = 4000 bytes.
    cellBytes += 2ULL * static_cast<uint64_t>(file.page->Width()) * static_cast<uint64_t>(file.page->LastLine() + 1);
  }
  for (auto _ : state) {
    for (XBinFile& file : Files()) {
      const vx::PageBuffer& page = *file.page;
      // The region's corners are inclusive: 80 x 25 runs from 0, 0 to 79, 24.
      const vx::Region region{0, 0, static_cast<uint16_t>(page.Width() - 1), static_cast<uint16_t>(page.LastLine())};
      benchmark::DoNotOptimize(vx::xbin::Write(page.View(), region, vx::formats::WriteOptions{}));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cellBytes));
}
BENCHMARK(XBinWrite)->Unit(benchmark::kMillisecond);

}  // namespace
