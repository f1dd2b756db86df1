#pragma once

#include <array>
#include <cstdint>

namespace vx {

// Fifteen fixed sets of ten code page 437 characters, drawn by F1-F10.
inline constexpr std::array<std::array<uint8_t, 10>, 15> kCharacterSets = {{
    {218, 191, 192, 217, 196, 179, 195, 180, 193, 194},  // single lines
    {201, 187, 200, 188, 205, 186, 204, 185, 202, 203},  // double lines
    {213, 184, 212, 190, 205, 179, 198, 181, 207, 209},  // double across, single down
    {214, 183, 211, 189, 196, 186, 199, 182, 208, 210},  // single across, double down
    {197, 206, 216, 215, 232, 233, 155, 156, 153, 239},
    {176, 177, 178, 219, 223, 220, 221, 222, 254, 250},  // shades and blocks
    {1, 2, 3, 4, 5, 6, 240, 127, 14, 15},
    {24, 25, 30, 31, 16, 17, 18, 29, 20, 21},  // arrows
    {174, 175, 242, 243, 169, 170, 253, 246, 171, 172},
    {227, 241, 244, 245, 234, 157, 228, 248, 251, 252},
    {224, 225, 226, 229, 230, 231, 235, 236, 237, 238},  // Greek
    {128, 135, 165, 164, 152, 159, 247, 249, 173, 168},
    {131, 132, 133, 160, 166, 134, 142, 143, 145, 146},  // accented a
    {136, 137, 138, 130, 144, 140, 139, 141, 161, 158},  // accented e and i
    {147, 148, 149, 162, 167, 150, 129, 151, 163, 154},  // accented o and u
}};

// The pieces of a frame drawn around a rectangle.
struct FrameCharacters {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// The frame of each line-drawing set (sets 0-3); every other set draws the single line.
inline constexpr std::array<FrameCharacters, 4> kFrames = {{
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
}};

constexpr const FrameCharacters& FrameOfSet(int set) { return set >= 1 && set <= 3 ? kFrames[set] : kFrames[0]; }

}  // namespace vx
