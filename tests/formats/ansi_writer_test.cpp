/*
 * Checks the ANSI writer from its smallest part upward. AnsiAttrChange is compared first with
 * hand-written strings, then for each pair of attributes with ReferenceChange, a second
 * implementation kept here, and then as it appears inside the output of WriteAnsi. With that
 * settled, the row and line-breaking tests can spell out exact bytes for small pages. The last
 * test draws random pictures, replays the output through AnsiTerminal and compares the resulting
 * cells, so it holds whichever sequences the writer picks. In an attribute byte bits 0-2 are the
 * foreground, bit 3 bold, bits 4-6 the background and bit 7 blink.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/writers.h"
#include "save_test_support.h"

namespace vx {
namespace {

using testing::AnsiTerminal;
using testing::Shown;
using testing::TestPage;

TEST(AnsiAttrChange, WritesOnlyTheParametersThatDiffer) {
  struct Case {
    uint8_t from, to;
    const char* expected;
  };
  const Case cases[] = {
      {0x07, 0x07, ""},
      {0x07, 0x0F, "\x1b[1m"},
      {0x0F, 0x07, "\x1b[0m"},
      {0x8F, 0x0F, "\x1b[0;1m"},  // the reset is followed by the bold still wanted
      {0x07, 0x1E, "\x1b[1;33;44m"},
      {0x1E, 0x17, "\x1b[0;44m"},  // after the reset grey needs nothing, blue does
      {0x07, 0x87, "\x1b[5m"},
      {0x87, 0x07, "\x1b[0m"},
      {0x17, 0x07, "\x1b[40m"},
      {0x07, 0x01, "\x1b[34m"},
      {0x0C, 0x8C, "\x1b[5m"},
      {0x9F, 0x07, "\x1b[0m"},
      {0x9F, 0x70, "\x1b[0;30;47m"},
      {0x07, 0xFF, "\x1b[5;1;47m"},
  };
  for (const Case& c : cases) {
    // The table lists the old attribute first, but AnsiAttrChange takes the new one first. With
    // the arguments the other way round 07h to 0Fh would give the reset of the opposite change
    // instead of "1".
    EXPECT_EQ(Shown(AnsiAttrChange(c.to, c.from)), Shown(c.expected)) << std::hex << int(c.from) << " to " << int(c.to);
  }
}

// The rules of a change written out step by step, as a check on the writer's
// branch-free form.
std::string ReferenceChange(uint8_t newAttr, uint8_t oldAttr) {
  if (newAttr == oldAttr) return "";
  enum State { Same, On, Off };
  auto state = [&](uint8_t bit) { return (newAttr & bit) == (oldAttr & bit) ? Same : (newAttr & bit) ? On : Off; };
  const State bold = state(0x08), blink = state(0x80);
  // Bold and blink are only ever turned off by parameter 0, which also clears the other of the two
  // and both colours. What is still wanted must then be written again even if it did not change:
  // from 8Fh to 0Fh blink goes, bold is Same, and the result is "0;1".
  const bool reset = bold == Off || blink == Off;
  // Indexed by the attribute's colour number, where bit 0 is blue and bit 2 is red. ANSI numbers
  // them the other way round, so 1 maps to 34 and 4 to 31; the tables cannot be replaced by adding
  // 30 or 40.
  static const char* foregroundCodes[] = {"30", "34", "32", "36", "31", "35", "33", "37"};
  static const char* backgroundCodes[] = {"40", "44", "42", "46", "41", "45", "43", "47"};
  // The shift binds tighter than the mask, so this is (newAttr >> 4) & 7. Bit 7 drops out because
  // it is handled as blink.
  const int foreground = newAttr & 7, background = newAttr >> 4 & 7;
  std::string foregroundParameter, backgroundParameter;
  // A colour is left out in two cases: it is unchanged and there is no reset, or the reset already
  // produces it, which means foreground 7 or background 0. From 1Eh to 17h bold goes off, so grey
  // needs nothing, but the unchanged blue background is written again: "0;44".
  if (!((foreground == (oldAttr & 7) && !reset) || (reset && foreground == 7))) {
    foregroundParameter = foregroundCodes[foreground];
  }
  if (!((background == (oldAttr >> 4 & 7) && !reset) || (reset && background == 0))) {
    backgroundParameter = backgroundCodes[background];
  }
  std::vector<std::string> list;
  // The reset has to come first, since it would cancel whatever stood before it. Blink before bold
  // is part of the expected bytes too: 07h to FFh is "5;1;47".
  if (reset) list.push_back("0");
  if ((newAttr & 0x80) && (blink == On || reset)) list.push_back("5");
  if ((newAttr & 0x08) && (bold == On || reset)) list.push_back("1");
  if (!foregroundParameter.empty()) list.push_back(foregroundParameter);
  if (!backgroundParameter.empty()) list.push_back(backgroundParameter);
  if (list.empty()) return "";
  std::string out = "\x1b[";
  for (size_t i = 0; i < list.size(); ++i) out += (i == 0 ? "" : ";") + list[i];
  return out + "m";
}

TEST(AnsiAttrChange, EveryPairFollowsTheRules) {
  int mismatches = 0;
  for (int from = 0; from < 256; ++from) {
    for (int to = 0; to < 256; ++to) {
      const std::string written = AnsiAttrChange(static_cast<uint8_t>(to), static_cast<uint8_t>(from));
      const std::string expected = ReferenceChange(static_cast<uint8_t>(to), static_cast<uint8_t>(from));
      // The count goes up only when the strings differ, because of the short circuit. Just the
      // first four differences are printed in detail; the check after the loops still reports the
      // full number.
      if (written != expected && ++mismatches < 5) {
        ADD_FAILURE() << std::hex << from << " to " << to << ": " << Shown(written) << " != " << Shown(expected);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(AnsiAttrChange, TheWriterUsesItBetweenCells) {
  TestPage page(1);
  AnsiOptions options;
  // Without these settings the output would also carry a reset at each end and the end-of-file
  // byte, which the expected string does not have.
  options.startWithDefaultColour = options.endWithDefaultColour = false;
  options.eof = EofCharacter::NoFiles;
  int mismatches = 0;
  for (int from = 0; from < 256; ++from) {
    for (int to = 0; to < 256; ++to) {
      page.At(0, 0) = Cell{'a', static_cast<uint8_t>(from)};
      page.At(1, 0) = Cell{'b', static_cast<uint8_t>(to)};
      // The third cell repeats the second one's attribute, so a sequence written between equal
      // cells would show up between b and c.
      page.At(2, 0) = Cell{'c', static_cast<uint8_t>(to)};
      // The writer starts out assuming attribute 7 and ends the row with the background bits
      // cleared, which is what the mask 8Fh does. For 07h then 1Eh this is a, ESC[1;33;44m, bc,
      // ESC[40m and the line end.
      const std::string expected = AnsiAttrChange(static_cast<uint8_t>(from), 7) + "a" +
                                   AnsiAttrChange(static_cast<uint8_t>(to), static_cast<uint8_t>(from)) + "bc" +
                                   AnsiAttrChange(static_cast<uint8_t>(to & 0x8F), static_cast<uint8_t>(to)) + "\r\n";
      const std::string written = WriteAnsi(page.View(), SaveRegion{0, 0, 2, 0}, options);
      if (written != expected && ++mismatches < 5) {
        ADD_FAILURE() << std::hex << from << " to " << to << ": " << Shown(written) << " != " << Shown(expected);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Both colours are written even when they are grey and black, and bold comes before blink, the
// opposite of the order in AnsiAttrChange. No reset is included, so 07h alone does not turn off an
// earlier bold or blink.
TEST(AnsiFullAttr, WritesBoldBlinkAndBothColours) {
  EXPECT_EQ(Shown(AnsiFullAttr(0x07)), Shown("\x1b[37;40m"));
  EXPECT_EQ(Shown(AnsiFullAttr(0x8F)), Shown("\x1b[1;5;37;40m"));
  EXPECT_EQ(Shown(AnsiFullAttr(0x1F)), Shown("\x1b[1;37;44m"));
  EXPECT_EQ(Shown(AnsiFullAttr(0x84)), Shown("\x1b[5;31;40m"));
}

// Zero passes through unchanged and is not raised to the minimum. Other values are clamped to 32
// through 255, so 1 becomes 32 and 999 becomes 255.
TEST(AnsiLineLength, IsBoundedLikeTheQuestion) {
  EXPECT_EQ(NormaliseLineLength(0), 0);
  EXPECT_EQ(NormaliseLineLength(1), 32);
  EXPECT_EQ(NormaliseLineLength(5), 32);
  EXPECT_EQ(NormaliseLineLength(31), 32);
  EXPECT_EQ(NormaliseLineLength(32), 32);
  EXPECT_EQ(NormaliseLineLength(255), 255);
  EXPECT_EQ(NormaliseLineLength(999), 255);
}

struct RowCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*draw)(TestPage&);
  SaveRegion region;
  AnsiOptions options;
  std::string expected;
};

// Takes away the opening reset, the closing reset and the end-of-file byte, leaving only what the
// rows themselves produce.
AnsiOptions Bare() {
  AnsiOptions options;
  options.startWithDefaultColour = false;
  options.endWithDefaultColour = false;
  options.eof = EofCharacter::NoFiles;
  return options;
}

AnsiOptions With(VideoPreparation preparation) {
  AnsiOptions options = Bare();
  options.preparation = preparation;
  return options;
}

AnsiOptions Ice() {
  AnsiOptions options = Bare();
  options.iceColours = true;
  return options;
}

// Regions are left, top, right, bottom with both ends included: this is 80 columns of one row.
constexpr SaveRegion kRow0{0, 0, 79, 0};

// A, three empty cells in grey with bit 7 (blinking in blink mode, on dark grey
// in iCE mode), B.
void BitSevenEmpties(TestPage& p) {
  p.Put(0, 0, "A").Put(4, 0, "B");
  // Only the attribute is set. The character stays 0, which is what makes a cell empty to the
  // writer.
  for (int c = 1; c < 4; ++c) p.At(c, 0).attribute = 0x87;
}

// In these cases three or more empty cells on black before a drawn cell become a cursor move,
// while one or two become spaces. Empty cells on a coloured background are always drawn, and
// trailing ones on black are dropped.
TEST(AnsiWriter, WritesTheRowsOfTheRegion) {
  const RowCase cases[] = {
      {"defaults: AB then empty cells", [](TestPage& p) { p.Put(0, 0, "AB"); }, kRow0, AnsiOptions{},
       "\x1b[0mAB\r\n\x1b[0m\x1a"},
      {"an empty row is a line end", [](TestPage&) {}, kRow0, Bare(), "\r\n"},
      {"five empty cells become a cursor move",
       [](TestPage& p) { p.Put(0, 0, "A").Put(6, 0, "B"); }, kRow0, Bare(), "A\x1b[5CB\r\n"},
      {"two empty cells are spaces", [](TestPage& p) { p.Put(0, 0, "A").Put(3, 0, "B"); }, kRow0, Bare(),
       "A  B\r\n"},
      {"a skipped run on black takes its colour along but draws nothing",
       [](TestPage& p) {
         p.Put(0, 0, "A").Put(4, 0, "B");
         for (int c = 1; c < 4; ++c) p.At(c, 0).attribute = 0x0E;
       },
       kRow0, Bare(), "A\x1b[1;33m\x1b[3C\x1b[0mB\r\n"},
      {"empty cells on a coloured background are spaces in their colour",
       [](TestPage& p) {
         p.Put(0, 0, "A").Put(4, 0, "B");
         for (int c = 1; c < 4; ++c) p.At(c, 0).attribute = 0x10;
       },
       kRow0, Bare(), "A\x1b[30;44m   \x1b[37;40mB\r\n"},
      {"short runs are drawn in their colour",
       [](TestPage& p) {
         p.Put(0, 0, "A").Put(3, 0, "B");
         p.At(1, 0).attribute = p.At(2, 0).attribute = 0x10;
       },
       kRow0, Bare(), "A\x1b[30;44m  \x1b[37;40mB\r\n"},
      {"blinking empty cells are on black", BitSevenEmpties, kRow0, Bare(), "A\x1b[5m\x1b[3C\x1b[0mB\r\n"},
      {"in iCE mode bit 7 is a background", BitSevenEmpties, kRow0, Ice(), "A\x1b[5m   \x1b[0mB\r\n"},
      {"trailing empty cells end the row on black",
       [](TestPage& p) {
         // The row ends in the colour of the first trailing cell. From 1Eh to 0Eh only the
         // background changes, hence a lone 40; the grey cells further on add nothing.
         p.Put(0, 0, "A", 0x1E);
         p.At(1, 0).attribute = 0x0E;
       },
       kRow0, Bare(), "\x1b[1;33;44mA\x1b[40m\r\n"},
      {"a coloured empty cell before the trailing ones is a space",
       [](TestPage& p) {
         p.Put(0, 0, "A", 0x1E);
         p.At(1, 0).attribute = 0x1E;
       },
       kRow0, Bare(), "\x1b[1;33;44mA \x1b[0m\r\n"},
      {"a coloured empty cell in the 80th column",
       [](TestPage& p) {
         // The line is ended first, in the cell's colour on black (1Fh becomes 0Fh, so just bold).
         // The cursor then goes up one row and across 79 columns, and the cell is drawn after a
         // full attribute instead of a change. No line end follows it.
         p.Put(0, 0, "A");
         p.At(79, 0).attribute = 0x1F;
       },
       kRow0, Bare(), "A\x1b[78C\x1b[1m\r\n\x1b[A\x1b[79C\x1b[1;37;44m "},
      {"a coloured 80th cell is drawn after the line end", [](TestPage& p) { p.Put(79, 0, "X", 0x1F); }, kRow0,
       Bare(), "\x1b[79C\x1b[1m\r\n\x1b[A\x1b[79C\x1b[1;37;44mX"},
      {"a black 80th cell needs no line end", [](TestPage& p) { p.Put(79, 0, "X", 0x0E); }, kRow0, Bare(),
       "\x1b[79C\x1b[1;33mX"},
      {"a run of one before the 80th cell", [](TestPage& p) { p.Put(0, 0, std::string(78, 'a')).Put(79, 0, "Z"); },
       kRow0, Bare(), std::string(78, 'a') + " Z"},
      {"a block 10 wide ends every row with a line end",
       [](TestPage& p) { p.Put(0, 0, std::string(10, 'x'), 0x1F).Put(0, 1, std::string(10, 'y'), 0x1F); },
       SaveRegion{0, 0, 9, 1}, Bare(),
       "\x1b[1;44mxxxxxxxxxx\x1b[40m\r\n\x1b[44myyyyyyyyyy\x1b[40m\r\n"},
      {"a block that starts at column 10",
       [](TestPage& p) { p.Put(12, 0, "Q"); }, SaveRegion{10, 0, 19, 0}, Bare(), "  Q\r\n"},
      {"a skipped run that ends at the block's last column",
       [](TestPage& p) { p.Put(0, 0, "A").Put(9, 0, "B"); }, SaveRegion{0, 0, 9, 0}, Bare(), "A\x1b[8CB\r\n"},
      {"a full row of one colour", [](TestPage& p) { p.Put(0, 0, std::string(80, '#'), 0x4E); }, kRow0, Bare(),
       "\x1b[1;33;41m" + std::string(79, '#') + "\x1b[40m\r\n\x1b[A\x1b[79C\x1b[1;33;41m#"},
      {"blink to bright white", [](TestPage& p) { p.Put(0, 0, "a", 0x8F).Put(1, 0, "b", 0x0F); },
       SaveRegion{0, 0, 1, 0}, Bare(), "\x1b[5;1ma\x1b[0;1mb\r\n"},
      {"control characters are written raw, character 0 as a space",
       [](TestPage& p) { p.Put(0, 0, "\x1a\x1b").Put(3, 0, "z"); }, kRow0, Bare(), "\x1a\x1b z\r\n"},
      {"clear screen first", [](TestPage&) {}, kRow0, With(VideoPreparation::ClearScreen), "\x1b[2J\r\n"},
      {"home cursor first", [](TestPage&) {}, kRow0, With(VideoPreparation::HomeCursor), "\x1b[1;1H\r\n"},
      {"no end-of-file byte for NO FILES",
       [](TestPage& p) { p.Put(0, 0, "A"); }, kRow0,
       [] {
         // Starts from the defaults, not from Bare, so both resets stay and only the final byte is
         // missing.
         AnsiOptions o;
         o.eof = EofCharacter::NoFiles;
         return o;
       }(),
       "\x1b[0mA\r\n\x1b[0m"},
      {"the end-of-file byte for ALL FILES",
       [](TestPage& p) { p.Put(0, 0, "A"); }, kRow0,
       [] {
         AnsiOptions o = Bare();
         o.eof = EofCharacter::AllFiles;
         return o;
       }(),
       "A\r\n\x1a"},
  };
  for (const RowCase& c : cases) {
    // A new page for each case keeps cells drawn by one from showing up in the next.
    TestPage page;
    c.draw(page);
    EXPECT_EQ(Shown(WriteAnsi(page.View(), c.region, c.options)), Shown(c.expected)) << c.name;
  }
}

TEST(AnsiWriter, TicksTheRowHookOncePerRow) {
  TestPage page;
  int rows = 0;
  WriteAnsi(page.View(), SaveRegion{0, 3, 79, 9}, AnsiOptions{}, [&] { ++rows; });
  // Rows 3 to 9 inclusive make seven, and they count although they are empty.
  EXPECT_EQ(rows, 7);
}

TEST(AnsiLineBreaking, BreaksBeforeTheItemThatReachesTheLimitLessEight) {
  TestPage page;
  page.Put(0, 0, std::string(40, 'a'));
  AnsiOptions options = Bare();
  options.maxLineLength = 32;
  // The 24th character brings the line to 24: it moves to a new physical line
  // that first steps back up and across to column 23. The continuation counts 8,
  // so the next break comes 16 characters later, at column 39.
  const std::string expected = std::string(23, 'a') + "\r\n\x1b[A\x1b[23C" + std::string(16, 'a') +
                               "\r\n\x1b[A\x1b[39C" + "a\r\n";
  EXPECT_EQ(Shown(WriteAnsi(page.View(), SaveRegion{0, 0, 79, 0}, options)), Shown(expected));
}

TEST(AnsiLineBreaking, EndsTheBrokenLineOnBlackAndRestoresTheColour) {
  TestPage page;
  page.Put(0, 0, std::string(30, 'a'), 0x1E);
  AnsiOptions options = Bare();
  options.maxLineLength = 32;
  const std::string out = WriteAnsi(page.View(), SaveRegion{0, 0, 79, 0}, options);
  // "^[[1;33;44m" counts 10; the 14th character brings the line to 24.
  const std::string expected = "\x1b[1;33;44m" + std::string(13, 'a') + "\x1b[40m\r\n\x1b[A\x1b[13C\x1b[44m";
  // Only the output up to the first break and the restored colour is compared; the remaining 17
  // characters are left open. Bold and yellow survive the break, so just the background is
  // switched to 40 and back to 44.
  EXPECT_EQ(Shown(out.substr(0, expected.size())), Shown(expected));
}

// A picture of random characters and colours with some empty runs, on a
// full-width or block region.
TestPage RandomPicture(std::mt19937& random, double emptyShare, bool colouredEmpties) {
  TestPage page(30);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  std::uniform_int_distribution<int> character(0x20, 0x7E), attribute(0, 255), runLength(1, 12);
  for (int line = 0; line < page.Lines(); ++line) {
    for (int column = 0; column < 80;) {
      // This is the chance that a run starts here, not the share of empty cells. Runs average 6.5
      // cells, so 0.3 leaves roughly seven cells in ten empty.
      if (share(random) < emptyShare) {
        const int run = runLength(random);
        for (int k = 0; k < run && column < 80; ++k, ++column) {
          page.At(column, line) = Cell{0, static_cast<uint8_t>(colouredEmpties ? attribute(random) : 7)};
        }
        // The run has already advanced the column, possibly to 80, so falling through could write
        // past the end of the row.
        continue;
      }
      page.At(column++, line) = Cell{static_cast<uint8_t>(character(random)), static_cast<uint8_t>(attribute(random))};
    }
  }
  return page;
}

// What the page shows at (row, column) of the output: non-empty cells exactly,
// empty cells on a coloured background as spaces in their colour; other empty
// cells may be left alone or drawn as a space.
::testing::AssertionResult ShowsThePage(const TestPage& page, SaveRegion region, const AnsiTerminal& terminal) {
  const PageView view = page.View();
  for (int line = region.top; line <= region.bottom; ++line) {
    for (int column = region.left; column <= region.right; ++column) {
      const Cell cell = view.Line(line)[column];
      // The terminal's cells are keyed row first, counted from the region's top left corner, while
      // the page is read at its own coordinates.
      const auto found = terminal.Cells().find({line - region.top, column - region.left});
      // Bit 7 is not in the mask, so an empty cell with attribute 87h counts as being on black and
      // need not be drawn.
      if (cell.character != 0 || (cell.attribute & 0x70) != 0) {
        const Cell shown = cell.character != 0 ? cell : Cell{' ', cell.attribute};
        if (found == terminal.Cells().end() || found->second != shown) {
          return ::testing::AssertionFailure() << "cell " << column << "," << line << " is " << cell;
        }
      } else if (found != terminal.Cells().end() && found->second.character != ' ') {
        return ::testing::AssertionFailure() << "empty cell " << column << "," << line << " shows " << found->second;
      }
    }
  }
  // The loop above looks only at positions within the region; this one finds cells drawn below it
  // or to its right.
  for (const auto& [position, cell] : terminal.Cells()) {
    if (position.first > region.bottom - region.top || position.second > region.right - region.left) {
      return ::testing::AssertionFailure() << "drawn outside at " << position.second << "," << position.first;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(AnsiLineBreaking, ShowsTheSamePictureAsTheUnbrokenFile) {
  // The fixed seed makes failures repeatable with the same standard library. The shapes share one
  // generator, so adding or reordering them changes the pictures that come later.
  std::mt19937 random(1995);
  struct Shape {
    SaveRegion region;
    double emptyShare;
    bool colouredEmpties;
  };
  const Shape shapes[] = {
      {{0, 0, 79, 29}, 0.0, false},  {{0, 0, 79, 29}, 0.15, false}, {{0, 0, 79, 29}, 0.3, true},
      {{0, 2, 39, 20}, 0.1, false},  {{17, 0, 71, 29}, 0.2, true},  {{79, 0, 79, 29}, 0.1, false},
  };
  for (const Shape& shape : shapes) {
    const TestPage page = RandomPicture(random, shape.emptyShare, shape.colouredEmpties);
    for (VideoPreparation preparation : {VideoPreparation::None, VideoPreparation::ClearScreen}) {
      // Declared inside the loop so that the line length is back at its default before the
      // unbroken file is written; the limit loop below changes it.
      AnsiOptions options;
      options.preparation = preparation;
      const std::string unbroken = WriteAnsi(page.View(), shape.region, options);
      const AnsiTerminal reference(unbroken);
      // The unbroken output must be proved right against the page first, as the comparisons below
      // use it as their reference. A failure here ends the test.
      ASSERT_TRUE(ShowsThePage(page, shape.region, reference)) << "region left " << shape.region.left;
      for (uint16_t limit : {32, 33, 40, 57, 80, 128, 255}) {
        options.maxLineLength = limit;
        const std::string broken = WriteAnsi(page.View(), shape.region, options);
        const AnsiTerminal shown(broken);
        // Stricter than ShowsThePage: the same empty cells must have been drawn as spaces in both
        // files. The row check below then confirms that the extra line ends were all undone by
        // moving back up.
        EXPECT_EQ(shown.Cells(), reference.Cells()) << "limit " << limit << " region left " << shape.region.left;
        EXPECT_EQ(shown.Row(), reference.Row()) << "limit " << limit;
        // Dense pictures: a line ends at most with the break's colour change.
        size_t start = 0;
        const size_t slack = shape.emptyShare == 0.0 ? 6 : 28;
        // Searching for line ends works because the random characters are 20h to 7Eh and cannot
        // contain one. The length leaves out the line end itself, so a dense picture at limit 32
        // may reach 38 bytes. Whatever follows the last line end is not measured.
        for (size_t end = broken.find("\r\n"); end != std::string::npos; end = broken.find("\r\n", start)) {
          EXPECT_LE(end - start, limit + slack) << "limit " << limit << ": " << Shown(broken.substr(start, end - start));
          start = end + 2;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vx
