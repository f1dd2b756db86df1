#pragma once

#include <cstdint>
#include <span>

#include "formats/block_reader.h"
#include "formats/page_view.h"
#include "formats/character_run.h"
#include "formats/load_monitor.h"
#include "formats/sauce_reading.h"

namespace vx {

// The cursor and colour the text loaders (ANSI and PCBoard) write with. The row
// has no upper bound of its own: cursor moves may take it below the page, and the
// load ends only when a character would be written there. It is 64 bits wide so
// that no file, however long, can make it overflow.
struct TextPen {
  TextPen(PageView view, LoadMonitor& loadMonitor) : page(view), monitor(loadMonitor) {}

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
    const uint32_t room = static_cast<uint32_t>(page.Width() - column);
    const uint32_t limit = run.size() < room ? static_cast<uint32_t>(run.size()) : room;
    const uint32_t count =
        WriteCharacters<kFormatByte>(run.data(), limit, attribute, page.WritableLine(static_cast<int>(row)) + column);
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
    page.WritableLine(static_cast<int>(row))[column] = Cell{character, attribute};
    drawn = true;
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
  int64_t row = 0;
  int column = 0;
  uint8_t attribute = 0x0F;
  bool drawn = false;  // a cell was written since the page was last cleared
};

// What both text loaders do around their interpreter: the data end where a
// SAUCE record begins, the first block is read, and only then is the page cleared.
template <typename Interpreter>
LoadEnding LoadText(ByteSource& source, PageView page, LoadMonitor& monitor) {
  BlockReader reader(source, LocateSauce(source).dataEnd, monitor);
  if (!reader.Start()) return LoadEnding::NotStarted;
  page.Clear();
  return Interpreter(reader, page, monitor).Run();
}

// A text load counts as loaded only when its data were read to their end.
inline LoadResult TextLoadResult(LoadEnding ending) {
  return ending == LoadEnding::Complete ? LoadResult::Loaded : LoadResult::NotLoaded;
}

}  // namespace vx
