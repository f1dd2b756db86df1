#include "batch/batch.h"

#include <cstdio>

namespace vx::batch {

bool IsBatchCommand(std::string_view name) { return name == "convert" || name == "render" || name == "show"; }

int RunBatchCommand(std::span<const char* const> arguments) {
  std::fprintf(stderr, "vellumax: %s is not built yet\n", arguments.empty() ? "" : arguments[0]);
  return 2;
}

}  // namespace vx::batch
