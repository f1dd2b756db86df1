#include "app/features.h"

#include "blocks/blocks.h"
#include "core/refresh.h"
#include "tools/pixels.h"

namespace vx {

void InstallFeatures(Editor& editor) {
  AddOverlay(editor, {DecorateBlockModes, nullptr});
  AddOverlay(editor, {DrawPixelCursor, nullptr});
}

}  // namespace vx
