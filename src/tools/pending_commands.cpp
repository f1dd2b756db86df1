// Commands whose features have not been built yet: each does nothing, so the key
// table is complete and every key is safe to press.
#include "tools/mouse.h"

namespace vx {

void MouseStep(Editor&) {}

}  // namespace vx
