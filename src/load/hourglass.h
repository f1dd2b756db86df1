#pragma once

#include <cstdint>

namespace vx {

struct Editor;

// The four character codes that show the hourglass while a file loads.
inline constexpr uint8_t kHourglassFirstCode = 240;
inline constexpr int kHourglassFrames = 4;

// Lets codes 240 to 243 show hourglass frames (until RestoreHourglassGlyphs).
void ShowHourglassGlyphs(Editor& editor);
void RestoreHourglassGlyphs(Editor& editor);

// Draws the next frame at column 6, row 4 of the file selector's frame: a space
// while the counter is 0, then codes 240, 241, 242, 243, 240, ... The counter
// starts at 0 for every load.
void StepHourglass(Editor& editor, int& counter);

}  // namespace vx
