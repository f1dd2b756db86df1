/*
 * Narrows the palette to its leading entries and lets NearestColourIndex search them.
 */
#include "formats/nearest_colour.h"

#include <algorithm>
#include <span>

namespace vx {

int NearestColour(Rgb colour, const PicturePalette& palette, int count) {
  // A count of 0 becomes 1; first() must not reach past the palette's end.
  count = std::clamp(count, 1, static_cast<int>(palette.colours.size()));
  return NearestColourIndex(colour, std::span<const Rgb>(palette.colours).first(static_cast<size_t>(count)));
}

}  // namespace vx
