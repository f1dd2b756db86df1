/*
 * Turns a screen id into a finished screen: the id selects a crunched image, which is decoded onto
 * the text screen, and a help id then gets its page text written over the shared frame. The steps
 * run in that order because each overwrites cells left by the one before.
 */
#include "screens/screen_images.h"

#include "screens/crunched_images.h"
#include "screens/help_pages.h"
#include "screens/uncrunch.h"

namespace vx {

namespace {

constexpr int kClearedCells = TextScreen::kColumns * 25;
constexpr Cell kClearedCell{0, 0};

// Relies on the help ids being consecutive: id 15 gives 15 - 13 + 1 = page 3. Other ids give 0.
int HelpPageOf(ScreenImageId id) {
  const int value = static_cast<int>(id);
  const int first = static_cast<int>(ScreenImageId::HelpPage1);
  return value >= first && value < first + kHelpPageCount ? value - first + 1 : 0;
}

}  // namespace

const CrunchedImage* FindScreenImage(ScreenImageId id) {
  switch (id) {
    case ScreenImageId::ColourPicker:
      return &kColourPickerImage;
    case ScreenImageId::FileSelector:
      return &kFileSelectorImage;
    case ScreenImageId::Exit:
      return &kExitImage;
    case ScreenImageId::SauceSetup:
      return &kSauceSetupImage;
    case ScreenImageId::Setup:
      return &kSetupImage;
    case ScreenImageId::HelpPage1:
    case ScreenImageId::HelpPage2:
    case ScreenImageId::HelpPage3:
    case ScreenImageId::HelpPage4:
    case ScreenImageId::HelpPage5:
    case ScreenImageId::HelpPage6:
      return &kHelpFrameImage;
  }
  return nullptr;
}

void ShowScreen(TextScreen& screen, ScreenImageId id) {
  const CrunchedImage* image = FindScreenImage(id);
  if (image == nullptr) return;
  // A Cleared stream omits black blanks at row ends, so without this fill old cells would show
  // there.
  if (image->clearing == ScreenClearing::Cleared) screen.FillCells(0, 0, kClearedCells, kClearedCell);
  Uncrunch(image->stream, screen.Cells());
  if (const int page = HelpPageOf(id); page != 0) DrawHelpPage(screen, page);
}

}  // namespace vx
