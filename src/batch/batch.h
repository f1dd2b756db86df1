#pragma once

#include <span>
#include <string_view>

// The commands that work on files without the editor or a terminal: convert
// between formats, render pictures to PNG, show a picture as coloured text.
// Each is a thin layer over the formats library and the renderer.
namespace vx::batch {

// Whether `name` names one of them: "convert", "render" or "show".
bool IsBatchCommand(std::string_view name);

// Runs the command `arguments[0]` names with the options and files that
// follow it. Output on the standard streams; the result is the exit code: 0
// only when every file succeeded, 1 when one failed, 2 for a usage mistake.
int RunBatchCommand(std::span<const char* const> arguments);

}  // namespace vx::batch
