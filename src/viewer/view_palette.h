#pragma once

#include <array>
#include <cstdint>

#include "platform/video_adapter.h"
#include "render/cell_pixels.h"

namespace vx {

// The 16 text colours as pixel values 0-15 hold them after a mode change.
extern const std::array<DacColour, 16> kBasePalette;

// The colour a shade character of foreground `foreground` on background
// `background` (0-15 each of `colours`) is seen as, each level by BlendLevel.
DacColour BlendColour(int foreground, int background, Shade shade,
                      const std::array<DacColour, 16>& colours = kBasePalette);

// The viewer's copy of the colour registers, to find the blend colours it has
// defined already: entries 0-15 are the text colours, 16 is black (as the
// default palette has it), 17 to the fill count the blends defined so far.
class ViewPalette {
 public:
  static constexpr int kFirstBlend = 16;
  static constexpr int kLastEntry = 255;

  ViewPalette() { Reset(); }
  // A new mode: no blend defined yet; pixel values 0-15 show `colours`.
  void Reset(const std::array<DacColour, 16>& colours = kBasePalette);
  // The pixel value that shows `colour`: the first entry from 16 to the fill
  // count with its levels, or a new entry defined on the adapter as well. Past
  // entry 255 there is none left: entry 255 is defined again, so that pixels
  // drawn with it before change colour.
  uint8_t PixelFor(DacColour colour, VideoAdapter& adapter);
  int FillCount() const { return fillCount_; }
  const DacColour& Entry(int index) const { return entries_[index]; }

 private:
  std::array<DacColour, 256> entries_{};
  int fillCount_ = kFirstBlend;
};

}  // namespace vx
