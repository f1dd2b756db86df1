// Artworx, iCE Draw and TundraDraw reading speed: each reader over the corpus's
// picture of its format (bs-alove.adf and .tnd; the corpus holds no iCE Draw
// file), and over a generated picture filling a page of 80 x 1000 (the tallest
// a load takes by default), read from memory again and again. The bytes counted
// are the files' own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_corpus.h"
#include "formats/artworx_loader.h"
#include "formats/icedraw_loader.h"
#include "formats/page_view.h"
#include "formats/tundra_loader.h"

namespace {

using Reader = vx::LoadEnding (*)(vx::ByteSource&, vx::PageView, vx::LoadMonitor&);

std::vector<uint8_t> CorpusFile(const std::string& name) {
  const std::filesystem::path corpus = Corpus();
  if (corpus.empty()) return {};
  std::ifstream in(corpus / "ansilove" / "tests" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Cells that change every few columns, as drawn pictures do.
uint8_t Character(int i) { return static_cast<uint8_t>(i % 7 == 0 ? ' ' : 0xB0 + i % 4); }
uint8_t Attribute(int i) { return static_cast<uint8_t>((i / 5) % 256); }

std::vector<uint8_t> GeneratedArtworx() {
  std::vector<uint8_t> file(vx::kArtworxHeaderSize, 0x15);
  file[0] = 1;
  for (int i = 0; i < 80 * 1000; ++i) file.insert(file.end(), {Character(i), Attribute(i)});
  return file;
}

// Runs of blanks between stretches of single cells, as iCE Draw packs them.
std::vector<uint8_t> GeneratedIceDraw() {
  std::vector<uint8_t> file = {4, '1', '.', '4', 0, 0, 0, 0, 79, 0, 0xE7, 3};
  for (int i = 0; i < 80 * 1000;) {
    if (i % 80 == 40) {
      file.insert(file.end(), {1, 0, 20, 0, ' ', 0x07});
      i += 20;
    } else {
      file.insert(file.end(), {Character(i), Attribute(i)});
      ++i;
    }
  }
  file.insert(file.end(), vx::kIceDrawTrailerSize, 0x15);
  return file;
}

// A colour code every fifth cell, each colour a little off the VGA's.
std::vector<uint8_t> GeneratedTundra() {
  std::vector<uint8_t> file = {0x18, 'T', 'U', 'N', 'D', 'R', 'A', '2', '4'};
  for (int i = 0; i < 80 * 1000; ++i) {
    if (i % 5 == 0) {
      const auto shade = static_cast<uint8_t>(0xAB - (i / 5) % 3);
      file.insert(file.end(), {6, Character(i), 0, shade, 0, 0, 0, 0, 0, shade});
    } else {
      file.push_back(Character(i));
    }
  }
  return file;
}

void Read(benchmark::State& state, Reader read, const std::vector<uint8_t>& file) {
  if (file.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  vx::PageBuffer page(80, 999);
  vx::LoadMonitor monitor;
  for (auto _ : state) {
    vx::MemorySource source(file);
    benchmark::DoNotOptimize(read(source, page.View(), monitor));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
  state.counters["bytes"] = static_cast<double>(file.size());
}

void ArtworxCorpus(benchmark::State& state) { Read(state, vx::ReadArtworx, CorpusFile("bs-alove.adf")); }
void ArtworxGenerated(benchmark::State& state) { Read(state, vx::ReadArtworx, GeneratedArtworx()); }
void IceDrawGenerated(benchmark::State& state) { Read(state, vx::ReadIceDraw, GeneratedIceDraw()); }
void TundraCorpus(benchmark::State& state) { Read(state, vx::ReadTundra, CorpusFile("bs-alove.tnd")); }
void TundraGenerated(benchmark::State& state) { Read(state, vx::ReadTundra, GeneratedTundra()); }

BENCHMARK(ArtworxCorpus)->Unit(benchmark::kMicrosecond);
BENCHMARK(ArtworxGenerated)->Unit(benchmark::kMicrosecond);
BENCHMARK(IceDrawGenerated)->Unit(benchmark::kMicrosecond);
BENCHMARK(TundraCorpus)->Unit(benchmark::kMicrosecond);
BENCHMARK(TundraGenerated)->Unit(benchmark::kMicrosecond);

}  // namespace
