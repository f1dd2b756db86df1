#include "app/mouse_bindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace vx {
namespace {

// Every edit mode has one row in the mouse table: a mode added without one
// would leave the mouse doing nothing in it unnoticed.
TEST(MouseTable, EveryEditModeHasExactlyOneRow) {
  const std::span<const MouseBinding> table = MouseTable();
  for (const EditMode mode : kEditModes) {
    const auto rows =
        std::count_if(table.begin(), table.end(), [mode](const MouseBinding& row) { return row.mode == mode; });
    EXPECT_EQ(rows, 1) << "mode " << static_cast<int>(mode);
  }
  EXPECT_EQ(table.size(), std::size(kEditModes));
}

}  // namespace
}  // namespace vx
