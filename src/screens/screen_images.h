#pragma once

#include <cstdint>

namespace vx {

class TextScreen;
struct CrunchedImage;

// The full-screen images the dialogs are drawn over.
enum class ScreenImageId : uint8_t {
  ColourPicker = 1,
  FileSelector = 2,
  Exit = 5,
  Setup = 6,
  SauceSetup = 12,
  HelpPage1 = 13,
  HelpPage2 = 14,
  HelpPage3 = 15,
  HelpPage4 = 16,
  HelpPage5 = 17,
  HelpPage6 = 18,
};

// The exit screen fills the rows above the command prompt that follows it.
inline constexpr int kExitScreenRows = 15;

// Draws a full-screen image straight onto the text screen (never onto the
// picture; the caller redraws the editor afterwards). Every image but the exit
// screen clears the 80 x 25 screen first (character 0, attribute 0). The help
// pages draw the help frame, the page number in its marker and the page's text.
// Unknown ids draw nothing.
void ShowScreen(TextScreen& screen, ScreenImageId id);

// The crunched image an id shows (the help pages share one frame); null for an
// unknown id.
const CrunchedImage* FindScreenImage(ScreenImageId id);

}  // namespace vx
