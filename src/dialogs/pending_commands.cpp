// Commands whose features have not been built yet: each does nothing, so the key
// table is complete and every key is safe to press.
#include "dialogs/setup_screen.h"

namespace vx {

bool RunSetupScreen(Editor&) { return false; }

}  // namespace vx
