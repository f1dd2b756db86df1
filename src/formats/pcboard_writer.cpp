#include "formats/pcboard_writer.h"

#include "formats/uncarried_cells.h"
#include "formats/writers.h"

namespace vx {

namespace {

// A cell that shows nothing but black: what the reader leaves in place of the
// 80th cell of a full-width row.
bool LooksBlank(Cell cell) {
  return (cell.character == 0 || cell.character == ' ' || cell.character == 255) && (cell.attribute & 0xF0) == 0;
}

void AddColourCode(std::string& out, uint8_t attr) {
  const auto digits = HexByte(attr);
  out += "@X";
  out.append(digits.data(), digits.size());
}

}  // namespace

std::array<char, 2> HexByte(uint8_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 15]};
}

// "@X" and the attribute in hex (background digit first) before every change of
// colour. A full-width row gives its 80th character up for the line end: a
// line of 80 characters and CR LF would leave an empty line on an 80-column
// display.
std::string WritePcBoard(const PageView& page, SaveRegion region, const RowHook& onRow) {
  region = page.Fit(region);
  const bool fullWidth = region.left == 0 && region.right == kFullWidth - 1;
  std::string out;
  out.reserve(static_cast<size_t>(region.Width() + 2) * region.Height() + 8);
  uint8_t lastAttr = page.Line(region.top)[region.left].attribute;
  AddColourCode(out, lastAttr);
  for (int line = region.top; line <= region.bottom; ++line) {
    TickRow(onRow);
    const Cell* cells = page.Line(line);
    for (int column = region.left; column <= region.right; ++column) {
      const Cell cell = cells[column];
      if (cell.attribute != lastAttr) {
        lastAttr = cell.attribute;
        AddColourCode(out, lastAttr);
      }
      if (fullWidth && column == region.right) {
        out += "\r\n";
        continue;
      }
      out.push_back(static_cast<char>(cell.character == 0 ? ' ' : cell.character));
      if (column == region.right) out += "\r\n";
    }
  }
  return out;
}

UncarriedCells PcBoardUncarriedCells(const PageView& page, SaveRegion region) {
  region = page.Fit(region);
  const bool fullWidth = region.left == 0 && region.right == kFullWidth - 1;
  return CountUncarried(page, region, [&](Cell cell, int column, UncarriedCells& cells) {
    bool lost = false;
    if (cell.attribute >= 0xF0) {
      cells.highAttributes = true;
      lost = true;
    }
    if (fullWidth && column == region.right) {
      if (!LooksBlank(cell)) {
        cells.eightiethColumn = true;
        lost = true;
      }
    } else if (ReadAsControl(cell.character) || cell.character == '@') {
      cells.characters.set(cell.character);
      lost = true;
    }
    return lost;
  });
}

}  // namespace vx
