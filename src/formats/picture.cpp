/*
 * Joins a format's reader and writer to the picture the rest of the program handles. Each load
 * runs through ReadWith, which lets the reader draw straight into the picture's cells while a
 * WatchedMonitor notes what it reports, then copies those notes over and adds the SAUCE data if
 * the load succeeded. Writing goes through the format's row, and the region reported is worked out
 * separately from the bytes. The check for lost cells uses ReadWith too, loading the written bytes
 * twice and comparing the pages.
 */
#include "formats/picture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "formats/sauce_reading.h"

namespace vx::formats {

namespace {

// The caller's monitor, and what the loader told it.
class WatchedMonitor final : public LoadMonitor {
 public:
  // Keeps only a reference, so the caller's monitor must outlive this object; ReadWith holds it
  // just for one load.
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

  void PictureSize(int columns, int lines) override {
    // A later report replaces an earlier one; both stay 0 when the reader reports no size.
    declaredColumns = columns;
    declaredLines = lines;
    monitor_.PictureSize(columns, lines);
  }
  void PaletteRead(const PicturePalette& palette) override {
    // The parameter hides the field of the same name, hence `this->`.
    this->palette = palette;
    monitor_.PaletteRead(palette);
  }
  void FontRead(const PictureFont& font) override {
    this->font = font;
    monitor_.FontRead(font);
  }
  void ColoursBroughtToNearest(int distinctColours) override {
    coloursBroughtToNearest = distinctColours;
    monitor_.ColoursBroughtToNearest(distinctColours);
  }
  void CharactersReplaced(int count) override {
    charactersReplaced = count;
    monitor_.CharactersReplaced(count);
  }

  bool iceColours = false;
  bool widerThanPage = false;
  int declaredColumns = 0;
  int declaredLines = 0;
  std::optional<PicturePalette> palette;
  std::optional<PictureFont> font;
  int coloursBroughtToNearest = 0;
  int charactersReplaced = 0;

 private:
  LoadMonitor& monitor_;
};

// The record carries the author's and the group's credit: it goes with the
// picture, and so do the comment lines kept before it.
void TakeSauce(ByteSource& source, LoadedPicture& picture) {
  const SauceLayout layout = LocateSauce(source);
  picture.hasSauce = layout.present;
  picture.sauce = layout.record;
  picture.sauceComments = ReadSauceComments(source, layout);
  // Only raises the flag: a record without iCE leaves standing what the text itself asked for.
  if (SauceSaysIce(picture.sauce)) picture.iceColours = true;
}

LoadedPicture ReadWith(Reader read, ByteSource& source, PageShape shape, LoadMonitor& monitor) {
  LoadedPicture picture(shape);
  WatchedMonitor watched(monitor);
  picture.ending = read(source, picture.cells.View(), watched);
  picture.cut = picture.ending == LoadEnding::Cut;
  // A picture cut at the page's end counts as loaded. A stopped or failed reading does not, though
  // its cells stay in `picture`.
  picture.result = picture.ending == LoadEnding::Complete || picture.cut ? LoadResult::Loaded : LoadResult::NotLoaded;
  picture.iceColours = watched.iceColours;
  picture.cutAtRightEdge = watched.widerThanPage;
  picture.declaredColumns = watched.declaredColumns;
  picture.declaredLines = watched.declaredLines;
  picture.palette = std::move(watched.palette);
  picture.font = std::move(watched.font);
  picture.coloursBroughtToNearest = watched.coloursBroughtToNearest;
  picture.charactersReplaced = watched.charactersReplaced;
  // Must follow the copying of `iceColours` above, which would otherwise overwrite the flag taken
  // from the record.
  if (picture.result == LoadResult::Loaded) TakeSauce(source, picture);
  return picture;
}

LoadedPicture ReadWith(Reader read, std::span<const uint8_t> bytes, PageShape shape) {
  MemorySource source(bytes);
  LoadMonitor nothingWatching;
  return ReadWith(read, source, shape, nothingWatching);
}

}  // namespace

namespace {

// A count with its thousands marked: 1,724.
std::string Grouped(int count) {
  std::string digits = std::to_string(count);
  // Works from the right, so the places still to come do not shift: 1234567 gets a comma at 4,
  // then at 1, giving 1,234,567. Three digits or fewer start at 0 or below and stay as they are.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

std::string Counted(int count, std::string_view one, std::string_view many) {
  return Grouped(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

std::string NearestNote(const LoadedPicture& picture) {
  const int colours = picture.coloursBroughtToNearest, characters = picture.charactersReplaced;
  // With both counts the note leaves out "of 16" and "of code page 437", as neither fits both.
  if (colours > 0 && characters > 0) {
    return Counted(colours, "colour", "colours") + " and " + Counted(characters, "character", "characters") +
           " brought to the nearest";
  }
  if (colours > 0) return Counted(colours, "colour", "colours") + " brought to the nearest of 16";
  if (characters > 0) return Counted(characters, "character", "characters") + " brought to the nearest of code page 437";
  return {};
}

// For example, with 22 lines made, the last non-blank one at index 19 and a header promising 25,
// `used` is 20, the header counts for 22, and the result is 22.
int LoadedPicture::UsedLines() const {
  if (cut) return cells.LastLine() + 1;
  // Lines never written are blank: the search starts below the last one made.
  int used = 0;
  for (int line = cells.LinesMade() - 1; line >= 0; --line) {
    const Cell* row = cells.Line(line);
    if (!std::all_of(row, row + cells.Width(), [](Cell cell) { return cell == kBlankCell; })) {
      used = line + 1;
      break;
    }
  }
  // The header's count is taken only as far as the file's cells reached: a
  // header may promise more lines than the file holds.
  return std::max(used, std::min(declaredLines, cells.LinesMade()));
}

LoadedPicture ReadPicture(ByteSource& source, const FileFormat& format, PageShape shape, LoadMonitor& monitor) {
  return ReadWith(format.read, source, shape, monitor);
}

LoadedPicture ReadPicture(std::span<const uint8_t> bytes, const FileFormat& format, PageShape shape) {
  return ReadWith(format.read, bytes, shape);
}

std::optional<WrittenPicture> WritePicture(const FileFormat& format, const PageView& page, Region region,
                                           const WriteOptions& options) {
  if (format.write == nullptr) return std::nullopt;
  // The writer gets the region as given and fits it itself; WrittenRegion repeats that fitting for
  // the caller, so a format's `fitRegion` has to agree with its `write`.
  return WrittenPicture{format.write(page, region, options), WrittenRegion(format, page, region)};
}

Region WrittenRegion(const FileFormat& format, const PageView& page, Region region) {
  // A format without limits of its own takes the region as the page fits it.
  return format.fitRegion != nullptr ? format.fitRegion(page, region) : page.Fit(region);
}

namespace {

// The cells a file loses when its last 128 bytes read back as a SAUCE record:
// those that differ between the file read as it is and read with the record's
// id spoiled. 0 when they do not read as a record.
int CellsARecordEndTakes(const FileFormat& format, int width, std::string_view written) {
  if (format.readBack == nullptr) return 0;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(written.data()), written.size());
  MemorySource source(bytes);
  // Most files stop here, which spares them the two loads below. It also guards the index into
  // `spoiled`, which needs at least a record's length of bytes.
  if (!LocateSauce(source).present) return 0;
  std::vector<uint8_t> spoiled(bytes.begin(), bytes.end());
  // Changes the first byte of the would-be record in a copy of equal length, so its id no longer
  // matches and the reader takes the tail as picture data.
  spoiled[spoiled.size() - sauce::kSize] = 's';
  // The text formats are read back on a page of their display's width.
  const PageShape shape{format.holds.columns != 0 ? format.holds.columns : width, 999};
  // Both loads use the same shape, so a cell has the same place in each and can be compared
  // directly.
  const LoadedPicture cut = ReadWith(format.readBack, bytes, shape);
  const LoadedPicture whole = ReadWith(format.readBack, spoiled, shape);
  int cells = 0;
  // `lastLine` is an index, not a count: 999 means 1000 lines are compared.
  for (int line = 0; line <= shape.lastLine; ++line) {
    for (int column = 0; column < cut.cells.Width(); ++column) {
      // The comparison adds 1 for a differing cell and 0 for an equal one.
      cells += cut.cells.At(column, line) != whole.cells.At(column, line);
    }
  }
  return cells;
}

}  // namespace

UncarriedCells UncarriedCellsOf(const FileFormat& format, const PageView& page, Region region,
                                std::string_view written) {
  UncarriedCells cells = format.uncarried != nullptr ? format.uncarried(page, region) : UncarriedCells{};
  // The fitted width matters only to formats that name no column count of their own. The default
  // empty `written` is for callers that have no file yet.
  if (const int taken = CellsARecordEndTakes(format, page.Fit(region).Width(), written); taken > 0) {
    cells.count += taken;
    cells.recordEnd = true;
  }
  return cells;
}

void AddUncarriedLook(UncarriedCells& cells, const FileFormat& format, const WriteOptions& options) {
  // A null option means the page brings no palette or font of its own, so nothing can be lost.
  // Marks already set are never cleared here.
  if (options.palette != nullptr && !format.holds.palette) cells.palette = true;
  if (options.font != nullptr && !format.holds.font) cells.font = true;
}

}  // namespace vx::formats
