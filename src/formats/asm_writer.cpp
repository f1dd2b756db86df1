/*
 * Turns a page region into assembler source: a comment, two EQU constants, a label and the cells
 * as DB data. The cells run on from row to row, so DB lines do not follow the page's rows. One
 * counter, kept across rows, places the commas and line breaks.
 */
#include "formats/source_export.h"
#include "formats/writers.h"

namespace vx {

// A label and DB lines of ten cells each. The last line has no line end unless
// it is full.
std::string WriteAsm(const PageView& page, SaveRegion region, std::string_view identifier, const RowHook& onRow) {
  // Limited before width and depth are taken, so the constants match the cells written.
  region = LimitExportRegion(page.Fit(region));
  const long width = region.Width(), depth = region.Height();
  const std::string id(identifier);
  std::string out = "; Image Saved In VELLUMAX v1.2\r\n\r\n";
  out += id + "_WIDTH EQU " + std::to_string(width) + "\r\n";
  out += id + "_DEPTH EQU " + std::to_string(depth) + "\r\n";
  out += id + " LABEL BYTE\r\n";
  out.reserve(out.size() + static_cast<size_t>(width * depth) * 9 + depth * 10 + 8);
  constexpr std::string_view kLineStart = "    DB  ";
  out += kLineStart;
  int onLine = 0;
  for (int line = region.top; line <= region.bottom; ++line) {
    TickRow(onRow);
    const Cell* cells = page.Line(line);
    for (int column = region.left; column <= region.right; ++column) {
      const bool lastCell = line == region.bottom && column == region.right;
      AppendCharacterItem(out, cells[column].character, ExportLanguage::Asm);
      AppendAttributeItem(out, cells[column].attribute, ExportLanguage::Asm);
      // With 12 cells, the tenth ends its line without a comma and opens a new DB line; the
      // twelfth gets neither comma nor line end.
      if (++onLine == 10) {
        out += "\r\n";
        if (!lastCell) out += kLineStart;
        onLine = 0;
      } else if (!lastCell) {
        out.push_back(',');
      }
    }
  }
  return out;
}

}  // namespace vx
