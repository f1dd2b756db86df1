#include "formats/source_export.h"
#include "formats/writers.h"

namespace vx {

// A typed constant: seven cells a line, each the character and "#" with the
// attribute in three decimal digits.
std::string WritePascal(const PageView& page, SaveRegion region, std::string_view identifier,
                        const RowHook& onRow) {
  region = LimitExportRegion(page.Fit(region));
  const long width = region.Width(), depth = region.Height();
  const std::string id(identifier);
  std::string out = "{ Image Saved In VELLUMAX v1.2}\r\n\r\nConst\r\n";
  out += "     " + id + "_WIDTH = " + std::to_string(width) + ";\r\n";
  out += "     " + id + "_DEPTH = " + std::to_string(depth) + ";\r\n";
  out += "     " + id + " : Array [1.." + std::to_string(width * 2 * depth) + "] Of Char = (\r\n";
  AppendSevenCellLines(out, page, region, ExportLanguage::Pascal, ");\r\n", onRow);
  return out;
}

}  // namespace vx
