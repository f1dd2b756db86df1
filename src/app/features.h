#pragma once

#include "core/editor.h"

namespace vx {

// Lends the core what the features draw inside its own operations (the block
// modes' marks in every refresh). The program installs them before the first
// refresh, and so does every test editor.
void InstallFeatures(Editor& editor);

}  // namespace vx
