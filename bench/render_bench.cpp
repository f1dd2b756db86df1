// Rendering speed over the shared corpus: every ANSI picture, loaded once,
// drawn with the VGA glyphs (9 x 16 cells) and written as PNG, as a rendered
// archive picture is made, with the PNG bytes a file; the drawing and the
// encoding apart; the thumbnail.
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
#include "formats/picture.h"
#include "render/png_encoder.h"
#include "render/text_render.h"

namespace {

namespace fs = std::filesystem;

// A loaded picture: its used lines, 80 cells each.
struct Picture {
  std::vector<std::vector<vx::Cell>> lines;
  // Each entry points into the buffer of the matching vector in `lines`. Moving a Picture keeps
  // those buffers, but a copy's pointers would still lead to the source's cells.
  std::vector<const vx::Cell*> pointers;
  vx::CellLines View() const { return {pointers, 80}; }
};

// Built on the first call and kept for the whole run, so reading and parsing the files stays out
// of the timed loops: OverCorpus calls this before its loop starts.
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = [] {
    std::vector<Picture> found;
    for (const CorpusFile& file : CorpusAnsiFiles()) {
      const std::vector<uint8_t>& bytes = file.bytes;
      const vx::formats::LoadedPicture loaded = vx::formats::ReadPicture(bytes, vx::formats::kAnsiFormat);
      Picture picture;
      // A picture with no used lines still gives one line, so the renderer is never handed an
      // empty one.
      for (int y = 0; y < std::max(loaded.UsedLines(), 1); ++y) {
        picture.lines.emplace_back(loaded.cells.Line(y), loaded.cells.Line(y) + 80);
      }
      for (const auto& cells : picture.lines) picture.pointers.push_back(cells.data());
      found.push_back(std::move(picture));
    }
    return found;
  }();
  return pictures;
}

// Calls `step` once for each picture in each iteration, in the order of Pictures(); without a
// corpus it is never called.
template <typename Step>
void OverCorpus(benchmark::State& state, Step step) {
  if (Pictures().empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  int64_t lines = 0;
  for (const Picture& picture : Pictures()) lines += static_cast<int64_t>(picture.lines.size());
  for (auto _ : state) {
    for (const Picture& picture : Pictures()) step(picture);
  }
  const double files = static_cast<double>(Pictures().size());
  state.counters["files"] = files;
  state.counters["lines"] = static_cast<double>(lines);
  // Inverting the rate gives seconds per picture: 50 files over 10 iterations in 5 s are 100 files
  // a second, shown as 0.01 s.
  state.counters["per_file"] = benchmark::Counter(files * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const vx::TextRenderOptions kVga{vx::GlyphWidth::Nine, vx::BitSeven::Blink};

void RenderAndEncode(benchmark::State& state) {
  size_t bytes = 0;
  // Counts every encoding over all iterations, as `bytes` does, so their quotient is the mean size
  // of a PNG. It stays 0 when the run is skipped.
  size_t files = 0;
  OverCorpus(state, [&](const Picture& picture) {
    const std::vector<uint8_t> png = vx::EncodePng(vx::RenderText(picture.View(), kVga));
    bytes += png.size();
    ++files;
  });
  // The PNG files' size, for the size a level or a filter makes.
  if (files != 0) state.counters["png_bytes_per_file"] = static_cast<double>(bytes) / static_cast<double>(files);
}
BENCHMARK(RenderAndEncode)->Unit(benchmark::kMillisecond);

void RenderOnly(benchmark::State& state) {
  OverCorpus(state, [](const Picture& picture) { benchmark::DoNotOptimize(vx::RenderText(picture.View(), kVga)); });
}
BENCHMARK(RenderOnly)->Unit(benchmark::kMillisecond);

void EncodeOnly(benchmark::State& state) {
  // Drawn before the timed loop and kept between calls of this function, so that only the encoding
  // is measured.
  static const std::vector<vx::IndexedImage> images = [] {
    std::vector<vx::IndexedImage> rendered;
    for (const Picture& picture : Pictures()) rendered.push_back(vx::RenderText(picture.View(), kVga));
    return rendered;
  }();
  size_t next = 0;
  OverCorpus(state, [&](const Picture&) {
    benchmark::DoNotOptimize(vx::EncodePng(images[next]));
    // Keeps `next` in step with the picture OverCorpus is on: with three images it runs 0, 1, 2,
    // 0.
    next = (next + 1) % images.size();
  });
}
BENCHMARK(EncodeOnly)->Unit(benchmark::kMillisecond);

// Times drawing and encoding together.
void Thumbnail(benchmark::State& state) {
  OverCorpus(state, [](const Picture& picture) {
    benchmark::DoNotOptimize(vx::EncodePng(vx::RenderThumbnail(picture.View())));
  });
}
BENCHMARK(Thumbnail)->Unit(benchmark::kMillisecond);

}  // namespace
