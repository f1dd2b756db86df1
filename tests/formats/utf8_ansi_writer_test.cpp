/*
 * Checks the writer that turns a page into UTF-8 text with SGR colour sequences, in 16 colours or
 * 24-bit, with the top attribute bit taken as blink or as a bright background (iCE). The first two
 * tests compare exact output for small drawings and for a changed palette. The last one sends a
 * dense page through the writer and then through the UTF-8 reader, and compares the cells in all
 * four mixes of the two options.
 */
#include <gtest/gtest.h>

#include <string>

#include "formats/picture.h"
#include "formats/utf8_ansi_writer.h"
#include "save_test_support.h"

namespace vx {
namespace {

using testing::Shown;
using testing::TestPage;

struct Utf8Case {
  const char* name;
  void (*draw)(TestPage&);
  Utf8AnsiOptions options;
  std::string expected;
};

// Sets only the two colour switches; the palette stays at its default, which the 24-bit cases rely
// on for values such as 170 and 85.
Utf8AnsiOptions TrueColour(bool ice = false) {
  Utf8AnsiOptions options;
  options.trueColour = true;
  options.iceColours = ice;
  return options;
}

TEST(Utf8AnsiWriter, WritesGlyphsAndEndsEveryRowInTheDefaultColours) {
  // The glyph string is given with its length because it begins with a zero byte, and it is split
  // before the A because a hex escape would swallow that letter as another digit. When blink
  // stops, the expected reset 0 drops the colours as well, so both are sent again.
  const Utf8Case cases[] = {
      {"glyphs: 0 a space, FFh a no-break space, the controls their symbols",
       [](TestPage& p) { p.Put(0, 0, std::string("\x00\x01\x1b\xff" "A\xdb", 6)); }, {},
       "\x1b[0m \xe2\x98\xba\xe2\x86\x90\xc2\xa0" "A\xe2\x96\x88\r\n"},
      {"a full row ends with CR LF, reset first",
       [](TestPage& p) { p.Put(0, 0, std::string(80, 'x'), 0x1F); }, {},
       "\x1b[0m\x1b[1;44m" + std::string(80, 'x') + "\x1b[0m\r\n"},
      {"trailing empty cells on black are left to the line end; coloured ones are not",
       [](TestPage& p) { p.Put(0, 0, "a").Put(3, 1, " ", 0x40); }, {},
       "\x1b[0ma\r\n   \x1b[30;41m \x1b[0m\r\n"},
      {"blink and bright as the 16 colour codes",
       [](TestPage& p) { p.Put(0, 0, "b", 0x8E); }, {}, "\x1b[0m\x1b[5;1;33mb\x1b[0m\r\n"},
      {"24-bit: the VGA's colours, bright foreground without bold",
       [](TestPage& p) { p.Put(0, 0, "c", 0x1E).Put(1, 0, "d", 0x1E); }, TrueColour(),
       "\x1b[0m\x1b[38;2;255;255;85;48;2;0;0;170mcd\x1b[0m\r\n"},
      {"24-bit with blink: SGR 5 and a background of 0-7, 0 when it stops",
       [](TestPage& p) { p.Put(0, 0, "e", 0xC7).Put(1, 0, "f", 0x47); }, TrueColour(),
       "\x1b[0m\x1b[38;2;170;170;170;48;2;170;0;0m\x1b[5me\x1b[0;38;2;170;170;170;48;2;170;0;0mf\x1b[0m\r\n"},
      {"24-bit iCE: the bright background itself",
       [](TestPage& p) { p.Put(0, 0, "g", 0xC0); }, TrueColour(true),
       "\x1b[0m\x1b[38;2;0;0;0;48;2;255;85;85mg\x1b[0m\r\n"},
  };
  for (const Utf8Case& c : cases) {
    TestPage page(2);
    c.draw(page);
    // Expected text with a single line end describes row 0 only, and the empty second row's CR LF
    // is added to it. The case that draws on row 1 already has two line ends and is compared as it
    // stands.
    const std::string written = WriteUtf8Ansi(page.View(), {0, 0, 79, 1}, c.options);
    // Both rows are written; the second is empty in most cases.
    const std::string expected = c.expected.find("\r\n") == c.expected.rfind("\r\n") ? c.expected + "\r\n" : c.expected;
    EXPECT_EQ(Shown(written), Shown(expected)) << c.name;
  }
}

TEST(Utf8AnsiWriter, TakesThePicturesOwnPalette) {
  TestPage page(1);
  // Attribute 21h is foreground 1 on background 2, the two entries replaced below.
  page.Put(0, 0, "p", 0x21);
  Utf8AnsiOptions options = TrueColour();
  options.palette.colours[1] = {1, 2, 3};
  options.palette.colours[2] = {4, 5, 6};
  EXPECT_EQ(Shown(WriteUtf8Ansi(page.View(), {0, 0, 79, 0}, options)),
            Shown("\x1b[0m\x1b[38;2;1;2;3;48;2;4;5;6mp\x1b[0m\r\n"));
}

// Every character in every foreground, on backgrounds dark and bright, comes
// back cell for cell through the UTF-8 reader (character 0 as the space it is
// written as), in blink mode and in iCE mode.
TEST(Utf8AnsiWriter, ReadsBackCellForCell) {
  for (const bool ice : {false, true}) {
    for (const bool trueColour : {false, true}) {
      testing::TestPage page(20);
      // 1280 cells fill 16 of the 20 rows, and each character code turns up five times.
      for (int i = 0; i < 256 * 5; ++i) {
        const auto character = static_cast<uint8_t>(i % 256);
        // The remainder is taken before the OR. For i = 7 it is 259 % 128 = 3, and the
        // seventh-cell rule makes that 83h. In blink mode the top bit comes only from that rule;
        // in iCE mode the remainder can set it too.
        const auto attribute = static_cast<uint8_t>((i * 37 + i / 256) % (ice ? 256 : 128) | (i % 7 == 0 ? 0x80 : 0));
        page.At(i % 80, i / 80) = Cell{character, attribute};
      }
      Utf8AnsiOptions options;
      options.iceColours = ice;
      options.trueColour = trueColour;
      const std::string written = WriteUtf8Ansi(page.View(), {0, 0, 79, 19}, options);
      const formats::LoadedPicture back = formats::ReadPicture(
          std::span(reinterpret_cast<const uint8_t*>(written.data()), written.size()), formats::kUtf8AnsiFormat);
      ASSERT_EQ(back.result, LoadResult::Loaded);
      for (int i = 0; i < 256 * 5; ++i) {
        Cell expected = page.At(i % 80, i / 80);
        if (expected.character == 0) expected.character = ' ';
        const Cell got = back.cells.At(i % 80, i / 80);
        // A blank cell on black is left to the line end; it reads back blank.
        const bool blankOnBlack = expected.character == ' ' && (expected.attribute & (ice ? 0xF0 : 0x70)) == 0;
        // The mask leaves out the blink bit in blink mode: a space with attribute 87h is skipped
        // there, but compared in iCE mode, where its background is 8.
        if (blankOnBlack) continue;
        ASSERT_EQ(got, expected) << "cell " << i << (ice ? " iCE" : " blink") << (trueColour ? " 24-bit" : "");
      }
    }
  }
}

}  // namespace
}  // namespace vx
