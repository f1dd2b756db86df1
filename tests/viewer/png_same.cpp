// vx_png_same EXPECTED ACTUAL: exit 0 when the two PNG files hold the same
// pixels, 1 (saying where they first differ) when not, 2 when one is unreadable.
#include <cstdio>

#include "png_pictures.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vx_png_same EXPECTED.png ACTUAL.png\n");
    return 2;
  }
  const vx::testing::RgbPicture expected = vx::testing::ReadPngColours(argv[1]);
  const vx::testing::RgbPicture actual = vx::testing::ReadPngColours(argv[2]);
  if (expected.width == 0 || actual.width == 0) {
    std::fprintf(stderr, "vx_png_same: cannot read %s\n", expected.width == 0 ? argv[1] : argv[2]);
    return 2;
  }
  const std::string difference = vx::testing::PictureDifference(expected, actual);
  if (difference.empty()) return 0;
  std::fprintf(stderr, "vx_png_same: %s\n", difference.c_str());
  return 1;
}
