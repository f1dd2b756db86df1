/*
 * Builds the cell data of a source-code export. AppendSevenCellLines walks a region row by row and
 * has one helper append each character, with its comma, and another the attribute, without one;
 * the loop adds that second comma itself, so that the last cell can take the closing text instead.
 * LimitExportRegion is not called from here: a caller that wants the line limit must cut the
 * region first.
 */
#include "formats/source_export.h"

#include "formats/writers.h"

namespace vx {

void AppendCharacterItem(std::string& out, uint8_t character, ExportLanguage language) {
  switch (character) {
    case 0:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
      out += "' ',";
      return;
    case '\'':
      // C cannot quote the apostrophe by doubling it, as Pascal does.
      out += language == ExportLanguage::Asm ? "39," : language == ExportLanguage::C ? "0x27," : "'''',";
      return;
    case '\\':
      // In C a backslash would escape the closing apostrophe.
      if (language == ExportLanguage::C) {
        out += "0x5C,";
        return;
      }
      [[fallthrough]];
    default:
      out.push_back('\'');
      out.push_back(static_cast<char>(character));
      out += "',";
  }
}

void AppendAttributeItem(std::string& out, uint8_t attribute, ExportLanguage language) {
  const auto hex = HexByte(attribute);
  switch (language) {
    case ExportLanguage::Pascal:
      out.push_back('#');
      // Three digits, leading zeros kept: 31 gives 0, 3 and 1, so #031.
      out.push_back(static_cast<char>('0' + attribute / 100));
      out.push_back(static_cast<char>('0' + attribute / 10 % 10));
      out.push_back(static_cast<char>('0' + attribute % 10));
      return;
    case ExportLanguage::C:
      out += "0x";
      out.append(hex.data(), hex.size());
      return;
    case ExportLanguage::Asm:
      out.append(hex.data(), hex.size());
      out.push_back('h');
      return;
  }
}

SaveRegion LimitExportRegion(SaveRegion region) {
  // The bottom line is part of the region, hence the - 1: top 10 gives bottom 409, which is 400
  // lines.
  if (region.Height() > kMaxExportLines) region.bottom = static_cast<uint16_t>(region.top + kMaxExportLines - 1);
  return region;
}

void AppendSevenCellLines(std::string& out, const PageView& page, SaveRegion region, ExportLanguage language,
                          std::string_view closing, const RowHook& onRow) {
  // Ten bytes is the longest cell: an apostrophe in C takes 5 (0x27 and its comma), the attribute
  // 4 and the comma 1.
  out.reserve(out.size() + static_cast<size_t>(region.Width() * region.Height()) * 10 + region.Height() * 4 + 8);
  out += "    ";
  int onLine = 0;
  for (int line = region.top; line <= region.bottom; ++line) {
    TickRow(onRow);
    const Cell* cells = page.Line(line);
    for (int column = region.left; column <= region.right; ++column) {
      AppendCharacterItem(out, cells[column].character, language);
      AppendAttributeItem(out, cells[column].attribute, language);
      if (line == region.bottom && column == region.right) {
        out += closing;
        return;
      }
      out.push_back(',');
      // The count runs on across rows, so source lines do not follow picture rows: an 80-column
      // row ends three cells into the twelfth line.
      if (++onLine == 7) {
        out += "\r\n    ";
        onLine = 0;
      }
    }
  }
}

}  // namespace vx
