// Commands whose features have not been built yet: each does nothing, so the key
// table is complete and every key is safe to press.
#include "core/commands.h"

namespace vx {

void ShowHelpPages(Editor&) {}

}  // namespace vx
