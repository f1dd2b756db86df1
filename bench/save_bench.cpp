// Writing a dense 80 x 1000 page, file included: the picture is built, written
// to a temporary file beside the target and renamed over it, as a save does.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "formats/writers.h"
#include "platform/file_output.h"

namespace vx {
namespace {

// Every cell used, with a new character and colour nearly every cell: the
// ANSI writer's worst case.
struct DensePage {
  // The cells get their full size before any line pointer is taken and must not be resized
  // afterwards, or the pointers would dangle. Copying a page would leave the copy's lines pointing
  // into the original.
  DensePage() : cells(80 * 1000) {
    std::mt19937 random(1995);
    // Both ends are included, so characters below 0x20 and 0xFF do not occur, while attributes use
    // all eight bits. The draws are ints because the standard distribution does not accept a byte
    // type.
    std::uniform_int_distribution<int> character(0x20, 0xFE), attribute(0, 255);
    for (Cell& cell : cells) {
      cell = Cell{static_cast<uint8_t>(character(random)), static_cast<uint8_t>(attribute(random))};
    }
    for (int line = 0; line < 1000; ++line) lines.push_back(&cells[static_cast<size_t>(line) * 80]);
  }
  PageView View() const { return PageView::ForReading(lines, 80); }

  std::vector<Cell> cells;
  std::vector<const Cell*> lines;
};

class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellumax-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, which is why the pattern is a
    // modifiable string.
    path_ = mkdtemp(pattern.data());
  }
  // Deletes the folder with whatever was saved in it, so paths from File() are of use only while
  // this object lives.
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

constexpr SaveRegion kWholePage{0, 0, 79, 999};

void AnsiSave(benchmark::State& state) {
  const DensePage page;
  const Folder folder;
  const SaveTarget target{folder.File("dense.ans"), {}};
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string file = WriteAnsi(page.View(), kWholePage, AnsiOptions{});
    // From the second pass on the target already exists, so the usual case timed is replacing a
    // file. Zero means success.
    if (WriteFileReplacing(target, file) != 0) state.SkipWithError("write failed");
    bytes = file.size();
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(AnsiSave)->Unit(benchmark::kMicrosecond);

void AnsiWriterOnly(benchmark::State& state) {
  const DensePage page;
  // No file is involved, so the gap to AnsiSave is the cost of writing and renaming.
  for (auto _ : state) benchmark::DoNotOptimize(WriteAnsi(page.View(), kWholePage, AnsiOptions{}));
}
BENCHMARK(AnsiWriterOnly)->Unit(benchmark::kMicrosecond);

void AnsiSaveWithLineLength(benchmark::State& state) {
  const DensePage page;
  const Folder folder;
  const SaveTarget target{folder.File("dense.ans"), {}};
  AnsiOptions options;
  // The only difference from AnsiSave's options.
  options.maxLineLength = 80;
  for (auto _ : state) {
    if (WriteFileReplacing(target, WriteAnsi(page.View(), kWholePage, options)) != 0) state.SkipWithError("write failed");
  }
}
BENCHMARK(AnsiSaveWithLineLength)->Unit(benchmark::kMicrosecond);

void BinarySave(benchmark::State& state) {
  const DensePage page;
  const Folder folder;
  const SaveTarget target{folder.File("dense.bin"), {}};
  for (auto _ : state) {
    if (WriteFileReplacing(target, WriteBinary(page.View(), kWholePage, EofCharacter::AllFiles)) != 0) {
      state.SkipWithError("write failed");
    }
  }
}
BENCHMARK(BinarySave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vx
