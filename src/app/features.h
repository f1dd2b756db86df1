#pragma once

#include "core/editor.h"

namespace vx {

// Registers what the features draw inside the core's own operations: the block
// modes' marks and the shape being drawn as overlays of every refresh. The program installs them
// before the first refresh, and so does every test editor.
void InstallFeatures(Editor& editor);

}  // namespace vx
