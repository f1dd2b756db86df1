/*
 * Reads the input as an XBin picture, writes what was read as a new file and reads that back,
 * aborting when any compared cell differs. The monitor carries the palette, the font and the iCE
 * colour choice from the first read into the options of the write. Damaged input ends the run
 * before the write.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "formats/byte_source.h"
#include "formats/format_table.h"
#include "formats/load_monitor.h"
#include "formats/xbin.h"
#include "fuzz_page.h"

namespace {

// Keeps what the reader brings, to write it again.
class KeepingMonitor final : public vx::LoadMonitor {
 public:
  void PaletteRead(const vx::PicturePalette& read) override { palette = read; }
  void FontRead(const vx::PictureFont& read) override { font = read; }
  void IceColoursSelected() override { ice = true; }
  vx::PicturePalette palette;
  vx::PictureFont font;
  bool ice = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::PageView page = FuzzPage(WideFromTail(data, size));
  vx::MemorySource source(std::span<const uint8_t>(data, size));
  KeepingMonitor monitor;
  // Emptied first, so that rows found after the read can only have come from FontRead; the write
  // options below rely on this to tell "no font" from a font.
  monitor.font.rows.clear();
  const vx::LoadEnding ending = vx::xbin::Read(source, page, monitor);
  // Bytes in memory are never a failed read.
  if (ending == vx::LoadEnding::ReadError || ending == vx::LoadEnding::NotStarted) std::abort();
  if (ending == vx::LoadEnding::Damaged) return 0;
  // What was read is written again and reads back as the same cells.
  vx::formats::WriteOptions options;
  options.palette = &monitor.palette;
  options.font = monitor.font.rows.empty() ? nullptr : &monitor.font;
  options.iceColours = monitor.ice;
  const vx::Region region{0, 0, static_cast<uint16_t>(page.Width() - 1), 24};
  const std::string written = vx::xbin::Write(page, region, options);
  static vx::PageBuffer again(160, 24);
  vx::MemorySource writtenSource(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(written.data()), written.size()));
  vx::LoadMonitor nothing;
  if (vx::xbin::Read(writtenSource, again.View(), nothing) != vx::LoadEnding::Complete) std::abort();
  for (int line = 0; line <= 24; ++line) {
    for (int column = 0; column < page.Width(); ++column) {
      if (again.At(column, line) != page.Line(line)[column]) std::abort();
    }
  }
  return 0;
}
