// Commands whose features have not been built yet: each does nothing, so the key
// table is complete and every key is safe to press.
#include "core/commands.h"

namespace vx {

void StartBlockMarking(Editor&) {}
void BlockMenuKey(Editor&, uint8_t) {}
void FloatingBlockKey(Editor&, uint8_t) {}
void BlockLoadKey(Editor&, uint8_t) {}
void GlobalCommands(Editor&) {}
void TabSetup(Editor&) {}
void QuickPalette(Editor&) {}
void RunColourPicker(Editor&) {}
void HighlightBlock(Editor&, CompositionBuffer&) {}
void HighlightLoadedBlock(Editor&, CompositionBuffer&) {}
void DrawFloatingBlock(Editor&, CompositionBuffer&) {}
void RestoreFloatingOrientation(Editor&) {}
void MouseStep(Editor&) {}
}  // namespace vx
