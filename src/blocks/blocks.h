#pragma once

#include <cstdint>

#include "core/editor.h"

// Blocks: marking and the block menu, the floating copy and move, the block
// loaded from a file, the block operations and the global commands.
namespace vx {

// Alt+B: starts marking a block at the cursor.
void StartBlockMarking(Editor& editor);
// The typed characters of the block modes: the block menu while marking, the
// floating block's keys, the loaded block's keys (ESC included).
void BlockMenuKey(Editor& editor, uint8_t character);
void FloatingBlockKey(Editor& editor, uint8_t character);
void BlockLoadKey(Editor& editor, uint8_t character);
// The ESC action in the marking and floating modes.
void CancelBlockMode(Editor& editor);
// Alt+G: the global commands.
void GlobalCommands(Editor& editor);

// The marks of the current block mode, into the composed picture only: what
// the refresh draws through the editor's `decorateBlock`.
void DecorateBlockModes(Editor& editor, CompositionBuffer& buffer);
// The block modes' decorations of a refresh, into the composition buffer only.
void HighlightBlock(Editor& editor, CompositionBuffer& buffer);
void HighlightLoadedBlock(Editor& editor, CompositionBuffer& buffer);
void DrawFloatingBlock(Editor& editor, CompositionBuffer& buffer);
// Turns a floating block's source copy back to the orientation it was lifted in.
void RestoreFloatingOrientation(Editor& editor);

}  // namespace vx
