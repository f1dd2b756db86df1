#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "formats/block_reader.h"
#include "formats/page_view.h"
#include "formats/character_run.h"
#include "formats/load_monitor.h"
#include "formats/sauce_reading.h"

namespace vx {

// The colour a text file starts in. One that sets colours of its own starts in
// grey on black, as a PC's screen is when the file is typed to it; one with
// no colour code at all is drawn in bright white.
inline constexpr uint8_t kColouredFileStart = 0x07;
inline constexpr uint8_t kPlainFileStart = 0x0F;
static_assert(kBlankCell.attribute == kColouredFileStart, "the page is blank in the coloured start");

// The cursor and colour the text loaders (ANSI and PCBoard) write with. The row
// has no upper bound of its own: cursor moves may take it below the page, and the
// load ends only when a character would be written there. It is 64 bits wide so
// that no file, however long, can make it overflow.
//
// A line is `width` cells, the page's width or the picture's when its record
// says it is wider: the cursor wraps there, and the cells past the page's
// right edge are dropped (the monitor hears of the first one).
struct TextPen {
  TextPen(PageView view, LoadMonitor& loadMonitor, int pictureWidth = 0)
      : page(view), monitor(loadMonitor), width(std::max(pictureWidth, view.Width())) {}

  static constexpr uint8_t kCarriageReturn = 13, kLineFeed = 10;

  bool RowInsidePage() const { return row <= page.LastLine(); }

  // At a CR or LF: consumes it and one LF right after it, so CR LF and LF LF each
  // make one break (LF CR and CR CR make two).
  void LineBreak(BlockReader& reader) {
    reader.Advance();
    if (reader.Is(kLineFeed)) reader.Advance();
    NewLine();
  }
  // The cursor's move at a line break whose bytes were taken.
  void NewLine() {
    column = 0;
    ++row;
    monitor.HourglassStep();
  }

  // Writes the characters `run` begins with (up to a byte that EndsRun) at the
  // cursor, moving right, up to the end of the cursor's line; returns how many.
  // The column after the last one wraps at once, so a line break right after
  // it leaves an empty line. The row must be inside the page.
  template <uint8_t kFormatByte>
  uint32_t PutRun(std::span<const uint8_t> run) {
    const uint32_t room = static_cast<uint32_t>(width - column);
    const uint32_t limit = run.size() < room ? static_cast<uint32_t>(run.size()) : room;
    const int shown = page.Width() - column;
    const uint32_t count =
        static_cast<int64_t>(limit) <= shown
            ? WriteCharacters<kFormatByte>(run.data(), limit, attribute, page.WritableLine(static_cast<int>(row)) + column)
            : PutPastEdge<kFormatByte>(run.first(limit), shown);
    drawn = true;
    if (count == room) {
      monitor.HourglassStep();
      column = 0;
      ++row;
    } else {
      column += static_cast<int>(count);
    }
    return count;
  }
  // Writes at the cursor without moving it: BEL, BS, TAB, VT and FF, which
  // would move a terminal's cursor without printing, are drawn in place so that
  // the next character overwrites them. The row must be inside the page.
  void PutInPlace(uint8_t character) {
    if (column < page.Width()) {
      page.WritableLine(static_cast<int>(row))[column] = Cell{character, attribute};
    } else {
      DroppedPastEdge();
    }
    drawn = true;
  }

  // Called before each colour code is carried out. The first one tells that
  // the file sets colours, so it starts in grey: what was drawn before it,
  // all in the bright white a file without colours is drawn in, becomes grey.
  // Until then nothing else on the page has that colour: the page was blank,
  // and blank cells are grey.
  void ColourCode() {
    if (coloursSet) return;
    coloursSet = true;
    attribute = kColouredFileStart;
    if (!drawn) return;
    for (int line = 0; line <= page.LastLine(); ++line) {
      // A line never written holds only blank cells, none of them white.
      if (!page.HasCells(line)) continue;
      Cell* cells = page.WritableLine(line);
      for (int column = 0; column < page.Width(); ++column) {
        if (cells[column].attribute == kPlainFileStart) cells[column].attribute = kColouredFileStart;
      }
    }
  }

  // Blanks the page, unless nothing was drawn since it was last blanked: many
  // files begin by clearing the screen, and the page was cleared for them
  // already.
  void ClearPage() {
    if (drawn) page.Clear();
    drawn = false;
  }

  PageView page;
  LoadMonitor& monitor;
  const int width;  // of a line of the picture: at least the page's
  int64_t row = 0;
  int column = 0;
  uint8_t attribute = kPlainFileStart;
  bool drawn = false;  // a cell was written since the page was last cleared
  bool coloursSet = false;  // a colour code was read
  bool cutAtEdge = false;  // a cell lay past the page's right edge

 private:
  // A run that reaches past the page's right edge: the characters that fit
  // (`shown` of them, none when the cursor is past the edge) are written, the
  // rest of the run is taken and dropped.
  template <uint8_t kFormatByte>
  [[gnu::noinline]] uint32_t PutPastEdge(std::span<const uint8_t> run, int shown) {
    uint32_t count = 0;
    if (shown > 0) {
      const uint32_t fits = static_cast<uint32_t>(shown);
      count = WriteCharacters<kFormatByte>(run.data(), fits, attribute, page.WritableLine(static_cast<int>(row)) + column);
      if (count < fits) return count;
    }
    const uint32_t written = count;
    while (count < run.size() && !EndsRun<kFormatByte>(run[count])) ++count;
    if (count > written) DroppedPastEdge();
    return count;
  }

  void DroppedPastEdge() {
    if (!cutAtEdge) monitor.PictureWiderThanPage();
    cutAtEdge = true;
  }
};

// The width a text file's record gives its picture; 0 when it has none.
inline int RecordedWidth(const SauceLayout& layout) { return layout.present ? SauceWidth(layout.record) : 0; }

// What both text loaders do around their interpreter: the data end where a
// SAUCE record begins, the first block is read, and only then is the page
// cleared. A picture whose record says it is wider than the page is read at
// its width.
template <typename Interpreter>
LoadEnding LoadText(ByteSource& source, PageView page, LoadMonitor& monitor) {
  const SauceLayout layout = LocateSauce(source);
  BlockReader reader(source, layout.dataEnd, monitor);
  if (!reader.Start()) return LoadEnding::NotStarted;
  page.Clear();
  return Interpreter(reader, page, monitor, RecordedWidth(layout)).Run();
}

// A text load counts as loaded only when its data were read to their end.
inline LoadResult TextLoadResult(LoadEnding ending) {
  return ending == LoadEnding::Complete ? LoadResult::Loaded : LoadResult::NotLoaded;
}

}  // namespace vx
