#include "formats/artworx_loader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "formats/picture_look.h"
#include "formats/picture_stream.h"
#include "formats/sauce_reading.h"

namespace vx {

namespace {

constexpr uint64_t kPaletteOffset = 1;
constexpr uint64_t kFontOffset = 1 + 192;
constexpr int kColumns = 80;
// The entry of the 64 that each attribute colour shows.
constexpr std::array<uint8_t, 16> kAttributeEntries = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

bool RecogniseArtworx(std::span<const uint8_t> head, uint64_t size) {
  if (head.empty() || head[0] != 1 || size < kArtworxHeaderSize) return false;
  // The palette's channels are 6-bit values, which a binary picture beginning
  // with character 1 seldom imitates for long.
  return std::ranges::all_of(head.subspan(1), [](uint8_t channel) { return channel <= 0x3F; });
}

LoadEnding ReadArtworx(ByteSource& source, PageView page, LoadMonitor& monitor) {
  const SauceLayout layout = LocateSauce(source);
  const uint64_t end = PictureDataEnd(source, layout);
  if (end < kArtworxHeaderSize) return LoadEnding::NotStarted;
  std::vector<uint8_t> header(kArtworxHeaderSize);
  if (!ReadExactly(source, 0, header)) return LoadEnding::NotStarted;
  ByteStream cells(source, kArtworxHeaderSize, end, monitor);
  if (!cells.Start()) return LoadEnding::NotStarted;
  page.Clear();

  PicturePalette palette;
  for (size_t i = 0; i < palette.colours.size(); ++i) {
    const uint8_t* channels = &header[kPaletteOffset + 3 * kAttributeEntries[i]];
    palette.colours[i] = {SixBitsToEight(channels[0]), SixBitsToEight(channels[1]), SixBitsToEight(channels[2])};
  }
  PictureFont font;
  font.rows.assign(header.begin() + kFontOffset, header.end());
  monitor.PaletteRead(palette);
  monitor.FontRead(font);
  monitor.IceColoursSelected();

  PicturePlacer placer(page, monitor);
  std::array<uint8_t, 2 * kColumns> row{};
  for (int64_t line = 0;; ++line) {
    if (cells.AtEnd()) return cells.Ending();
    if (!placer.RowInsidePage(line)) return LoadEnding::Cut;
    const size_t count = cells.Take(row);
    for (size_t i = 0; i + 1 < count; i += 2) placer.Put(line, static_cast<int64_t>(i / 2), Cell{row[i], row[i + 1]});
    // Half a cell at the very end: its character, in the blank cell's
    // attribute; a lone end-of-file mark there is not drawn.
    if (count % 2 == 1 && row[count - 1] != 26) placer.Put(line, static_cast<int64_t>(count / 2), Cell{row[count - 1], kBlankCell.attribute});
    monitor.HourglassStep();
    if (count < row.size()) return cells.Ending();
  }
}

}  // namespace vx
