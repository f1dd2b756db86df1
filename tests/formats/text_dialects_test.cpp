/*
 * Runs the ANSI, UTF-8 and Avatar readers over short inputs and checks the page cells they draw,
 * the ending they return and what they tell their monitor. Most cases are table rows handed to
 * ExpectReads, while Told keeps a load's reports and ignores its cells. Separate tests slide a
 * sequence over the end of a read block, since the readers take their input in pieces. The rest
 * checks how UTF-8 text is told from code page 437 and how characters missing from the code page
 * are folded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/ansi_loader.h"
#include "formats/avatar_loader.h"
#include "formats/block_reader.h"
#include "formats/cp437_folds.h"
#include "formats/format_table.h"
#include "formats/utf8_ansi_loader.h"
#include "load_test_support.h"

namespace vx {
namespace {

using testing::Bytes;
using testing::CellCheck;
using testing::TextCells;

// The cells `count` cells from (column, line) on, all `cell`.
std::vector<CellCheck> SameCells(int column, int line, int count, Cell cell) {
  // The column is not wrapped at the page's edge, so `column + count` has to stay within the line:
  // 78 cells from column 2 end at column 79.
  std::vector<CellCheck> cells;
  for (int n = 0; n < count; ++n) cells.push_back({column + n, line, cell.character, cell.attribute});
  return cells;
}

// A source that is read block by block, as a file is.
class ReadOnlySource final : public ByteSource {
 public:
  explicit ReadOnlySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_.size(); }
  // Returns how many bytes were copied, fewer than asked for near the end and 0 at or past it. The
  // early return also keeps the subtraction below from wrapping, as the sizes are unsigned. With
  // 10 bytes, offset 8 and a buffer of 4 it copies 2.
  int64_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    if (offset >= bytes_.size()) return 0;
    const size_t count = std::min(buffer.size(), bytes_.size() - static_cast<size_t>(offset));
    std::copy_n(bytes_.begin() + static_cast<ptrdiff_t>(offset), count, buffer.begin());
    return static_cast<int64_t>(count);
  }

 private:
  std::vector<uint8_t> bytes_;
};

// What a load tells besides the cells.
class ToldMonitor final : public LoadMonitor {
 public:
  // The report methods store the latest count instead of adding up and count their calls
  // separately. A reader that reported 1, 2 and 3 in turn would leave the right total of 3, but
  // with three reports where the tests want one.
  void IceColoursSelected() override { ++iceRequests; }
  void ColoursBroughtToNearest(int count) override {
    colours = count;
    ++colourReports;
  }
  void CharactersReplaced(int count) override {
    characters = count;
    ++characterReports;
  }
  int iceRequests = 0, colours = 0, colourReports = 0, characters = 0, characterReports = 0;
};

struct TextCase {
  const char* name;
  std::string input;
  std::vector<CellCheck> cells;  // every other cell must stay blank
  // Rows leave this out unless the input runs off the page, where the reader is expected to return
  // Cut.
  LoadEnding ending = LoadEnding::Complete;
};

// Each case gets its own page, source and monitor, so cursor, colours and cells do not carry over
// from one row to the next. The case's name is attached to both checks, because a failure would
// otherwise point only at this shared loop.
void ExpectReads(formats::Reader read, const std::vector<TextCase>& cases) {
  for (const TextCase& test : cases) {
    PageBuffer page(80, 999);
    testing::Scribble(page);
    const auto bytes = Bytes(test.input);
    MemorySource source(bytes);
    LoadMonitor monitor;
    EXPECT_EQ(read(source, page.View(), monitor), test.ending) << test.name;
    testing::ExpectOnlyCells(page, test.cells, test.name);
  }
}

// For tests about reports alone: the ending and the drawn cells are dropped, and the monitor is
// returned by value with its counters.
ToldMonitor Told(formats::Reader read, const std::string& input) {
  PageBuffer page(80, 999);
  const auto bytes = Bytes(input);
  MemorySource source(bytes);
  ToldMonitor monitor;
  read(source, page.View(), monitor);
  return monitor;
}

std::string Repeat(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// In an attribute the low four bits are the foreground, bits 4 to 6 the background and bit 7 a
// bright background. Two starting values show in the expected cells: input that sets no colour at
// all is drawn in 0x0F, while input that sets one starts from 0x07. So a blue background alone
// gives 0x17, and the ignored window size leaves 0x0F.
TEST(AnsiColoursBeyondSixteen, DrawTheNearestOfThePalette) {
  // Pure red, 255,0,0, differs from the dark red 170,0,0 by 85 in one component and from the
  // bright red 255,85,85 by 85 in two, hence 0x04. Bright yellow as a background is colour 0Eh in
  // the high half over foreground 7, giving 0xE7. In `38;5;1;44` the colour uses up three
  // parameters and 44 is read as a rendition of its own, giving 0x14.
  ExpectReads(ReadAnsi, {
      // xterm's first sixteen are ANSI's colours, red before blue.
      {"xterm 1 is red", "\x1b[38;5;1mA", {{0, 0, 'A', 0x04}}},
      {"xterm 12 is bright blue", "\x1b[38;5;12mA", {{0, 0, 'A', 0x09}}},
      {"xterm 4 behind is blue", "\x1b[48;5;4mA", {{0, 0, 'A', 0x17}}},
      {"the cube's pure red is the dark red", "\x1b[38;5;196mA", {{0, 0, 'A', 0x04}}},
      {"a middle grey is grey", "\x1b[38;5;244mA", {{0, 0, 'A', 0x07}}},
      {"24-bit bright red lands on itself", "\x1b[38;2;255;85;85mA", {{0, 0, 'A', 0x0C}}},
      {"24-bit brown lands on itself", "\x1b[38;2;170;85;0mA", {{0, 0, 'A', 0x06}}},
      {"24-bit blue behind", "\x1b[48;2;0;0;170mA", {{0, 0, 'A', 0x17}}},
      {"a bright background takes bit 7", "\x1b[48;2;255;255;85mA", {{0, 0, 'A', 0xE7}}},
      {"a foreground keeps the background", "\x1b[44m\x1b[38;2;255;255;255mA", {{0, 0, 'A', 0x1F}}},
      {"colon form with a colour space", "\x1b[38:2::255:255:255mA", {{0, 0, 'A', 0x0F}}},
      {"colon form without one", "\x1b[38:2:255:255:255mA", {{0, 0, 'A', 0x0F}}},
      {"colon form of xterm's", "\x1b[38:5:9mA", {{0, 0, 'A', 0x0C}}},
      {"renditions go on after the colour", "\x1b[38;5;1;44mA", {{0, 0, 'A', 0x14}}},
      {"eleven parameters", "\x1b[0;38;2;255;255;255;48;2;0;0;170mA", {{0, 0, 'A', 0x1F}}},
      {"an unknown kind leaves the 38 alone", "\x1b[0;38;1mA", {{0, 0, 'A', 0x0F}}},
      {"a colour cut short changes nothing", "\x1b[31m\x1b[38;2;255mA", {{0, 0, 'A', 0x04}}},
      {"a colour cut short by the end", "\x1b[31m\x1b[38;5mA", {{0, 0, 'A', 0x04}}},
      {"PabloDraw's foreground", "\x1b[1;170;0;170tA", {{0, 0, 'A', 0x05}}},
      {"PabloDraw's background", "\x1b[0;0;170;0tA", {{0, 0, 'A', 0x27}}},
      {"a window size is no colour", "\x1b[8;25;80tA", {{0, 0, 'A', 0x0F}}},
      {"a private t is no colour", "\x1b[?1;1;1;1tA", {{0, 0, 'A', 0x0F}}},
      // Links and titles draw nothing, however they end.
      {"a link ended by ESC backslash", "\x1b]8;;http://x/\x1b\\A\x1b]8;;\x1b\\B", TextCells(0, 0, "AB", 0x0F)},
      {"a title ended by BEL", "\x1b]0;title\x07" "A", {{0, 0, 'A', 0x0F}}},
      {"one left open ends at the line", "\x1b]0;junk\r\nA", {{0, 1, 'A', 0x0F}}},
  });
}

// The ANSI reader keeps its quick way through a block: a sequence cut by the
// block's end reads as whole.
TEST(AnsiColoursBeyondSixteen, SequencesAcrossBlockBoundaries) {
  for (const std::string sequence : {"\x1b[0;38;2;255;255;85;48;2;0;0;170mA", "\x1b]8;;http://x/\x1b\\A"}) {
    // The third character tells the two sequences apart: '0' begins the colour sequence, which
    // gives yellow on blue, and '8' the link, which sets no colour and leaves 0x0F.
    const uint8_t attribute = sequence[2] == '0' ? 0x1E : 0x0F;
    // Split 0 puts the whole sequence behind the block's end and the last split puts it all
    // before, so the cut falls once between each pair of neighbouring bytes.
    for (size_t split = 0; split <= sequence.size(); ++split) {
      const size_t lead = BlockReader::kBlockSize - split;
      PageBuffer page(80, 999);
      LoadMonitor monitor;
      const auto bytes = Bytes(std::string(lead, 'x') + sequence);
      EXPECT_EQ(LoadAnsi(bytes, page.View(), monitor), LoadResult::Loaded);
      EXPECT_EQ(page.At(static_cast<int>(lead % 80), static_cast<int>(lead / 80)), (Cell{'A', attribute})) << split;
    }
  }
}

// Distinct colours that are not exactly one of the sixteen are counted and
// told once, at the end; a bright background asks for bright backgrounds.
TEST(AnsiColoursBeyondSixteen, TellHowManyWereBroughtToTheNearest) {
  // The colour 1,2,3 is used twice and counts once. 170,0,0 matches a palette colour exactly, and
  // xterm 9 is one of the first sixteen, which map straight across, so neither counts.
  const ToldMonitor some = Told(ReadAnsi,
                                "\x1b[38;2;1;2;3mA\x1b[38;2;1;2;3mB\x1b[48;2;4;5;6mC\x1b[38;2;170;0;0mD"
                                "\x1b[38;5;9mE\x1b[38;5;16mF\x1b[38;5;17mG");
  EXPECT_EQ(some.colours, 3);  // 010203h, 040506h, xterm 17; xterm 16 is exactly black
  EXPECT_EQ(some.colourReports, 1);
  EXPECT_EQ(some.iceRequests, 0);
  // With nothing approximated the monitor must not be called at all; a call with a count of 0
  // would fail here.
  const ToldMonitor none = Told(ReadAnsi, "\x1b[1;31;44mA\x1b[38;5;3mB");
  EXPECT_EQ(none.colourReports, 0);
  // Two bright backgrounds lead to a single request, and as both colours are exact the count stays
  // 0.
  const ToldMonitor bright = Told(ReadAnsi, "\x1b[48;5;12mA\x1b[48;2;255;255;255mB");
  EXPECT_EQ(bright.iceRequests, 1);
  EXPECT_EQ(bright.colours, 0);
}

TEST(Utf8Ansi, TellsUtf8TextFromCodePage437) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool utf8;
  };
  // Writes the font's name at offset 106 of the record. That leaves 22 of its 128 bytes, and the
  // copy is not bounded, so a longer name would run past the record's end.
  auto withSauce = [](std::string text, std::string_view font) {
    auto record = testing::SauceBytes();
    std::copy(font.begin(), font.end(), record.begin() + 106);
    return testing::Concat({Bytes(text), record});
  };
  // Valid UTF-8 is needed but not enough. DBh B0h is a well-formed pair, yet the row made of three
  // such pairs is expected to be false because the code page has none of those characters. One
  // emoji between two blocks still passes, as most of its characters do exist there. A record that
  // names a code page font settles the matter against UTF-8 even when the text is well formed.
  const std::vector<Case> cases = {
      {"blocks in UTF-8", Bytes("\x1b[31m\xE2\x96\x88\xE2\x96\x84"), true},
      {"ASCII only", Bytes("\x1b[31mplain text\r\n"), false},
      {"code page 437 blocks", Bytes("\xDB\xDB\xDC\xDF"), false},
      {"a lead and a shade that look like UTF-8, then a block", Bytes("\xDB\xB0\xDB"), false},
      {"a cut character at the end", Bytes("\xE2\x96\x88\xE2\x96"), false},
      {"an overlong form", Bytes("\xC0\x80\xE2\x96\x88"), false},
      {"a surrogate", Bytes("\xED\xA0\x80"), false},
      {"UTF-8 of letters the code page has nothing of", Bytes("\xDB\xB0\xDC\xB1\xDF\xB2"), false},
      {"mostly blocks and an emoji", Bytes("\xE2\x96\x88\xF0\x9F\x98\x80\xE2\x96\x84"), true},
      {"past U+10FFFF", Bytes("\xF4\x90\x80\x80"), false},
      {"what follows the end mark does not count", Bytes("\xE2\x96\x88\x1a\xDB"), true},
      {"a record with no font", withSauce("\xE2\x96\x88", ""), true},
      {"a record naming a code page's font", withSauce("\xE2\x96\x88", "IBM VGA"), false},
  };
  for (const Case& test : cases) {
    MemorySource source(test.bytes);
    EXPECT_EQ(IsUtf8Text(source), test.utf8) << test.name;
  }
  // Read from a file, block after block: a character cut by a block's end is whole.
  for (const size_t lead : {size_t{65534}, size_t{65535}, size_t{65536}}) {
    // The leads leave two, one or none of the character's three bytes before offset 65536. A
    // reader that judged each piece alone would see a broken character in the first two cases and
    // answer false.
    ReadOnlySource file(Bytes(std::string(lead, 'x') + "\xE2\x96\x88"));
    EXPECT_TRUE(IsUtf8Text(file)) << lead;
  }
}

TEST(Utf8Ansi, DrawsCodePage437Characters) {
  // Some literals are split because a letter from A to F, or a to f, after a \x escape would be
  // read as part of the number. Bytes that are not UTF-8 are drawn one by one as code page
  // characters, so this reader copes with stray or cut bytes itself and does not depend on
  // IsUtf8Text having accepted the input.
  ExpectReads(ReadUtf8Ansi, {
      {"blocks", "\xE2\x96\x88\xE2\x96\x80\xE2\x96\x91", TextCells(0, 0, "\xDB\xDF\xB0", 0x0F)},
      {"the no-break space is FFh", "\xC2\xA0", {{0, 0, 0xFF, 0x0F}}},
      {"the smiley and the house are characters", "\xE2\x98\xBA\xE2\x8C\x82", TextCells(0, 0, "\x01\x7F", 0x0F)},
      {"glyphs of the controls are drawn, not obeyed", "\xE2\x86\x90\xE2\x99\xAA\xE2\x86\x92\xE2\x97\x99" "A",
       TextCells(0, 0, "\x1B\x0D\x1A\x0A" "A", 0x0F)},
      {"accented letters", "\xC3\xA9\xC3\x80\xC5\x91", TextCells(0, 0, "\x82" "Ao", 0x0F)},
      {"heavy and rounded frames are light", "\xE2\x94\x8F\xE2\x94\x81\xE2\x95\xAF", TextCells(0, 0, "\xDA\xC4\xD9", 0x0F)},
      {"curly quotes and dashes", "\xE2\x80\x9C" "a\xE2\x80\x99\xE2\x80\x94", TextCells(0, 0, "\"a'-", 0x0F)},
      {"an emoji", "\xF0\x9F\x98\x80", {{0, 0, '?', 0x0F}}},
      {"a combining accent draws nothing", "e\xCC\x81" "f", TextCells(0, 0, "ef", 0x0F)},
      {"a byte order mark draws nothing", "\xEF\xBB\xBF" "A", {{0, 0, 'A', 0x0F}}},
      {"bytes that are not UTF-8 are the code page's", "\xDB\xC3" "A\xE2\x96", TextCells(0, 0, "\xDB\xC3" "A\xE2\x96", 0x0F)},
      {"sequences and line breaks as in ANSI", "\x1b[1;33m\xE2\x96\x88\r\n\x1b[2C\xE2\x96\x84",
       {{0, 0, 0xDB, 0x0E}, {2, 1, 0xDC, 0x0E}}},
      {"a line of 80 characters wraps", Repeat("\xE2\x96\x88", 81),
       testing::Join({TextCells(0, 0, std::string(80, '\xDB'), 0x0F), {{0, 1, 0xDB, 0x0F}}})},
      // As today's terminals do it: the cursor waits at the full line's end.
      {"a full line and its line break make one line", Repeat("\xE2\x96\x88", 79) + "x\r\ny\r\n\r\nz",
       testing::Join({TextCells(0, 0, std::string(79, '\xDB') + "x", 0x0F), {{0, 1, 'y', 0x0F}, {0, 3, 'z', 0x0F}}})},
      {"so does a full line of one-byte characters", std::string(80, 'x') + "\ny",
       testing::Join({TextCells(0, 0, std::string(80, 'x'), 0x0F), {{0, 1, 'y', 0x0F}}})},
      {"a colour after the full line keeps the wait", std::string(80, 'x') + "\x1b[1m\r\ny",
       testing::Join({TextCells(0, 0, std::string(80, 'x'), 0x07), {{0, 1, 'y', 0x0F}}})},
      {"a move after the full line ends it", std::string(80, 'x') + "\x1b[C\r\ny",
       testing::Join({TextCells(0, 0, std::string(80, 'x'), 0x0F), {{0, 2, 'y', 0x0F}}})},
  });
}

TEST(Utf8Ansi, CountsCharactersBroughtToTheNearest) {
  // The three are the letter folded to o, the emoji drawn as a question mark and the combining
  // accent, which counts although it draws nothing. The block and the plain e are in the code page
  // and add nothing.
  const ToldMonitor told = Told(ReadUtf8Ansi, "\xC5\x91\xF0\x9F\x98\x80\xE2\x96\x88" "e\xCC\x81");
  EXPECT_EQ(told.characters, 3);
  EXPECT_EQ(told.characterReports, 1);
  EXPECT_EQ(Told(ReadUtf8Ansi, "\xE2\x96\x88\xC3\xA9").characterReports, 0);
}

// The ANSI row reads UTF-8 text as UTF-8, code page 437 text as it is, and the
// ANSI writer's files back byte for byte, whatever they hold.
TEST(Utf8Ansi, TheAnsiRowChoosesByTheText) {
  // The third row is a well-formed UTF-8 pair and must still come out as two cells, while the
  // accented letter in the fourth becomes the one cell 82h.
  const std::vector<std::pair<std::string, std::vector<CellCheck>>> cases = {
      {"\xE2\x96\x88\xE2\x96\x84", TextCells(0, 0, "\xDB\xDC", 0x0F)},
      {"\xDB\xDC", TextCells(0, 0, "\xDB\xDC", 0x0F)},
      {"\xDB\xB0", TextCells(0, 0, "\xDB\xB0", 0x0F)},
      {"\xC3\xA9\xE2\x96\x88", TextCells(0, 0, "\x82\xDB", 0x0F)},
  };
  for (const auto& [input, cells] : cases) {
    PageBuffer page(80, 999);
    const auto bytes = Bytes(input);
    MemorySource source(bytes);
    LoadMonitor monitor;
    EXPECT_EQ(ReadAnsiFile(source, page.View(), monitor), LoadEnding::Complete);
    testing::ExpectOnlyCells(page, cells, input);
  }
  // The writer's read-back takes the bytes as code page 437 even when they
  // happen to be UTF-8 a user would take for text.
  PageBuffer page(80, 999);
  const auto bytes = Bytes("\xC3\xA9");
  MemorySource source(bytes);
  LoadMonitor monitor;
  // These are the two bytes that the last row above reads as one letter. Here they have to stay
  // two cells, or checking a saved page against its own file would find a difference.
  formats::kAnsiFormat.readBack(source, page.View(), monitor);
  EXPECT_EQ(page.At(0, 0), (Cell{0xC3, 0x0F}));
  EXPECT_EQ(page.At(1, 0), (Cell{0xA9, 0x0F}));
}

TEST(Avatar, CarriesOutItsCommands) {
  ExpectReads(ReadAvatar, {
      {"attribute", "\x16\x01\x1f" "A", {{0, 0, 'A', 0x1F}}},
      {"text before the first attribute is grey", "A\x16\x01\x1f" "B", {{0, 0, 'A', 0x07}, {1, 0, 'B', 0x1F}}},
      {"blink", "\x16\x01\x07\x16\x02" "A", {{0, 0, 'A', 0x87}}},
      {"repeat", "\x19X\x05", TextCells(0, 0, "XXXXX", 0x0F)},
      {"a repeat of no characters", "\x19X" + std::string(1, '\0') + "A", {{0, 0, 'A', 0x0F}}},
      {"a repeat draws any character", "\x19\x0d\x02", TextCells(0, 0, "\x0d\x0d", 0x0F)},
      {"a repeat wraps at the line's end", "\x16\x08\x01\x4f\x19Z\x03", {{78, 0, 'Z', 0x0F}, {79, 0, 'Z', 0x0F},
                                                                        {0, 1, 'Z', 0x0F}}},
      {"position from 1", "\x16\x08\x03\x05Z", {{4, 2, 'Z', 0x0F}}},
      {"position 0 is 1, a column past the line the last", "\x16\x08" + std::string(2, '\0') + "A\x16\x08\x02\xff" "B",
       {{0, 0, 'A', 0x0F}, {79, 1, 'B', 0x0F}}},
      {"left and up stop at the edge", "\x16\x05\x16\x03" "A", {{0, 0, 'A', 0x0F}}},
      {"moves", "\x16\x08\x02\x02\x16\x03\x16\x06" "A\x16\x04\x16\x05\x16\x05" "B", {{2, 0, 'A', 0x0F}, {1, 1, 'B', 0x0F}}},
      {"clear to the end of the line in the attribute", "ABC\x16\x01\x10\x16\x08\x01\x02\x16\x07" "D",
       testing::Join({{{0, 0, 'A', 0x07}, {1, 0, 'D', 0x10}}, SameCells(2, 0, 78, Cell{0, 0x10})})},
      {"clear screen homes in attribute 3", "AB\r\nCD\x0c" "E", {{0, 0, 'E', 0x03}}},
      {"ANSI among the codes", "\x16\x01\x1f\x1b[2CA\x1b[1;31mB", {{2, 0, 'A', 0x1F}, {3, 0, 'B', 0x1C}}},
      {"a pattern repeated", "\x16\x19\x02" "ab\x03", TextCells(0, 0, "ababab", 0x0F)},
      {"insert mode moves the line right", "ABC\x16\x08\x01\x01\x16\x09XY\x16\x06Z",
       TextCells(0, 0, "XYAZC", 0x0F)},
      {"insert mode ends at the next command", "ABC\x16\x08\x01\x01\x16\x09X\x16\x01\x0fY",
       testing::Join({{{0, 0, 'X', 0x07}, {1, 0, 'Y', 0x0F}, {2, 0, 'B', 0x07}, {3, 0, 'C', 0x07}}})},
      {"delete a character", "ABC\x16\x08\x01\x01\x16\x0e", testing::Join({TextCells(0, 0, "BC", 0x0F),
                                                                           {{79, 0, 0, 0x0F}}})},
      {"fill an area", "\x16\x0d\x1e#\x02\x03", testing::Join({TextCells(0, 0, "###", 0x1E), TextCells(0, 1, "###", 0x1E)})},
      {"clear an area", "ABCD\r\nEFGH\x16\x08\x01\x02\x16\x0c\x20\x02\x02",
       testing::Join({{{0, 0, 'A', 0x07}, {1, 0, 0, 0x20}, {2, 0, 0, 0x20}, {3, 0, 'D', 0x07}},
                      {{0, 1, 'E', 0x07}, {1, 1, 0, 0x20}, {2, 1, 0, 0x20}, {3, 1, 'H', 0x07}}})},
      {"scroll an area up", "\x16\x01\x07" "A\r\nB\r\nC\x16\x0a\x01\x01\x01\x03\x50",
       {{0, 0, 'B', 0x07}, {0, 1, 'C', 0x07}}},
      {"scroll an area down", "\x16\x01\x07" "A\r\nB\r\nC\x16\x0b\x01\x01\x01\x03\x50",
       {{0, 1, 'A', 0x07}, {0, 2, 'B', 0x07}}},
      {"an unknown command is its two bytes", "\x16\x7f" "A", {{0, 0, 'A', 0x0F}}},
      {"commands cut by the end", "A\x16\x08\x05", {{0, 0, 'A', 0x0F}}},
      {"a repeat cut by the end", "A\x19", {{0, 0, 'A', 0x0F}}},
      {"a repeat below the page is cut", "\x16\x08\xff\x01" + Repeat("\x16\x04", 800) + "\x19X\x02", {},
       LoadEnding::Cut},
  });
}

TEST(Avatar, CommandsAcrossBlockBoundaries) {
  // Four parts with operands of their own: set the attribute, repeat Q three times, go to row 2
  // and column 5, draw R. Cutting after each byte therefore also parts a command from its
  // operands.
  const std::string commands = "\x16\x01\x1e\x19Q\x03\x16\x08\x02\x05R";
  for (size_t split = 0; split <= commands.size(); ++split) {
    const size_t lead = BlockReader::kBlockSize - split;
    PageBuffer page(80, 999);
    const auto bytes = Bytes(std::string(lead, 'x') + commands);
    MemorySource source(bytes);
    LoadMonitor monitor;
    EXPECT_EQ(ReadAvatar(source, page.View(), monitor), LoadEnding::Complete);
    const int column = static_cast<int>(lead % 80), line = static_cast<int>(lead / 80);
    // The columns are added without wrapping, so `lead % 80` must be 77 or less for each split. A
    // longer `commands` shifts these leads and can break that.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(page.At(column + n, line), (Cell{'Q', 0x1E})) << split;
    EXPECT_EQ(page.At(4, 1), (Cell{'R', 0x1E})) << split;
  }
}

// Two outcomes for characters without a likeness must stay apart: an emoji becomes a question mark
// and keeps its cell, while a combining accent or a joiner is marked as dropped. The space given
// with a dropped one is only a filler, since the UTF-8 reader draws no cell for a combining
// accent.
TEST(Cp437Folds, FoldWhatTheCodePageLacks) {
  struct Case {
    char32_t codepoint;
    uint8_t character;
    bool dropped = false;
  };
  const Case cases[] = {
      {0x00C0, 'A'}, {0x0151, 'o'}, {0x017E, 'z'}, {0x2014, '-'}, {0x201D, '"'}, {0x2501, 0xC4},
      {0x2503, 0xB3}, {0x256D, 0xDA}, {0x254B, 0xC5}, {0x2586, 0xDB}, {0x2582, 0xDC}, {0x259A, 0xB1},
      {0xFF21, 'A'}, {0x1F600, '?'}, {0x4E00, '?'}, {0x0301, ' ', true}, {0x200D, ' ', true},
  };
  for (const Case& test : cases) {
    const Cp437Fold fold = FoldToCp437(test.codepoint);
    // The cast is needed to print the code point as a number, because C++20 deletes stream output
    // of char32_t to narrow streams.
    EXPECT_EQ(fold.character, test.character) << std::hex << static_cast<uint32_t>(test.codepoint);
    EXPECT_EQ(fold.dropped, test.dropped) << std::hex << static_cast<uint32_t>(test.codepoint);
  }
}

}  // namespace
}  // namespace vx
