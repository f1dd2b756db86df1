#pragma once

#include <cstdint>

namespace vx {

// How a load ended. Kept as a byte: 0 for `Loaded`, anything else a failure.
enum class LoadResult : uint8_t {
  Loaded = 0,     // the page holds the file's picture, read to the end of its data
  NotLoaded = 1,  // nothing chosen, the file not opened, or reading stopped early
};

// How a loader's reading ended, for the callers that tell the user more than
// whether it loaded.
enum class LoadEnding : uint8_t {
  Complete,    // the data were read to their end
  Cut,         // the picture goes on below the page's last line; the page holds its top
  Stopped,     // the monitor asked to stop; the page keeps what was read
  ReadError,   // a read failed; the page keeps what was read
  NotStarted,  // the first read failed: the page is as it was
  // The file is not one of the format (its header cannot be one, or it ends
  // before its cells): the page is as it was.
  Damaged,
};

}  // namespace vx
