/*
 * Saves the characters of a page region as text and drops their attributes. The region is fitted
 * to the page first, and whether it then spans the full width decides how rows end. Each row is
 * gathered in a reused buffer, then appended whole or trimmed.
 */
#include "formats/writers.h"

namespace vx {

std::string WriteAscii(const PageView& page, SaveRegion region, AsciiSaveMethod method, EofCharacter eof,
                       const RowHook& onRow) {
  region = page.Fit(region);
  const bool fullWidth = region.left == 0 && region.right == kFullWidth - 1;
  std::string out;
  out.reserve(static_cast<size_t>(region.Width() + 2) * region.Height() + 1);
  std::string row;
  for (int line = region.top; line <= region.bottom; ++line) {
    TickRow(onRow);
    const Cell* cells = page.Line(line);
    row.clear();
    for (int column = region.left; column <= region.right; ++column) {
      row.push_back(static_cast<char>(cells[column].character == 0 ? ' ' : cells[column].character));
    }
    if (!fullWidth) {
      out += row;
      out += "\r\n";
      continue;
    }
    const size_t kept = row.find_last_not_of(' ') + 1;  // 0 for a row of spaces
    // Under Optimize, "AB" followed by spaces keeps 2 characters and gets a line end; a row with a
    // non-space in its last column has nothing to trim.
    if (kept < row.size() && method == AsciiSaveMethod::Optimize) {
      out.append(row, 0, kept);
      out += "\r\n";
    } else {
      // Eighty characters and no line end: the display's wrap ends the line.
      out += row;
    }
  }
  if (eof != EofCharacter::NoFiles) out.push_back('\x1a');
  return out;
}

UncarriedCells AsciiUncarriedCells(const PageView& page, SaveRegion region) { return AnsiUncarriedCells(page, region); }

}  // namespace vx
