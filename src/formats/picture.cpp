/*
 * Runs the loader or writer that a format names and gathers what the caller needs to know about
 * the outcome. A load draws into the picture's own cells while a wrapped monitor notes what the
 * loader reports, and a load that succeeds then takes the SAUCE data from the same source. A save
 * returns the writer's bytes together with the region they cover. To count the cells a format
 * loses, written bytes that happen to end like a SAUCE record are loaded again, twice, and the two
 * pictures compared.
 */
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
  // Keeps only a reference, so the caller's monitor must outlive the load. The two flags outlast
  // the calls that set them, since a loader's return value tells only how it ended.
  explicit WatchedMonitor(LoadMonitor& monitor) : monitor_(monitor) {}
  void HourglassStep() override { monitor_.HourglassStep(); }
  bool StopRequested() override { return monitor_.StopRequested(); }
  void IceColoursSelected() override {
    iceColours = true;
    monitor_.IceColoursSelected();
  }
  void PictureWiderThanPage() override {
    widerThanPage = true;
    monitor_.PictureWiderThanPage();
  }

  bool iceColours = false;
  bool widerThanPage = false;

 private:
  LoadMonitor& monitor_;
};

LoadEnding RunLoader(LoadFormat format, ByteSource& source, PageView page, LoadMonitor& monitor) {
  switch (format) {
    case LoadFormat::Binary:
      return ReadBinary(source, page, monitor);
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
  // Only ever switches the flag on: a request made by the text itself stands even when the record
  // lacks the iCE flag.
  if (SauceSaysIce(picture.sauce)) picture.iceColours = true;
}

}  // namespace

int LoadedPicture::UsedLines() const {
  if (cut) return cells.LastLine() + 1;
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
  // A picture cut at the bottom still counts as loaded. `Stopped` and `ReadError` do not, though
  // the cells keep what was drawn before the end came.
  picture.result = picture.ending == LoadEnding::Complete || picture.cut ? LoadResult::Loaded : LoadResult::NotLoaded;
  picture.iceColours = watched.iceColours;
  picture.cutAtRightEdge = watched.widerThanPage;
  // Has to follow the assignment of `iceColours` above, which would otherwise overwrite what the
  // record says. After a failed load the source is not searched, and the SAUCE fields keep their
  // initial values.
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
      // The options are const, so a copy takes the common `eof` in place of the one inside `ansi`.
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
      // Not cut to the page first, unlike the other cases: a COM picture may reach below the last
      // line, where the view supplies blank cells.
      return FitComRegion(region);
    case SaveFormat::Pascal:
    case SaveFormat::C:
    case SaveFormat::Asm:
      // The same two steps in the same order as in the export writer, so the region reported
      // matches the one written. The line limit applies to the region already cut to the page's
      // width.
      return LimitExportRegion(page.Fit(region));
    default:
      return page.Fit(region);
  }
}

namespace {

UncarriedCells CellsTheWriterCounts(SaveFormat format, const PageView& page, Region region) {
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

// The loader that reads a file the format wrote back; none for the formats
// no loader reads.
std::optional<LoadFormat> ReaderOf(SaveFormat format) {
  switch (format) {
    case SaveFormat::Ansi:
    case SaveFormat::Ascii:
      return LoadFormat::Ansi;
    case SaveFormat::PcBoard:
      return LoadFormat::PcBoard;
    case SaveFormat::Binary:
      return LoadFormat::Binary;
    default:
      return std::nullopt;
  }
}

// The cells a file loses when its last 128 bytes read back as a SAUCE record:
// those that differ between the file read as it is and read with the record's
// id spoiled. 0 when they do not read as a record.
int CellsARecordEndTakes(SaveFormat format, int width, std::string_view written) {
  const std::optional<LoadFormat> reader = ReaderOf(format);
  if (!reader) return 0;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(written.data()), written.size());
  MemorySource source(bytes);
  if (!LocateSauce(source).present) return 0;
  std::vector<uint8_t> spoiled(bytes.begin(), bytes.end());
  // One changed letter is enough to keep the last 128 bytes from being taken as a record, while
  // the length and the other bytes stay the same. Differences between the two pictures then come
  // from those bytes being read as picture or left out.
  spoiled[spoiled.size() - sauce::kSize] = 's';
  // The text formats are read back on a page of their display's width.
  const PageShape shape{format == SaveFormat::Binary ? width : kFullWidth, 999};
  const LoadedPicture cut = LoadPicture(bytes, *reader, shape);
  const LoadedPicture whole = LoadPicture(spoiled, *reader, shape);
  int cells = 0;
  for (int line = 0; line <= shape.lastLine; ++line) {
    for (int column = 0; column < cut.cells.Width(); ++column) {
      // Each differing cell adds one. The scan covers the whole page, not just the last rows,
      // because the bytes in question may move the cursor or change lines.
      cells += cut.cells.At(column, line) != whole.cells.At(column, line);
    }
  }
  return cells;
}

}  // namespace

UncarriedCells UncarriedCellsOf(SaveFormat format, const PageView& page, Region region, std::string_view written) {
  UncarriedCells cells = CellsTheWriterCounts(format, page, region);
  // The width matters for binary data, which is read back in rows of exactly that many cells, so
  // it has to be the width after fitting, not the one asked for.
  if (const int taken = CellsARecordEndTakes(format, page.Fit(region).Width(), written); taken > 0) {
    cells.count += taken;
    cells.recordEnd = true;
  }
  return cells;
}

}  // namespace vx::formats
