#pragma once

#include <cstdint>

namespace vx {

struct Editor;

// The full-screen images the dialogs are drawn over.
enum class ScreenImageId : uint8_t {
  ColourPicker = 1,
  FileSelector = 2,
  Exit = 5,
  SauceSetup = 12,
  HelpPage1 = 13,
  HelpPage2 = 14,
  HelpPage3 = 15,
  HelpPage4 = 16,
};

// The exit screen fills the rows above the command prompt that follows it.
inline constexpr int kExitScreenRows = 15;

// Draws a full-screen image; unknown ids draw nothing.
void ShowScreen(Editor& editor, ScreenImageId id);

}  // namespace vx
