#pragma once

#include "formats/picture_look.h"
#include "platform/vga_palette.h"

namespace vx {

// The index 0-15 of the palette colour nearest `colour` (squared distance in RGB,
// ties to the lower index); `count` limits the search to the first `count` entries.
int NearestColour(Rgb colour, const PicturePalette& palette, int count = 16);

}  // namespace vx
