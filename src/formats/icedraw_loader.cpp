#include "formats/icedraw_loader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "formats/picture_look.h"
#include "formats/picture_stream.h"
#include "formats/sauce_reading.h"

namespace vx {

namespace {

constexpr uint8_t kRunCharacter = 1, kRunAttribute = 0;

int Word(const uint8_t* bytes) { return bytes[0] | bytes[1] << 8; }

}  // namespace

bool RecogniseIceDraw(std::span<const uint8_t> head, uint64_t) {
  if (head.size() < 4 || head[0] != 4 || head[1] != '1' || head[2] != '.') return false;
  return head[3] == '4' || head[3] == '3';
}

LoadEnding ReadIceDraw(ByteSource& source, PageView page, LoadMonitor& monitor) {
  const SauceLayout layout = LocateSauce(source);
  const uint64_t end = PictureDataEnd(source, layout);
  if (end < kIceDrawHeaderSize + kIceDrawTrailerSize) return LoadEnding::NotStarted;
  std::array<uint8_t, kIceDrawHeaderSize> header{};
  std::vector<uint8_t> trailer(kIceDrawTrailerSize);
  if (!ReadExactly(source, 0, header) || !ReadExactly(source, end - kIceDrawTrailerSize, trailer)) {
    return LoadEnding::NotStarted;
  }
  const int left = Word(&header[4]), right = Word(&header[8]);
  if (right < left) return LoadEnding::NotStarted;
  const int64_t width = right - left + 1;
  ByteStream cells(source, kIceDrawHeaderSize, end - kIceDrawTrailerSize, monitor);
  if (!cells.Start()) return LoadEnding::NotStarted;
  page.Clear();

  PictureFont font;
  font.rows.assign(trailer.begin(), trailer.begin() + 4096);
  PicturePalette palette;
  for (size_t i = 0; i < palette.colours.size(); ++i) {
    const uint8_t* channels = &trailer[4096 + 3 * i];
    palette.colours[i] = {SixBitsToEight(channels[0]), SixBitsToEight(channels[1]), SixBitsToEight(channels[2])};
  }
  // The lines are as many as the cells fill: the header's lower corner is not
  // always kept true.
  monitor.PictureSize(static_cast<int>(width), 0);
  monitor.PaletteRead(palette);
  monitor.FontRead(font);
  monitor.IceColoursSelected();

  PicturePlacer placer(page, monitor);
  int64_t row = 0, column = 0;
  std::array<uint8_t, 4> run{};
  while (!cells.AtEnd()) {
    const uint8_t character = cells.Next();
    if (cells.AtEnd()) {
      if (cells.Ending() != LoadEnding::Complete) break;
      // Half a cell at the end of the data: its character alone.
      if (!placer.RowInsidePage(row)) return LoadEnding::Cut;
      placer.Put(row, column, Cell{character, kBlankCell.attribute});
      break;
    }
    const uint8_t attribute = cells.Next();
    uint64_t count = 1;
    Cell cell{character, attribute};
    if (character == kRunCharacter && attribute == kRunAttribute) {
      // A run cut short by the end of the data draws nothing.
      if (cells.Take(run) < run.size()) break;
      count = static_cast<uint64_t>(Word(&run[0]));
      cell = Cell{run[2], run[3]};
    }
    // A run may go on past the end of the row: it carries on in the next.
    while (count > 0) {
      if (!placer.RowInsidePage(row)) return LoadEnding::Cut;
      const uint64_t here = std::min<uint64_t>(count, static_cast<uint64_t>(width - column));
      placer.Fill(row, column, here, cell);
      count -= here;
      column += static_cast<int64_t>(here);
      if (column == width) {
        column = 0;
        ++row;
        monitor.HourglassStep();
      }
    }
  }
  return cells.Ending();
}

}  // namespace vx
