/*
 * Mixes the colours of shade cells and gives each a pixel value, defining a register only for a
 * colour not held yet. Reset begins a mode; PixelFor then fills upwards from entry 16, and the
 * copy has to keep matching the adapter's registers.
 */
#include "viewer/view_palette.h"

#include <algorithm>

namespace vx {

const std::array<DacColour, 16> kBasePalette = {{
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
}};

DacColour BlendColour(int foreground, int background, Shade shade, const std::array<DacColour, 16>& colours) {
  const DacColour f = colours[foreground & 15];
  const DacColour b = colours[background & 15];
  return {BlendLevel(f.red, b.red, shade), BlendLevel(f.green, b.green, shade), BlendLevel(f.blue, b.blue, shade)};
}

void ViewPalette::Reset(const std::array<DacColour, 16>& colours) {
  std::copy(colours.begin(), colours.end(), entries_.begin());
  entries_[kFirstBlend] = DacColour{0, 0, 0};
  // Entries above 16 keep their old colours; the fill count put back to 16 keeps the search off
  // them.
  fillCount_ = kFirstBlend;
}

uint8_t ViewPalette::PixelFor(DacColour colour, VideoAdapter& adapter) {
  for (int entry = kFirstBlend; entry <= fillCount_; ++entry) {
    if (entries_[entry] == colour) return static_cast<uint8_t>(entry);
  }
  if (fillCount_ < kLastEntry) ++fillCount_;
  entries_[fillCount_] = colour;
  adapter.SetDacColour(static_cast<uint8_t>(fillCount_), colour);
  return static_cast<uint8_t>(fillCount_);
}

}  // namespace vx
