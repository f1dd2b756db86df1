// Commands whose features have not been built yet: each does nothing, so the key
// table is complete and every key is safe to press.
#include "blocks/blocks.h"

namespace vx {

void StartBlockMarking(Editor&) {}
void BlockMenuKey(Editor&, uint8_t) {}
void FloatingBlockKey(Editor&, uint8_t) {}
void BlockLoadKey(Editor&, uint8_t) {}
void GlobalCommands(Editor&) {}
void HighlightBlock(Editor&, CompositionBuffer&) {}
void HighlightLoadedBlock(Editor&, CompositionBuffer&) {}
void DrawFloatingBlock(Editor&, CompositionBuffer&) {}
void RestoreFloatingOrientation(Editor&) {}

}  // namespace vx
