#pragma once

#include <cstdint>
#include <span>

#include "screens/crunch.h"

namespace vx {

// A screen image crunched at build time from its picture in images/.
struct CrunchedImage {
  std::span<const uint8_t> stream;
  int rows;  // the rows the picture covers, from the top
  ScreenClearing clearing;
};

// Defined in the source file generated from images/*.screen.
extern const CrunchedImage kColourPickerImage;
extern const CrunchedImage kFileSelectorImage;
extern const CrunchedImage kExitImage;
extern const CrunchedImage kSauceSetupImage;
extern const CrunchedImage kSetupImage;
extern const CrunchedImage kHelpFrameImage;

}  // namespace vx
