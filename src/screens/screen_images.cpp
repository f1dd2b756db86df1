#include "screens/screen_images.h"

#include "core/editor.h"

namespace vx {

void ShowScreen(Editor&, ScreenImageId) {}

}  // namespace vx
