#pragma once

#include <optional>
#include <span>

#include "core/editor.h"

namespace vx {

// The two switches, given as the first parameter in any case: "!CONFIG" runs
// the setup screen, "!RESET" stores the factory settings; either ends the
// program, and the result is its exit code. Anything else starts the editor.
std::optional<int> HandleCommandLine(Editor& editor, std::span<const char* const> arguments);

}  // namespace vx
