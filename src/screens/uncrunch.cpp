/*
 * Expands a crunched byte stream into screen cells in one pass. Uncrunch keeps the current
 * attribute and passes characters, runs and row changes to a CellWriter, which tracks the position
 * and the row start and clips at the end of the cells.
 */
#include "screens/uncrunch.h"

#include <algorithm>

namespace vx {

namespace {

constexpr size_t kRowCells = TextScreen::kColumns;

// The decoder's output side: a position that may run past the end of the cells,
// where writing quietly stops.
class CellWriter {
 public:
  explicit CellWriter(std::span<Cell> cells) : cells_(cells) {}

  void Write(uint8_t character, uint8_t attribute, size_t count) {
    if (position_ < cells_.size()) {
      const size_t room = std::min(count, cells_.size() - position_);
      std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(position_), room, Cell{character, attribute});
    }
    // Moves by the full count even when the run was clipped, so End can report a position beyond
    // the cells.
    position_ += count;
  }
  void NewRow() {
    rowStart_ += kRowCells;
    position_ = rowStart_;
  }
  UncrunchEnd End(bool complete) const { return {position_, rowStart_, complete}; }

 private:
  std::span<Cell> cells_;
  size_t position_ = 0;
  size_t rowStart_ = 0;
};

}  // namespace

UncrunchEnd Uncrunch(std::span<const uint8_t> stream, std::span<Cell> cells) {
  CellWriter out(cells);
  uint8_t attribute = 0;
  const size_t length = stream.size();
  for (size_t i = 0; i < length; ++i) {
    const uint8_t code = stream[i];
    if (code >= 32) {
      out.Write(code, attribute, 1);
    } else if (code < 16) {
      attribute = static_cast<uint8_t>((attribute & 0xF0) | code);
    } else if (code < 24) {
      // The mask keeps blink and foreground: 0x87 with code 20 becomes 0xC7.
      attribute = static_cast<uint8_t>((attribute & 0x8F) | (code - 16) << 4);
    } else if (code == 24) {
      out.NewRow();
    } else if (code == 25) {
      if (i + 1 >= length) return out.End(false);
      // The count byte is one less than the run, so 255 means 256 cells.
      out.Write(' ', attribute, size_t{stream[i + 1]} + 1);
      i += 1;
    } else if (code == 26) {
      if (i + 2 >= length) return out.End(false);
      out.Write(stream[i + 2], attribute, size_t{stream[i + 1]} + 1);
      // Steps over both arguments, which would otherwise be read as codes.
      i += 2;
    } else if (code == 27) {
      attribute ^= 0x80;
    }
    // 28-31 mean nothing.
  }
  return out.End(true);
}

}  // namespace vx
