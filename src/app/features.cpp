/*
 * Points the editor's decorateBlock hook at the block modes' drawing function.
 */
#include "app/features.h"

#include "blocks/blocks.h"

namespace vx {

void InstallFeatures(Editor& editor) { editor.decorateBlock = DecorateBlockModes; }

}  // namespace vx
