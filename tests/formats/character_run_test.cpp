/*
 * Checks WriteCharacters, which turns bytes into cells of one attribute until a stop byte or the
 * limit, and EndsRun, which tells the stop bytes: 7 to 13 and the one given as template argument.
 */
#include "formats/character_run.h"

#include <gtest/gtest.h>

#include <array>

namespace vx {
namespace {

// Every run length and limit around the 16-byte steps: exactly the run's cells
// are written, the cells after them keep what they held.
TEST(CharacterRun, WritesExactlyTheRun) {
  // Stops and limits go up to 40, which rounds up to 48 in 16-byte steps, so cells remain after
  // the longest run to show a write too far.
  constexpr int kRoom = 48;
  const Cell sentinel{'z', 0x5A};
  for (uint8_t stop : {uint8_t{7}, uint8_t{10}, uint8_t{13}, uint8_t{27}}) {
    for (int stopAt = 0; stopAt <= 40; ++stopAt) {
      for (uint32_t limit = 0; limit <= 40; ++limit) {
        std::array<uint8_t, kRoom> bytes{};
        for (int i = 0; i < kRoom; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(0x80 + i);  // past 7-13
        bytes[static_cast<size_t>(stopAt)] = stop;
        std::array<Cell, kRoom> cells;
        cells.fill(sentinel);
        const uint32_t count = WriteCharacters<27>(bytes.data(), limit, 0x1E, cells.data());
        // The stop byte is not part of the run: a stop at 20 gives 17 cells under a limit of 17,
        // and 20 under a limit of 30.
        const uint32_t expected = std::min<uint32_t>(static_cast<uint32_t>(stopAt), limit);
        ASSERT_EQ(count, expected) << "stop " << int{stop} << " at " << stopAt << ", limit " << limit;
        for (int i = 0; i < kRoom; ++i) {
          const Cell want = static_cast<uint32_t>(i) < count ? Cell{bytes[static_cast<size_t>(i)], 0x1E} : sentinel;
          ASSERT_EQ(cells[static_cast<size_t>(i)], want) << "cell " << i << ", stop at " << stopAt << ", limit " << limit;
        }
      }
    }
  }
}

TEST(CharacterRun, StopBytes) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool control = byte >= 7 && byte <= 13;
    EXPECT_EQ(EndsRun<27>(static_cast<uint8_t>(byte)), control || byte == 27) << byte;
    EXPECT_EQ(EndsRun<'@'>(static_cast<uint8_t>(byte)), control || byte == '@') << byte;
  }
}

}  // namespace
}  // namespace vx
