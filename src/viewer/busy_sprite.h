#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vx {

// The hourglass the viewer shows in the top-left corner while it draws: four
// frames of 9 x 12 pixels, the sand running down.
struct BusySprite {
  static constexpr int kWidth = 9;
  static constexpr int kHeight = 12;
  static constexpr int kFrames = 4;
  // The counter runs from 1 to 31 and starts again at 1; 0 clears the sprite.
  static constexpr int kCounterWrap = 32;

  // The frame the counter shows: 1 frame 0, 8 frame 1, 16 frame 2, 24 frame 3;
  // -1 for every other value (the frame shown stays).
  static int FrameAt(int counter);
  // The pixel values of one row (0 at the top) of a frame: '.' black (0),
  // 'o' grey (7), '#' dark grey (8).
  static std::array<uint8_t, kWidth> Row(int frame, int row);
};

}  // namespace vx
