/*
 * Holds the hourglass drawings as rows of signs and answers two questions for the code that
 * animates it: which frame a counter value brings up, and which pixel values make up a row of that
 * frame.
 */
#include "viewer/busy_sprite.h"

namespace vx {

namespace {

// Row by row, each frame's nine pixels side by side.
constexpr std::string_view kSigns[BusySprite::kHeight][BusySprite::kFrames] = {
    {"ooooooooo", "ooooooooo", "ooooooooo", "ooooooooo"},
    {"o#######o", "o.......o", "o.......o", "o.......o"},
    {".o#####o.", ".o#####o.", ".o.....o.", ".o.....o."},
    {".o#####o.", ".o#####o.", ".o#####o.", ".o.....o."},
    {"..o###o..", "..o###o..", "..o###o..", "..o...o.."},
    {"...o#o...", "...o#o...", "...o#o...", "...o#o..."},
    {"...o#o...", "...o#o...", "...o#o...", "...o#o..."},
    {"..o.#.o..", "..o.#.o..", "..o.#.o..", "..o###o.."},
    {".o..#..o.", ".o..#..o.", ".o.###.o.", ".o#####o."},
    {".o..#..o.", ".o.###.o.", ".o#####o.", ".o#####o."},
    {"o..###..o", "o#######o", "o#######o", "o#######o"},
    {"ooooooooo", "ooooooooo", "ooooooooo", "ooooooooo"},
};

// A sign other than 'o' and '#' counts as black.
constexpr uint8_t PixelOf(char sign) { return sign == 'o' ? 7 : sign == '#' ? 8 : 0; }

}  // namespace

int BusySprite::FrameAt(int counter) {
  switch (counter) {
    case 1: return 0;
    case 8: return 1;
    case 16: return 2;
    case 24: return 3;
    default: return -1;
  }
}

std::array<uint8_t, BusySprite::kWidth> BusySprite::Row(int frame, int row) {
  std::array<uint8_t, kWidth> pixels{};
  // The table is indexed by row first, then by frame. Neither index is checked here, so a caller
  // has to sort out the -1 of FrameAt before asking for a row.
  const std::string_view signs = kSigns[row][frame];
  for (int x = 0; x < kWidth; ++x) pixels[x] = PixelOf(signs[x]);
  return pixels;
}

}  // namespace vx
