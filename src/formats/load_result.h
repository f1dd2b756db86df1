#pragma once

#include <cstdint>

namespace vx {

// How a load ended. Kept as a byte: 0 for `Loaded`, anything else a failure.
enum class LoadResult : uint8_t {
  Loaded = 0,     // the page holds the file's picture, read to the end of its data
  NotLoaded = 1,  // nothing chosen, the file not opened, or reading stopped early
};

// The format the file selector offers; `Auto` lets the extension decide.
enum class LoadFormat : uint8_t { Auto, Binary, Ansi, PcBoard };

}  // namespace vx
