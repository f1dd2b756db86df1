#include <algorithm>
#include <string>
#include <string_view>

#include "formats/ansi_sequences.h"
#include "formats/uncarried_cells.h"
#include "formats/writers.h"

namespace vx {

namespace {

using ansi::AddFullAttr;
using ansi::PutAttrChange;
using ansi::ShortItem;

constexpr uint8_t kBlackBackground = 0x8F;  // keeps foreground, bright and blink
// An item (48 bytes at most) and the line break that may come before it.
constexpr size_t kMostBytesAnItemWrites = 128;
// The most room taken before the writing starts.
constexpr size_t kMostBytesAhead = size_t{16} << 20;

// How the line-length rule treats an item.
enum class AnsiItemGroup : uint8_t {
  PrintingItem,   // puts something at the cursor: may be moved to a new physical line
  AttributeItem,  // a colour change: may be replaced by the continuation's change
  LineEndItem,    // ends the physical line
  UncheckedItem,  // the run skip: counted, never breaks
};

// The file's bytes: a buffer that grows ahead of the writing, so that each item
// is a short copy.
class OutputBuffer {
 public:
  explicit OutputBuffer(size_t expected) : bytes_(expected, '\0') {}
  // Room for `count` more bytes.
  void Reserve(size_t count) {
    if (used_ + count > bytes_.size()) bytes_.resize(std::max(bytes_.size() * 2, used_ + count));
  }
  // Expects the room reserved.
  void Put(std::string_view text) {
    char* out = bytes_.data() + used_;
    for (char c : text) *out++ = c;
    used_ += text.size();
  }
  // Direct writing, after Reserve: the end of the bytes, then the new end.
  char* End() { return bytes_.data() + used_; }
  void MoveEnd(char* end) { used_ = static_cast<size_t>(end - bytes_.data()); }
  std::string Take() {
    bytes_.resize(used_);
    return std::move(bytes_);
  }

 private:
  std::string bytes_;
  size_t used_ = 0;
};

class AnsiWriter {
 public:
  AnsiWriter(const PageView& page, SaveRegion region, const AnsiOptions& options)
      : page_(page),
        region_(page.Fit(region)),
        options_(options),
        maxLineLength_(NormaliseLineLength(options.maxLineLength)),
        // The 80th output column exists only when the region spans the whole
        // width, and wraps by itself only when rows do not end explicitly.
        fullWidth_(!options.explicitRowEnds && region_.left == 0 && region_.right == kFullWidth - 1),
        backgroundBits_(options.iceColours ? 0xF0 : 0x70),
        // A picture with a new colour at every cell takes some eleven bytes a
        // cell; a picture of thousands of lines grows the buffer as it goes.
        out_(std::min<size_t>(static_cast<size_t>(region_.Width()) * region_.Height() * 12, kMostBytesAhead) + 256) {}

  std::string Write(const RowHook& onRow) {
    Preamble();
    for (int line = region_.top; line <= region_.bottom; ++line) {
      TickRow(onRow);
      Row(page_.Line(line));
    }
    Closing();
    return out_.Take();
  }

 private:
  void Preamble() {
    if (options_.preparation == VideoPreparation::ClearScreen) Emit("\x1b[2J", AnsiItemGroup::PrintingItem, 0);
    if (options_.preparation == VideoPreparation::HomeCursor) Emit("\x1b[1;1H", AnsiItemGroup::PrintingItem, 0);
    if (options_.startWithDefaultColour) Emit("\x1b[0m", AnsiItemGroup::PrintingItem, 0);
    lineLength_ = 0;
    terminalAttr_ = 7;
  }

  void Closing() {
    if (options_.endWithDefaultColour) Emit("\x1b[0m", AnsiItemGroup::LineEndItem, 0);
    if (options_.eof != EofCharacter::NoFiles) Emit("\x1a", AnsiItemGroup::LineEndItem, 0);
  }

  // An empty cell on black shows nothing a cursor move or a line end would not
  // show: runs of them may be skipped. On any other background the cell is drawn,
  // as a space in its colours.
  bool EmptyOnBlack(Cell cell) const { return cell.character == 0 && (cell.attribute & backgroundBits_) == 0; }

  void Row(const Cell* cells) {
    int column = region_.left;
    while (column <= region_.right) {
      if (maxLineLength_ == 0 && column < region_.right && !EmptyOnBlack(cells[column])) {
        column = PlainCells(cells, column);
        continue;
      }
      cellAttr_ = cells[column].attribute;
      if (EmptyOnBlack(cells[column])) {
        int next = column;
        while (next <= region_.right && EmptyOnBlack(cells[next])) ++next;
        if (next > region_.right) {
          // Trailing empty cells: a line end written on a black background,
          // so that a scrolling terminal does not paint the new line.
          cellAttr_ = RowEndAttr(cellAttr_);
          ShortItem item;
          AddRowEndChange(item);
          item.Add("\r\n");
          Emit(item.View(), AnsiItemGroup::LineEndItem, column - region_.left);
          terminalAttr_ = cellAttr_;
          return;
        }
        const int run = next - column;
        if (run > 2) {
          ShortItem item;
          item.AddAttrChange(cellAttr_, terminalAttr_);
          item.AddCursorForward(static_cast<unsigned>(run));
          Emit(item.View(), AnsiItemGroup::UncheckedItem, column - region_.left);
          terminalAttr_ = cellAttr_;
          column = next;
          cellAttr_ = cells[column].attribute;
        }
      }
      WriteCell(cells[column], column);
      ++column;
    }
  }

  // Without a line length to watch, a stretch of drawn cells before the row's
  // last column is only changes and characters: written here in one go, with
  // the state in locals. Returns the column after the stretch.
  int PlainCells(const Cell* cells, int column) {
    const int right = region_.right;
    out_.Reserve(static_cast<size_t>(right - column) * 17);
    char* end = out_.End();
    uint8_t terminal = terminalAttr_;
    for (; column < right && !EmptyOnBlack(cells[column]); ++column) {
      const Cell cell = cells[column];
      end = PutAttrChange(end, cell.attribute, terminal);
      terminal = cell.attribute;
      *end++ = static_cast<char>(cell.character == 0 ? ' ' : cell.character);
    }
    out_.MoveEnd(end);
    terminalAttr_ = cellAttr_ = terminal;
    return column;
  }

  // One cell, `cellAttr_` holding its attribute; at the region's last column
  // also what ends the row.
  void WriteCell(Cell cell, int column) {
    const int outputColumn = column - region_.left;
    const bool last = column == region_.right;
    const bool eightieth = fullWidth_ && column == kFullWidth - 1;
    if (last && eightieth && (cellAttr_ & 0x70) != 0) {
      ColouredEightiethCell(cell, outputColumn);
      return;
    }
    ChangeAndCharacter(cell, outputColumn);
    // The 80th column wraps by itself, so no line end follows it.
    if (!last || eightieth) return;
    cellAttr_ = RowEndAttr(cellAttr_);
    if (options_.explicitRowEnds) {
      ShortItem reset;
      AddRowEndChange(reset);
      if (!reset.Empty()) Emit(reset.View(), AnsiItemGroup::AttributeItem, outputColumn + 1);
      terminalAttr_ = cellAttr_;
    } else {
      ChangeTo(cellAttr_, outputColumn + 1);
    }
    Emit("\r\n", AnsiItemGroup::LineEndItem, outputColumn + 1);
  }

  // The colours a row ends in: on black, so that a scrolling terminal does not
  // paint the new line; with explicit row ends the default colours, so that
  // nothing of the row's colours reaches past it on a wider screen.
  uint8_t RowEndAttr(uint8_t attr) const { return options_.explicitRowEnds ? 7 : attr & kBlackBackground; }

  // The change to the row end's colours, `cellAttr_`: a reset with explicit
  // row ends.
  void AddRowEndChange(ShortItem& item) const {
    if (!options_.explicitRowEnds) {
      item.AddAttrChange(cellAttr_, terminalAttr_);
    } else if (terminalAttr_ != 7) {
      item.Add("\x1b[0m");
    }
  }

  void ChangeAndCharacter(Cell cell, int outputColumn) {
    ChangeTo(cellAttr_, outputColumn);
    const char character = static_cast<char>(cell.character == 0 ? ' ' : cell.character);
    Emit(std::string_view(&character, 1), AnsiItemGroup::PrintingItem, outputColumn);
  }

  void ChangeTo(uint8_t attr, int outputColumn) {
    ShortItem item;
    item.AddAttrChange(attr, terminalAttr_);
    if (!item.Empty()) Emit(item.View(), AnsiItemGroup::AttributeItem, outputColumn);
    terminalAttr_ = attr;
  }

  // A coloured cell in the 80th column: the line end comes first, on black, and
  // the cell is then drawn in its place above; its wrap starts the next row.
  void ColouredEightiethCell(Cell cell, int outputColumn) {
    const uint8_t full = cellAttr_;
    cellAttr_ &= kBlackBackground;
    ChangeTo(cellAttr_, outputColumn);
    Emit("\r\n", AnsiItemGroup::LineEndItem, outputColumn);
    Emit("\x1b[A", AnsiItemGroup::PrintingItem, outputColumn);
    ShortItem forward;
    forward.AddCursorForward(static_cast<unsigned>(outputColumn));
    Emit(forward.View(), AnsiItemGroup::PrintingItem, outputColumn);
    cellAttr_ = full;
    ShortItem attr;
    AddFullAttr(attr, cellAttr_);
    Emit(attr.View(), AnsiItemGroup::AttributeItem, outputColumn);
    terminalAttr_ = cellAttr_;
    const char character = static_cast<char>(cell.character == 0 ? ' ' : cell.character);
    Emit(std::string_view(&character, 1), AnsiItemGroup::PrintingItem, outputColumn);
  }

  // Writes one item, first breaking the physical line when the item would bring
  // it near the maximum. The break ends the line on a black background and
  // continues on the next physical line by moving back up and across to the
  // item's column, so the picture shown is the same.
  void Emit(std::string_view item, AnsiItemGroup group, int outputColumn) {
    out_.Reserve(kMostBytesAnItemWrites);
    if (maxLineLength_ != 0) lineLength_ += static_cast<int>(item.size());
    if (group == AnsiItemGroup::LineEndItem) lineLength_ = 0;
    const bool breakable = group == AnsiItemGroup::PrintingItem || group == AnsiItemGroup::AttributeItem;
    if (maxLineLength_ == 0 || !breakable || lineLength_ + 8 < maxLineLength_) {
      out_.Put(item);
      return;
    }
    const uint8_t before = group == AnsiItemGroup::PrintingItem ? cellAttr_ : terminalAttr_;
    const uint8_t black = before & kBlackBackground;
    ShortItem lineEnd;
    lineEnd.AddAttrChange(black, before);
    lineEnd.Add("\r\n");
    out_.Put(lineEnd.View());
    ShortItem continuation;
    continuation.Add("\x1b[A");
    if (outputColumn > 0) continuation.AddCursorForward(static_cast<unsigned>(outputColumn));
    continuation.AddAttrChange(cellAttr_, black);
    lineLength_ = static_cast<int>(continuation.View().size());
    out_.Put(continuation.View());
    if (group == AnsiItemGroup::PrintingItem) out_.Put(item);
  }

  const PageView& page_;
  const SaveRegion region_;
  const AnsiOptions& options_;
  const int maxLineLength_;
  const bool fullWidth_;
  const uint8_t backgroundBits_;  // the attribute bits that colour the background
  int lineLength_ = 0;
  uint8_t terminalAttr_ = 7;
  uint8_t cellAttr_ = 7;
  OutputBuffer out_;
};

}  // namespace

std::string AnsiAttrChange(uint8_t newAttr, uint8_t oldAttr) {
  ShortItem item;
  item.AddAttrChange(newAttr, oldAttr);
  return std::string(item.View());
}

std::string AnsiFullAttr(uint8_t attr) {
  ShortItem item;
  AddFullAttr(item, attr);
  return std::string(item.View());
}

uint16_t NormaliseLineLength(unsigned requested) {
  if (requested == 0) return 0;
  if (requested < 32) return 32;
  if (requested > 255) return 255;
  return static_cast<uint16_t>(requested);
}

std::string WriteAnsi(const PageView& page, SaveRegion region, const AnsiOptions& options, const RowHook& onRow) {
  return AnsiWriter(page, region, options).Write(onRow);
}

UncarriedCells AnsiUncarriedCells(const PageView& page, SaveRegion region) {
  constexpr uint8_t kEscape = 27;
  return CountUncarried(page, page.Fit(region), [](Cell cell, int, UncarriedCells& cells) {
    if (!ReadAsControl(cell.character) && cell.character != kEscape) return false;
    cells.characters.set(cell.character);
    return true;
  });
}

}  // namespace vx
