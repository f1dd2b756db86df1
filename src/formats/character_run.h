#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/cell.h"

namespace vx {

// A run of characters in the text loaders ends at BEL to CR (7 to 13: the
// controls drawn in place and the line breaks) and at the one byte the format
// gives a meaning (ESC for ANSI, "@" for PCBoard).
template <uint8_t kFormatByte>
constexpr bool EndsRun(uint8_t byte) {
  return static_cast<uint8_t>(byte - 7) <= 6 || byte == kFormatByte;
}

// What a byte does in a text format: most bytes are characters written in a
// run; the format byte (ESC for ANSI, "@" for PCBoard) starts a sequence.
enum class ByteClass : uint8_t { Character, LineBreak, FormatByte, InPlaceControl };

template <uint8_t kFormatByte>
inline constexpr std::array<ByteClass, 256> kByteClasses = [] {
  std::array<ByteClass, 256> classes{};
  classes.fill(ByteClass::Character);
  classes['\r'] = classes['\n'] = ByteClass::LineBreak;
  classes[kFormatByte] = ByteClass::FormatByte;
  for (uint8_t control : {7, 8, 9, 11, 12}) classes[control] = ByteClass::InPlaceControl;
  // The character runs end exactly where the table leaves characters; a table
  // that disagreed would not compile.
  for (int byte = 0; byte < 256; ++byte) {
    if ((classes[byte] == ByteClass::Character) == EndsRun<kFormatByte>(static_cast<uint8_t>(byte))) throw "unmatched runs";
  }
  return classes;
}();

// Writes the leading bytes of bytes[0, limit) that do not end a run as cells
// in `colour` from cells[0]; returns how many. Only those cells are written.
//
// Most runs are a few characters long, and a loop that tests byte after byte
// pays a mispredicted branch where each run ends. With SSE2, sixteen bytes are
// classified at once, the run's length is taken from the mask, and the cells
// are stored whole, the cells after the run blended back unchanged.
template <uint8_t kFormatByte>
[[gnu::always_inline]] inline uint32_t WriteCharacters(const uint8_t* bytes, uint32_t limit, uint8_t colour, Cell* cells) {
  static_assert(sizeof(Cell) == 2, "a cell is its character byte, then its attribute byte");
  uint32_t count = 0;
#if defined(__SSE2__)
  const __m128i seven = _mm_set1_epi8(7), six = _mm_set1_epi8(6);
  const __m128i formatByte = _mm_set1_epi8(static_cast<char>(kFormatByte));
  const __m128i attribute = _mm_set1_epi8(static_cast<char>(colour));
  const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  while (count + 16 <= limit) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + count));
    const __m128i offset = _mm_sub_epi8(chunk, seven);  // 7..13 become 0..6, unsigned
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(offset, six), offset);
    const __m128i ends = _mm_or_si128(control, _mm_cmpeq_epi8(chunk, formatByte));
    const unsigned endMask = static_cast<unsigned>(_mm_movemask_epi8(ends));
    const __m128i low = _mm_unpacklo_epi8(chunk, attribute);  // cells 0-7
    const __m128i high = _mm_unpackhi_epi8(chunk, attribute);  // cells 8-15
    auto* target = reinterpret_cast<__m128i*>(cells + count);
    if (endMask == 0) {
      _mm_storeu_si128(target, low);
      _mm_storeu_si128(target + 1, high);
      count += 16;
      continue;
    }
    const int length = __builtin_ctz(endMask);
    const __m128i inRun = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(length)), index);
    const __m128i lowMask = _mm_unpacklo_epi8(inRun, inRun), highMask = _mm_unpackhi_epi8(inRun, inRun);
    const __m128i oldLow = _mm_loadu_si128(target), oldHigh = _mm_loadu_si128(target + 1);
    _mm_storeu_si128(target, _mm_or_si128(_mm_and_si128(lowMask, low), _mm_andnot_si128(lowMask, oldLow)));
    _mm_storeu_si128(target + 1, _mm_or_si128(_mm_and_si128(highMask, high), _mm_andnot_si128(highMask, oldHigh)));
    return count + static_cast<uint32_t>(length);
  }
#endif
  // The last bytes of a line or a block, one at a time.
  while (count < limit) {
    const uint8_t byte = bytes[count];
    if (EndsRun<kFormatByte>(byte)) break;
    cells[count++] = Cell{byte, colour};
  }
  return count;
}

}  // namespace vx
