/*
 * Adds three overlays in a fixed order: block marks, then the shape, then the pixel cursor.
 */
#include "app/features.h"

#include "blocks/blocks.h"
#include "core/refresh.h"
#include "tools/pixels.h"
#include "tools/shapes.h"

namespace vx {

void InstallFeatures(Editor& editor) {
  AddOverlay(editor, {DecorateBlockModes, nullptr});
  AddOverlay(editor, {DecorateShape, nullptr});
  AddOverlay(editor, {DrawPixelCursor, nullptr});
}

}  // namespace vx
