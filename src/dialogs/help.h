#pragma once

#include "core/editor.h"

namespace vx {

// The help pages, from page 1, until ESC: PgUp and PgDn turn them round.
void ShowHelpPages(Editor& editor);

}  // namespace vx
