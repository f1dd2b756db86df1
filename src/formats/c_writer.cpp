#include "formats/source_export.h"
#include "formats/writers.h"

namespace vx {

// An initialised array and three defines: seven cells a line, each the
// character and the attribute in hexadecimal. The defines are written as the
// program has always written them, "=" and ";" included.
std::string WriteC(const PageView& page, SaveRegion region, std::string_view identifier, const RowHook& onRow) {
  region = LimitExportRegion(page.Fit(region));
  const long width = region.Width(), depth = region.Height();
  const std::string id(identifier);
  std::string out = "/* Image Saved In VELLUMAX v1.2 */\r\n\r\n";
  out += "#define " + id + "_WIDTH =" + std::to_string(width) + ";\r\n";
  out += "#define " + id + "_DEPTH = " + std::to_string(depth) + ";\r\n";
  out += "#define " + id + "_LENGTH = " + std::to_string(width * 2 * depth) + ";\r\n";
  out += "unsigned char " + id + " [] = {\r\n";
  AppendSevenCellLines(out, page, region, ExportLanguage::C, "};\r\n", onRow);
  return out;
}

}  // namespace vx
