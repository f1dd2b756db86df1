#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"
#include "formats/format_table.h"
#include "formats/load_monitor.h"
#include "formats/load_result.h"
#include "formats/page_view.h"
#include "formats/picture_look.h"
#include "formats/region.h"
#include "formats/sauce_record.h"
#include "formats/writers.h"

// The two ways through the file formats: a file's bytes to a picture's cells,
// and a page's cells to a file's bytes, each by the reader or writer of the
// format's row.
namespace vx::formats {

// The page a picture is loaded into, as the editor's canvas has it: 80 columns
// by 1000 lines, or 160 by 500.
struct PageShape {
  int width = 80;
  int lastLine = 999;
};

// A picture read from a file.
struct LoadedPicture {
  explicit LoadedPicture(PageShape shape) : cells(shape.width, shape.lastLine) {}

  // The lines the picture takes: down to the last one that is not all blank
  // cells, or as many as its file says it has (as far as its cells reached);
  // 0 when every line is blank. A picture cut at the page's end takes every
  // line of the page, whatever they hold.
  int UsedLines() const;

  // `Loaded` when the picture was read to the end of its data, or down to the
  // page's last line when it is taller (`cut`).
  LoadResult result = LoadResult::NotLoaded;
  // How the reading ended. `NotStarted`: the first read failed and nothing was
  // drawn, so the page the picture was meant for stays as it was; after any
  // other ending `cells` hold what was read.
  LoadEnding ending = LoadEnding::NotStarted;
  bool cut = false;  // taller than the page: `cells` hold its top
  // Wider than the page, as its SAUCE record says: it was read at its width
  // and `cells` hold its left part.
  bool cutAtRightEdge = false;
  // The size the file's header gives its picture; 0 when it gives none (the
  // text formats).
  int declaredColumns = 0;
  int declaredLines = 0;
  // The page as the loader left it, blank where nothing was drawn.
  PageBuffer cells;
  // Taken from a file that loaded: its SAUCE record (all zeros when it has
  // none) and the comment lines that stand before it, 64 bytes each.
  bool hasSauce = false;
  SauceRecord sauce;
  std::vector<uint8_t> sauceComments;
  // The picture is drawn for bright backgrounds: the text asked for them
  // (ESC[?33h), or the record of a file that loaded has the iCE flag.
  bool iceColours = false;
  // The file's own colours and font, when it brings them.
  std::optional<PicturePalette> palette;
  std::optional<PictureFont> font;
  // How many distinct colours beyond the palette were drawn as its nearest, and
  // how many characters as their closest code page 437 glyph (both 0 mostly).
  int coloursBroughtToNearest = 0;
  int charactersReplaced = 0;
};

// What a load drew other than the file says, as the user is told after it:
// "1,724 colours brought to the nearest of 16", "3 characters brought to the
// nearest of code page 437", or both at once ("1,724 colours and 3 characters
// brought to the nearest"); empty when both counts are 0.
std::string NearestNote(const LoadedPicture& picture);

// Reads the source with the reader of `format`, which must have one
// (ChooseReader picks it from a file name). The monitor sees the lines go by, is
// asked between blocks whether to stop, and hears of a request for bright
// backgrounds.
LoadedPicture ReadPicture(ByteSource& source, const FileFormat& format, PageShape shape, LoadMonitor& monitor);
// The same from bytes in memory, with nothing watching.
LoadedPicture ReadPicture(std::span<const uint8_t> bytes, const FileFormat& format, PageShape shape = {});

struct WrittenPicture {
  std::string bytes;  // every value 00h-FFh may occur
  // The region as the writer wrote it (a COM file holds 26 to 100 whole rows,
  // a source export at most 400 lines): what the SAUCE record and the user are
  // told of.
  Region region;
};

// Writes `region` of the page in `format`, whose row says how wide a picture
// it takes (FileFormat::TakesWidth). Nothing for a format without a writer.
std::optional<WrittenPicture> WritePicture(const FileFormat& format, const PageView& page, Region region,
                                           const WriteOptions& options);

// The region the writer of `format` writes when given `region`.
Region WrittenRegion(const FileFormat& format, const PageView& page, Region region);

// The cells of the region the format cannot give back; none for the formats
// that write cells as they are. `written`, when given, is the file the format
// wrote for the region, with nothing after it (no SAUCE record appended): when
// its last 128 bytes read as a record, the cells they would take from the
// picture are counted too.
UncarriedCells UncarriedCellsOf(const FileFormat& format, const PageView& page, Region region,
                                std::string_view written = {});

// Marks in `cells` the page's own palette and font (those `options` carry)
// that the format has no room for.
void AddUncarriedLook(UncarriedCells& cells, const FileFormat& format, const WriteOptions& options);

}  // namespace vx::formats
