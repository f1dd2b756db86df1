#include "formats/nearest_colour.h"

#include <algorithm>

namespace vx {

int NearestColour(Rgb colour, const PicturePalette& palette, int count) {
  count = std::clamp(count, 1, static_cast<int>(palette.colours.size()));
  int best = 0;
  int bestDistance = 0;
  for (int i = 0; i < count; ++i) {
    const Rgb entry = palette.colours[static_cast<size_t>(i)];
    const int red = colour.red - entry.red;
    const int green = colour.green - entry.green;
    const int blue = colour.blue - entry.blue;
    const int distance = red * red + green * green + blue * blue;
    // Strictly nearer only, so a tie keeps the lower index.
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace vx
