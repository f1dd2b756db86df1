#pragma once

#include <string>

#include "formats/page_view.h"
#include "formats/writers.h"

namespace vx {

// Characters with "@X" colour codes, for a region at most 80 columns wide.
std::string WritePcBoard(const PageView& page, SaveRegion region, const RowHook& onRow = {});
// The cells of the region WritePcBoard cannot give back: control characters
// the loader acts on, "@" (it starts a code), attributes F0h-FFh (the digit F
// keeps the previous background), and the 80th cell of a full-width row when it
// shows anything.
UncarriedCells PcBoardUncarriedCells(const PageView& page, SaveRegion region);

}  // namespace vx
