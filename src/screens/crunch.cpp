#include "screens/crunch.h"

#include <cstddef>

#include "platform/text_screen.h"

namespace vx {

namespace {

constexpr int kLongestRun = 256;

// A blank on black without the blink bit: what a cleared cell shows.
bool LooksCleared(Cell cell) { return IsBlankGlyph(cell.character) && (cell.attribute & 0xF0) == 0; }

class Encoder {
 public:
  std::vector<uint8_t> bytes;

  // Brings the current attribute to `wanted` in the bits of `visible`, leaving
  // the others as they are, so that blanks never cost a foreground change.
  void SetColours(uint8_t wanted, uint8_t visible) {
    const uint8_t target = static_cast<uint8_t>((attribute_ & ~visible) | (wanted & visible));
    if ((target & 0x0F) != (attribute_ & 0x0F)) bytes.push_back(target & 0x0F);
    if ((target & 0x70) != (attribute_ & 0x70)) bytes.push_back(static_cast<uint8_t>(16 + (target >> 4 & 7)));
    if ((target & 0x80) != (attribute_ & 0x80)) bytes.push_back(27);
    attribute_ = target;
  }

  // `count` copies of `character` in the current attribute, in the shortest form:
  // a space run costs 2 bytes, any other run 3, and the characters 0-31 can only
  // be written as runs, being codes themselves.
  void Run(uint8_t character, int count) {
    if (character == ' ' && count >= 3) {
      bytes.insert(bytes.end(), {25, static_cast<uint8_t>(count - 1)});
    } else if (character < 32 || count >= 4) {
      bytes.insert(bytes.end(), {26, static_cast<uint8_t>(count - 1), character});
    } else {
      bytes.insert(bytes.end(), static_cast<size_t>(count), character);
    }
  }

  void NewRow() { bytes.push_back(24); }

 private:
  uint8_t attribute_ = 0;
};

}  // namespace

uint8_t VisibleAttributeBits(uint8_t character) {
  if (IsBlankGlyph(character)) return 0xF0;
  if (character == 0xDB) return 0x8F;
  return 0xFF;
}

bool SameLook(Cell a, Cell b) {
  if (IsBlankGlyph(a.character) && IsBlankGlyph(b.character)) return (a.attribute & 0xF0) == (b.attribute & 0xF0);
  const uint8_t visible = VisibleAttributeBits(a.character);
  return a.character == b.character && (a.attribute & visible) == (b.attribute & visible);
}

std::vector<uint8_t> Crunch(std::span<const Cell> cells, int rows, ScreenClearing clearing) {
  Encoder out;
  if (rows < 0) rows = 0;
  if (static_cast<size_t>(rows) * TextScreen::kColumns > cells.size()) {
    rows = static_cast<int>(cells.size() / TextScreen::kColumns);
  }
  for (int row = 0; row < rows; ++row) {
    const Cell* cell = cells.data() + static_cast<size_t>(row) * TextScreen::kColumns;
    int end = TextScreen::kColumns;
    if (clearing == ScreenClearing::Cleared) {
      while (end > 0 && LooksCleared(cell[end - 1])) --end;
    }
    for (int column = 0; column < end;) {
      const Cell first = cell[column];
      const uint8_t visible = VisibleAttributeBits(first.character);
      int count = 1;
      while (column + count < end && count < kLongestRun && cell[column + count].character == first.character &&
             (cell[column + count].attribute & visible) == (first.attribute & visible)) {
        ++count;
      }
      out.SetColours(first.attribute, visible);
      out.Run(first.character, count);
      column += count;
    }
    out.NewRow();
  }
  return std::move(out.bytes);
}

}  // namespace vx
