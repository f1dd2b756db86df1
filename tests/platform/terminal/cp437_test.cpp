/*
 * Checks the code page 437 table in both directions and the choice of glyph for a screen cell.
 * Fixed samples pin the forward lookup, a sweep then feeds each glyph back through the reverse
 * lookup, and the last test covers replacement glyphs that must fall back to the table.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/cp437.h"
#include "platform/terminal/screen_glyphs.h"

namespace vx {
namespace {

TEST(Cp437, ShowsTheIbmGlyphs) {
  struct Row {
    uint8_t character;
    char32_t glyph;
  };
  const Row rows[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x0D, U'♪'}, {0x1B, U'←'}, {0x1F, U'▼'},
      {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9E, U'₧'},
      {0xAA, U'¬'}, {0xB0, U'░'}, {0xB2, U'▓'}, {0xC5, U'┼'}, {0xCE, U'╬'}, {0xDB, U'█'},
      {0xDC, U'▄'}, {0xDF, U'▀'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xF9, U'∙'}, {0xFA, U'·'},
      {0xFE, U'■'}, {0xFF, U' '},
  };
  for (const Row& row : rows) {
    // The character goes through int because a uint8_t would stream as a raw character, not as hex
    // digits.
    EXPECT_EQ(static_cast<uint32_t>(Cp437ToUnicode(row.character)), static_cast<uint32_t>(row.glyph))
        << "character 0x" << std::hex << int(row.character);
  }
}

// Characters 1-254 have distinct glyphs, each a single terminal cell (the
// presenter counts on that to keep columns in place), and typing a glyph
// gives its character back.
TEST(Cp437, GlyphsAreDistinctSingleCellsAndMapBack) {
  std::set<char32_t> seen;
  // Starts at 1 because 0x00 shows a blank just as 0x20 does, so insert would report a repeat.
  for (int character = 1; character <= 0xFE; ++character) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(character));
    EXPECT_TRUE(seen.insert(glyph).second) << "character " << character << " repeats a glyph";
    EXPECT_TRUE(IsSingleCell(glyph)) << "character " << character;
    EXPECT_EQ(UnicodeToCp437(glyph), std::optional<uint8_t>(character)) << "character " << character;
  }
}

TEST(Cp437, TypedCharactersOutsideTheTableHaveNone) {
  // The sweep above stops at 0xFE, so 0xFF gets its reverse lookup here.
  EXPECT_EQ(UnicodeToCp437(U'\u00A0'), std::optional<uint8_t>(0xFF));
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'ą'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), std::nullopt);
}

TEST(Cp437, RedefinedGlyphsShowOnlyWhenTheyFillOneCell) {
  // A second argument of 0 means no redefinition: 0xB0 keeps its table glyph.
  EXPECT_EQ(DisplayGlyph(0xB0, 0), U'░');
  EXPECT_EQ(DisplayGlyph(0xB0, U'⧗'), U'⧗');
  EXPECT_EQ(DisplayGlyph(0xB0, U'⌛'), U'░') << "two cells wide";
  EXPECT_EQ(DisplayGlyph(0xB0, U'\x1b'), U'░') << "a control character";
  EXPECT_EQ(DisplayGlyph(0xB0, U'\u0301'), U'░') << "a combining accent";
}

}  // namespace
}  // namespace vx
