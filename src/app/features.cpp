#include "app/features.h"

#include "blocks/blocks.h"
#include "core/refresh.h"

namespace vx {

void InstallFeatures(Editor& editor) { AddOverlay(editor, {DecorateBlockModes, nullptr}); }

}  // namespace vx
