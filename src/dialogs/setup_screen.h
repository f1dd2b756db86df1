#pragma once

#include "core/editor.h"

namespace vx {

// Runs the setup screen on the editor's settings; true when the user chose to
// store them. Storing them and running set-up again are the caller's.
bool RunSetupScreen(Editor& editor);

}  // namespace vx
