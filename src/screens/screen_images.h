#pragma once

#include <cstdint>

namespace vx {

struct Editor;

enum class ScreenImageId : uint8_t {
  Exit = 5,
};

// The exit screen fills the rows above the command prompt that follows it.
inline constexpr int kExitScreenRows = 15;

// Draws a full-screen image; unknown ids draw nothing.
void ShowScreen(Editor& editor, ScreenImageId id);

}  // namespace vx
