#include "formats/picture.h"

#include <algorithm>
#include <utility>

#include "formats/ansi_loader.h"
#include "formats/binary_loader.h"
#include "formats/pcboard_loader.h"
#include "formats/sauce_reading.h"

namespace vx::formats {

namespace {

// The caller's monitor, and what the loader told it.
class WatchedMonitor final : public LoadMonitor {
 public:
  explicit WatchedMonitor(LoadMonitor& monitor) : monitor_(monitor) {}
  void HourglassStep() override { monitor_.HourglassStep(); }
  bool StopRequested() override { return monitor_.StopRequested(); }
  void IceColoursSelected() override {
    iceColours = true;
    monitor_.IceColoursSelected();
  }

  bool iceColours = false;

 private:
  LoadMonitor& monitor_;
};

LoadEnding RunLoader(LoadFormat format, ByteSource& source, PageView page, LoadMonitor& monitor) {
  switch (format) {
    case LoadFormat::Binary:
      return ReadBinary(source, page);
    case LoadFormat::PcBoard:
      return ReadPcBoard(source, page, monitor);
    case LoadFormat::Ansi:
    case LoadFormat::Auto:
      break;
  }
  return ReadAnsi(source, page, monitor);
}

// The record carries the author's and the group's credit: it goes with the
// picture, and so do the comment lines kept before it.
void TakeSauce(ByteSource& source, LoadedPicture& picture) {
  const SauceLayout layout = LocateSauce(source);
  picture.hasSauce = layout.present;
  picture.sauce = layout.record;
  picture.sauceComments = ReadSauceComments(source, layout);
  if (SauceSaysIce(picture.sauce)) picture.iceColours = true;
}

}  // namespace

int LoadedPicture::UsedLines() const {
  for (int line = cells.LastLine(); line >= 0; --line) {
    const Cell* row = cells.Line(line);
    if (!std::all_of(row, row + cells.Width(), [](Cell cell) { return cell == kBlankCell; })) return line + 1;
  }
  return 0;
}

LoadedPicture LoadPicture(ByteSource& source, LoadFormat format, PageShape shape, LoadMonitor& monitor) {
  LoadedPicture picture(shape);
  WatchedMonitor watched(monitor);
  picture.ending = RunLoader(format, source, picture.cells.View(), watched);
  picture.cut = picture.ending == LoadEnding::Cut;
  picture.result = picture.ending == LoadEnding::Complete || picture.cut ? LoadResult::Loaded : LoadResult::NotLoaded;
  picture.iceColours = watched.iceColours;
  if (picture.result == LoadResult::Loaded) TakeSauce(source, picture);
  return picture;
}

LoadedPicture LoadPicture(std::span<const uint8_t> bytes, LoadFormat format, PageShape shape) {
  MemorySource source(bytes);
  LoadMonitor nothingWatching;
  return LoadPicture(source, format, shape, nothingWatching);
}

std::optional<WrittenPicture> WritePicture(SaveFormat format, const PageView& page, Region region,
                                           const WriteOptions& options) {
  const RowHook& onRow = options.onRow;
  std::string bytes;
  switch (format) {
    case SaveFormat::Ansi: {
      AnsiOptions ansi = options.ansi;
      ansi.eof = options.eof;
      bytes = WriteAnsi(page, region, ansi, onRow);
      break;
    }
    case SaveFormat::Ascii:
      bytes = WriteAscii(page, region, options.asciiMethod, options.eof, onRow);
      break;
    case SaveFormat::PcBoard:
      bytes = WritePcBoard(page, region, onRow);
      break;
    case SaveFormat::Binary:
      bytes = WriteBinary(page, region, options.eof, onRow);
      break;
    case SaveFormat::Com:
      bytes = WriteCom(page, region, onRow);
      break;
    case SaveFormat::Pascal:
      bytes = WritePascal(page, region, options.identifier, onRow);
      break;
    case SaveFormat::C:
      bytes = WriteC(page, region, options.identifier, onRow);
      break;
    case SaveFormat::Asm:
      bytes = WriteAsm(page, region, options.identifier, onRow);
      break;
    case SaveFormat::Obj:
    case SaveFormat::Pipe:
      return std::nullopt;
  }
  return WrittenPicture{std::move(bytes), WrittenRegion(format, page, region)};
}

// Each writer fits what it is given by these rules.
Region WrittenRegion(SaveFormat format, const PageView& page, Region region) {
  switch (format) {
    case SaveFormat::Com:
      return FitComRegion(region);
    case SaveFormat::Pascal:
    case SaveFormat::C:
    case SaveFormat::Asm:
      return LimitExportRegion(page.Fit(region));
    default:
      return page.Fit(region);
  }
}

UncarriedCells UncarriedCellsOf(SaveFormat format, const PageView& page, Region region) {
  switch (format) {
    case SaveFormat::Ansi:
      return AnsiUncarriedCells(page, region);
    case SaveFormat::Ascii:
      return AsciiUncarriedCells(page, region);
    case SaveFormat::PcBoard:
      return PcBoardUncarriedCells(page, region);
    default:
      return {};
  }
}

}  // namespace vx::formats
