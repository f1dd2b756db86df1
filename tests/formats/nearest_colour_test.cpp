#include "formats/nearest_colour.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(NearestColour, EachVgaColourLandsOnItself) {
  const PicturePalette palette;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(NearestColour(kVgaColours[static_cast<size_t>(i)], palette), i) << i;
}

TEST(NearestColour, TakesTheNearestWithinTheCount) {
  const PicturePalette palette;
  struct Case {
    Rgb colour;
    int count;
    int expected;
  };
  const Case cases[] = {
      {{0xFF, 0x20, 0x20}, 16, 12},  // near bright red
      {{0xFF, 0x20, 0x20}, 8, 4},    // only the dark eight: red
      {{0xFF, 0xFF, 0xFF}, 8, 7},    // white without the bright colours is light grey
      {{0x30, 0x30, 0x30}, 16, 8},   // nearer dark grey than black
      {{0x2A, 0x2A, 0x2A}, 16, 0},   // dark: black
      {{0x10, 0x10, 0x10}, 0, 0},    // a count below one still searches colour 0
      {{0xFF, 0xFF, 0xFF}, 99, 15},  // a count above sixteen searches all of them
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestColour(c.colour, palette, c.count), c.expected)
        << int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue) << " in " << c.count;
  }
}

TEST(NearestColour, TiesGoToTheLowerIndex) {
  PicturePalette palette;
  palette.colours[3] = {0x10, 0x10, 0x10};
  palette.colours[9] = {0x10, 0x10, 0x10};
  palette.colours[0] = {0xFF, 0xFF, 0xFF};
  EXPECT_EQ(NearestColour({0x10, 0x10, 0x10}, palette), 3);
  // Equally far from two entries: the lower one.
  palette.colours[1] = {0x00, 0x00, 0x20};
  palette.colours[2] = {0x00, 0x00, 0x40};
  EXPECT_EQ(NearestColour({0x00, 0x00, 0x30}, palette, 3), 1);
}

}  // namespace
}  // namespace vx
