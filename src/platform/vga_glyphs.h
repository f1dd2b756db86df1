#pragma once

#include <array>
#include <cstdint>

namespace vx {

// The VGA's 8 x 16 character set in code page 437 order: 16 rows a character,
// top first, the leftmost pixel in the high bit. Made at build time from the
// font package's copy of the ROM font.
extern const std::array<std::array<uint8_t, 16>, 256> kVgaGlyphs;

}  // namespace vx
