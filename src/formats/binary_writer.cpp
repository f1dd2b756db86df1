#include <cstring>

#include "formats/writers.h"

namespace vx {

std::string WriteBinary(const PageView& page, SaveRegion region, EofCharacter eof, const RowHook& onRow) {
  region = page.Fit(region);
  const size_t rowBytes = static_cast<size_t>(region.Width()) * sizeof(Cell);
  std::string out(rowBytes * region.Height(), '\0');
  char* cursor = out.data();
  for (int line = region.top; line <= region.bottom; ++line) {
    // A cell is stored character first, attribute second: exactly the file's pair.
    std::memcpy(cursor, page.Line(line) + region.left, rowBytes);
    cursor += rowBytes;
    TickRow(onRow);
  }
  if (eof == EofCharacter::AllFiles) out.push_back('\x1a');
  return out;
}

}  // namespace vx
