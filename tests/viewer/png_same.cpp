// vx_png_same [--count] EXPECTED ACTUAL: exit 0 when the two PNG files hold
// the same pixels, 1 (saying where they first differ) when not, 2 when one is
// unreadable. With --count the pixels that differ are counted and said too.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "png_pictures.h"

int main(int argc, char** argv) {
  const bool count = argc == 4 && std::string_view(argv[1]) == "--count";
  if (argc != 3 && !count) {
    std::fprintf(stderr, "usage: vx_png_same [--count] EXPECTED.png ACTUAL.png\n");
    return 2;
  }
  const char* expectedName = argv[argc - 2];
  const char* actualName = argv[argc - 1];
  const vx::testing::RgbPicture expected = vx::testing::ReadPngColours(expectedName);
  const vx::testing::RgbPicture actual = vx::testing::ReadPngColours(actualName);
  if (expected.width == 0 || actual.width == 0) {
    std::fprintf(stderr, "vx_png_same: cannot read %s\n", expected.width == 0 ? expectedName : actualName);
    return 2;
  }
  const std::string difference = vx::testing::PictureDifference(expected, actual);
  if (difference.empty()) return 0;
  if (count && expected.width == actual.width && expected.height == actual.height) {
    size_t differing = 0;
    for (size_t at = 0; at < expected.rgb.size(); at += 3) differing += std::memcmp(&expected.rgb[at], &actual.rgb[at], 3) != 0;
    std::fprintf(stderr, "vx_png_same: %zu of %zu pixels differ; %s\n", differing, expected.rgb.size() / 3,
                 difference.c_str());
    return 1;
  }
  std::fprintf(stderr, "vx_png_same: %s\n", difference.c_str());
  return 1;
}
