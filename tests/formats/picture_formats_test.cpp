/*
 * Runs the Artworx, iCE Draw and TundraDraw readers over fixture files and over files built byte
 * by byte, and compares the ending, the cells and what the load monitor was told. The small
 * builders below put each format's header, and for iCE Draw its trailer, around given cells, so
 * that a case states only what is special about it. Cases go through a format's row: its
 * recogniser sees the head and the size, and its reader fills a page. The last test compares real
 * pictures with a binary version and is skipped when that is absent.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "formats/artworx_loader.h"
#include "formats/format_detection.h"
#include "formats/icedraw_loader.h"
#include "formats/picture.h"
#include "formats/sauce_record.h"
#include "formats/tundra_loader.h"
#include "load_test_support.h"

namespace vx {
namespace {

using testing::Bytes;
using testing::CellCheck;
using testing::Concat;

// A palette whose colour k is made of the 6-bit channels `channels(k)`.
template <typename Channels>
PicturePalette MadePalette(Channels channels) {
  PicturePalette palette;
  for (int k = 0; k < 16; ++k) {
    const std::array<int, 3> c = channels(k);
    palette.colours[static_cast<size_t>(k)] = {SixBitsToEight(static_cast<uint8_t>(c[0])),
                                               SixBitsToEight(static_cast<uint8_t>(c[1])),
                                               SixBitsToEight(static_cast<uint8_t>(c[2]))};
  }
  return palette;
}

// A font of 256 glyphs of 16 rows, glyph g's rows all `row(g)`.
template <typename Row>
PictureFont MadeFont(Row row) {
  PictureFont font;
  // Rows are appended glyph by glyph, so glyph g starts at byte 16 * g and the font holds 4,096
  // bytes.
  for (int g = 0; g < 256; ++g) font.rows.insert(font.rows.end(), 16, static_cast<uint8_t>(row(g)));
  return font;
}

// `count` cells from (column, line) on, in rows `width` wide.
std::vector<CellCheck> CellRun(int column, int line, int width, int count, Cell cell) {
  std::vector<CellCheck> cells;
  for (int i = 0; i < count; ++i) {
    const int at = line * width + column + i;
    cells.push_back({at % width, at / width, cell.character, cell.attribute});
  }
  return cells;
}

// An empty palette or font means that the load must report none, not that the check is left out.
struct PictureCase {
  const char* file;
  const formats::FileFormat& format;
  std::vector<CellCheck> cells;  // every other cell is blank
  std::optional<PicturePalette> palette;
  std::optional<PictureFont> font;
  bool ice;
  int coloursBroughtToNearest = 0;
};

TEST(PictureFormats, FixturesLoadWithTheirCellsPaletteAndFont) {
  // The palette entry expected behind each of the sixteen colours. Colour 6 comes from entry 20,
  // so its channels are 20, 43 and 10; colour 8 comes from entry 56. A reader that took the first
  // sixteen entries would fail.
  constexpr std::array<int, 16> kArtworxEntries = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  const PicturePalette artworxPalette = MadePalette([&](int k) {
    const int e = kArtworxEntries[static_cast<size_t>(k)];
    return std::array<int, 3>{e, 63 - e, e / 2};
  });
  const PicturePalette iceDrawPalette = MadePalette([](int k) { return std::array<int, 3>{k * 4, 63 - k * 4, k}; });
  // The inverse of the Artworx fixture's font, where glyph g's rows are g itself: here glyph 0 is
  // solid and glyph 255 empty.
  const PictureFont iceDrawFont = MadeFont([](int g) { return g ^ 0xFF; });

  std::vector<CellCheck> artworxCells;
  for (int i = 0; i < 80; ++i) {
    // 0x9E has the top attribute bit set, which iCE colours show as a bright background instead of
    // blinking.
    artworxCells.push_back({i, 0, static_cast<uint8_t>('0' + i % 10), static_cast<uint8_t>(i == 0 ? 0x9E : 0x1F)});
  }
  artworxCells.insert(artworxCells.end(), {{0, 1, 0xDB, 0x4E}, {1, 1, 0xB1, 0x4E}, {2, 1, 'Z', 0x07}});

  const std::vector<PictureCase> cases = {
      {"artworx-palette.adf", formats::kArtworxFormat, artworxCells, artworxPalette, MadeFont([](int g) { return g; }),
       true},
      {"icedraw-1.4-runs.idf", formats::kIceDrawFormat,
       testing::Join({testing::TextCells(0, 0, "Hi", 0x1F), CellRun(2, 0, 10, 12, {0xB0, 0x9A}), {{4, 1, 'E', 0x0C}}}),
       iceDrawPalette, iceDrawFont, true},
      // Four columns wide (corners 2 to 5); a run of 300 cells, more than a
      // byte counts; the end-of-file mark and the record are not picture.
      {"icedraw-1.3-sauce.idf", formats::kIceDrawFormat,
       testing::Join({CellRun(0, 0, 4, 6, {'x', 0x21}), {{2, 1, 'y', 0x12}}, CellRun(3, 1, 4, 300, {0xB2, 0x4F})}),
       iceDrawPalette, iceDrawFont, true},
      // 123456h is nearest dark grey, ABh 00h 00h red; yellow backgrounds are
      // bright, so the picture is drawn in iCE colours.
      {"tundra-moves-colours.tnd", formats::kTundraFormat,
       {{0, 0, 'A', 0x07}, {1, 0, 'B', 0x0C}, {2, 0, 'C', 0x1C}, {3, 0, 'D', 0xE8}, {5, 2, 'E', 0xE8},
        {6, 2, 'F', 0xE8}, {79, 3, 'G', 0xE8}, {0, 4, 'H', 0xE8}, {1, 4, 'I', 0xE4}},
       std::nullopt, std::nullopt, true, 2},
  };
  for (const PictureCase& test : cases) {
    SCOPED_TRACE(test.file);
    EXPECT_EQ(&ChooseReader(test.file, nullptr), &test.format);
    const auto bytes = testing::ReadFile(testing::Fixture(test.file));
    // A file that cannot be opened reads as no bytes, so a missing fixture stops the test here
    // instead of failing later as a bad picture.
    ASSERT_FALSE(bytes.empty());
    ASSERT_NE(test.format.recognise, nullptr);
    // The recogniser gets at most the first 64 bytes and the full size apart. The minimum is
    // needed because a span may not be asked for more than it has.
    EXPECT_TRUE(test.format.recognise(std::span(bytes).first(std::min<size_t>(64, bytes.size())), bytes.size()));
    const formats::LoadedPicture picture = formats::ReadPicture(bytes, test.format);
    EXPECT_EQ(picture.ending, LoadEnding::Complete);
    testing::ExpectOnlyCells(picture.cells, test.cells, test.file);
    EXPECT_EQ(picture.palette, test.palette);
    EXPECT_EQ(picture.font, test.font);
    EXPECT_EQ(picture.iceColours, test.ice);
    EXPECT_EQ(picture.coloursBroughtToNearest, test.coloursBroughtToNearest);
    EXPECT_FALSE(picture.cutAtRightEdge);
  }
}

// Each signature belongs to its own format alone.
TEST(PictureFormats, SignaturesTellTheirFormat) {
  const std::vector<uint8_t> artworx = Concat({{1}, std::vector<uint8_t>(kArtworxHeaderSize - 1, 0)});
  struct Case {
    const char* name;
    std::vector<uint8_t> head;
    uint64_t size;
    const formats::FileFormat* format;  // none: no signature
  };
  // The size is given apart from the head, so the same Artworx bytes pass at the full header size
  // and fail at one byte less. "\x04" stands apart from "1.3" because a hex escape takes in every
  // hex digit after it, and "\x041" would be the single byte 0x41.
  const std::vector<Case> cases = {
      {"Artworx", artworx, kArtworxHeaderSize, &formats::kArtworxFormat},
      {"Artworx too short for its font", artworx, kArtworxHeaderSize - 1, nullptr},
      {"Artworx version 2", Concat({{2}, artworx}), kArtworxHeaderSize + 1, nullptr},
      // A binary picture whose first cell is character 1: its attribute and the
      // characters after it are no 6-bit channels.
      {"binary cells after a 1", Concat({{1, 0x4F, 'H', 0x4F}, artworx}), kArtworxHeaderSize + 4, nullptr},
      {"iCE Draw 1.4", {0x04, '1', '.', '4', 0, 0, 0, 0, 0x4F, 0, 0, 0}, 5000, &formats::kIceDrawFormat},
      {"iCE Draw 1.3", Bytes("\x04" "1.3"), 5000, &formats::kIceDrawFormat},
      {"iCE Draw 1.2", Bytes("\x04" "1.2"), 5000, nullptr},
      {"TundraDraw", Bytes("\x18TUNDRA24\x01"), 100, &formats::kTundraFormat},
      {"TundraDraw version 23", Bytes("\x17TUNDRA23"), 100, nullptr},
      {"ANSI text", Bytes("\x1B[0;1;33mHello"), 14, nullptr},
  };
  for (const Case& c : cases) {
    for (const formats::FileFormat* format : {&formats::kArtworxFormat, &formats::kIceDrawFormat, &formats::kTundraFormat}) {
      // Each head goes to all three recognisers: its own must accept it and the others refuse it.
      // A null format equals none of them, so all three must refuse.
      EXPECT_EQ(format->recognise(std::span(c.head).first(std::min<size_t>(64, c.head.size())), c.size),
                format == c.format)
          << c.name << " by " << format->name;
    }
  }
}

// Low byte first, for values from 0 to 65535: 79 becomes 4F 00.
std::vector<uint8_t> Word(int value) { return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)}; }
// High byte first, as TundraDraw's moves store their numbers: 5000 is 1388h and becomes 00 00 13
// 88.
std::vector<uint8_t> BigEndian(uint32_t value) {
  return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value)};
}
// The words after the mark are the left, top, right and bottom corners. Both sides count, so 0 and
// 79 make 80 columns. The trailer stands for the font and palette that must follow the cells.
std::vector<uint8_t> IceDraw(int left, int right, std::vector<uint8_t> cells) {
  return Concat({Bytes("\x04" "1.4"), Word(left), Word(0), Word(right), Word(0), cells,
                 std::vector<uint8_t>(kIceDrawTrailerSize, 0x15)});
}
std::vector<uint8_t> Tundra(std::vector<uint8_t> bytes) { return Concat({Bytes("\x18TUNDRA24"), bytes}); }
std::vector<uint8_t> Artworx(int rows) {
  // The filler 0x2A is 42, within the 0 to 63 of a 6-bit channel, so the header passes as a
  // palette. Each row then adds 80 pairs of character and attribute, 160 bytes.
  std::vector<uint8_t> file(kArtworxHeaderSize, 0x2A);
  file[0] = 1;
  for (int i = 0; i < rows * 80; ++i) file.insert(file.end(), {'#', 0x1E});
  return file;
}

// Files that say more than they hold, or hold more than the page: a clear
// ending and a page in a known state, with nothing allocated for what a header
// claims.
TEST(PictureFormats, HostileAndOversizedFilesEndClearly) {
  struct Case {
    const char* name;
    const formats::FileFormat& format;
    std::vector<uint8_t> file;
    LoadEnding ending;
    std::vector<CellCheck> cells;  // besides these the page is blank (scribbled when NotStarted)
    bool widerThanPage = false;
  };
  const std::vector<Case> cases = {
      {"Artworx shorter than its header", formats::kArtworxFormat, std::vector<uint8_t>(4000, 1),
       LoadEnding::NotStarted, {}},
      {"Artworx taller than the page", formats::kArtworxFormat, Artworx(11), LoadEnding::Cut,
       CellRun(0, 0, 80, 800, {'#', 0x1E})},
      {"Artworx exactly as tall as the page", formats::kArtworxFormat, Artworx(10), LoadEnding::Complete,
       CellRun(0, 0, 80, 800, {'#', 0x1E})},
      {"iCE Draw without its font and palette", formats::kIceDrawFormat,
       Concat({Bytes("\x04" "1.4"), Word(0), Word(0), Word(79), Word(0), std::vector<uint8_t>(4000, 7)}),
       LoadEnding::NotStarted, {}},
      {"iCE Draw with its right corner left of its left one", formats::kIceDrawFormat, IceDraw(10, 9, Bytes("A\x07")),
       LoadEnding::NotStarted, {}},
      {"iCE Draw 65,536 columns wide", formats::kIceDrawFormat,
       IceDraw(0, 65535, Concat({Bytes("\x01"), {0}, Word(65535), Bytes("\xB0\x1F"), Bytes("A\x1F")})),
       LoadEnding::Complete, testing::Join({CellRun(0, 0, 80, 80, {0xB0, 0x1F})}), true},
      {"iCE Draw run past the page's end", formats::kIceDrawFormat,
       IceDraw(0, 79, Concat({Bytes("\x01"), {0}, Word(65535), Bytes("\xB0\x1F")})), LoadEnding::Cut,
       CellRun(0, 0, 80, 800, {0xB0, 0x1F})},
      {"iCE Draw run cut short", formats::kIceDrawFormat, IceDraw(0, 79, {'A', 0x1F, 0x01, 0x00, 0x05, 0x00, 0xB0}),
       LoadEnding::Complete, {{0, 0, 'A', 0x1F}}},
      {"TundraDraw without its header", formats::kTundraFormat, Bytes("\x18TUNDRA2"), LoadEnding::NotStarted, {}},
      {"TundraDraw moved far below the page", formats::kTundraFormat,
       Tundra(Concat({Bytes("x\x01"), BigEndian(0xFFFFFFFF), BigEndian(0xFFFFFFFF), Bytes("y")})), LoadEnding::Cut,
       {{0, 0, 'x', 0x07}}},
      {"TundraDraw moved down and back up", formats::kTundraFormat,
       Tundra(Concat({Bytes("\x01"), BigEndian(5000), BigEndian(0), Bytes("\x01"), BigEndian(1), BigEndian(2),
                      Bytes("y")})),
       LoadEnding::Complete, {{2, 1, 'y', 0x07}}},
      {"TundraDraw moved past the line's end", formats::kTundraFormat,
       Tundra(Concat({Bytes("\x01"), BigEndian(0), BigEndian(0x7FFFFFFF), Bytes("yz")})), LoadEnding::Complete,
       {{0, 1, 'y', 0x07}, {1, 1, 'z', 0x07}}},
      {"TundraDraw colour cut short", formats::kTundraFormat, Tundra({'a', 0x06, 'b', 0x00, 0xFF, 0xFF, 0xFF, 0x00}),
       LoadEnding::Complete, {{0, 0, 'a', 0x07}}},
      {"TundraDraw move cut short", formats::kTundraFormat, Tundra({'a', 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), LoadEnding::Complete,
       {{0, 0, 'a', 0x07}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuffer page(80, 9);
    // The marks serve both outcomes: a load that never started must leave them, and after any
    // other ending a mark left behind counts as an unexpected cell.
    testing::Scribble(page);
    MemorySource source(c.file);
    class Watching final : public LoadMonitor {
     public:
      void PictureWiderThanPage() override { ++widerThanPage; }
      int widerThanPage = 0;
    } monitor;
    EXPECT_EQ(c.format.read(source, page.View(), monitor), c.ending);
    if (c.ending == LoadEnding::NotStarted) {
      EXPECT_EQ(page.At(0, 0), (Cell{'Z', 0x4E})) << "the page is left as it was";
    } else {
      testing::ExpectOnlyCells(page, c.cells, c.name);
    }
    EXPECT_EQ(monitor.widerThanPage, c.widerThanPage ? 1 : 0) << "told once, when cells were dropped";
  }
}

// Every distinct colour that is not one of the sixteen is counted once, however
// many there are and however often each comes back.
TEST(PictureFormats, DistinctColoursBroughtToTheNearestAreCounted) {
  class Counting final : public LoadMonitor {
   public:
    void ColoursBroughtToNearest(int count) override {
      ++told;
      colours = count;
    }
    int told = 0, colours = 0;
  };
  // The counts lie on both sides of 4096 and well past it, so a tally that stopped or started over
  // there would show. With 0 the monitor must not be told at all.
  for (const int distinct : {0, 1, 4095, 4096, 4097, 10000}) {
    std::vector<uint8_t> codes;
    // The second pass repeats each colour, so counting uses instead of distinct colours would give
    // twice the number.
    for (int pass = 0; pass < 2; ++pass) {
      // The VGA's own colours are exact and count for nothing.
      codes.insert(codes.end(), {0x06, 'v', 0, 0xFF, 0x55, 0x55, 0, 0, 0, 0xAA});
      for (int i = 0; i < distinct; ++i) {
        // Each step adds one to green and to blue with carries, so no value repeats: 010203h,
        // 010304h, and at i = 9999 283812h. Red stays between 01h and 28h, while the VGA's
        // channels are 00h, 55h, AAh or FFh, so none of these is an exact colour.
        const uint32_t rgb = 0x010203 + static_cast<uint32_t>(i) * 0x0101;
        codes.insert(codes.end(), {0x04, 'x', 0, static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                   static_cast<uint8_t>(rgb)});
      }
    }
    // The longest case draws 2 * 10,001 cells, 251 rows of 80, so the page is tall enough for a
    // complete load.
    PageBuffer page(80, 999);
    const std::vector<uint8_t> file = Tundra(codes);
    MemorySource source(file);
    Counting monitor;
    EXPECT_EQ(formats::kTundraFormat.read(source, page.View(), monitor), LoadEnding::Complete);
    EXPECT_EQ(monitor.told, distinct > 0 ? 1 : 0) << distinct;
    EXPECT_EQ(monitor.colours, distinct);
  }
}

// A SAUCE record, its comment block and the end-of-file mark before them are
// not picture; a character record's width is TundraDraw's line.
TEST(PictureFormats, TheSauceRecordEndsTheDataAndGivesTundraDrawItsWidth) {
  std::vector<uint8_t> narrow = testing::SauceBytes(1);
  narrow[sauce::kDataType] = 1;
  narrow[sauce::kFileType] = 8;
  narrow[sauce::kTInfo1] = 40;
  // The order matters: mark, comments, record last. The tail is 1 + 69 + 128 = 198 bytes, and a
  // reader that took it for picture would draw cells beyond those expected.
  const std::vector<uint8_t> tail = Concat({{0x1A}, testing::CommentBlock(1), narrow});
  struct Case {
    const char* name;
    const formats::FileFormat& format;
    std::vector<uint8_t> file;
    std::vector<CellCheck> cells;
  };
  // All three files carry the same record of width 40, but only TundraDraw follows it: its 50
  // characters fill one row of 40 and 10 cells of the next. The iCE Draw row is one cell and a run
  // of 79.
  const std::vector<Case> cases = {
      {"Artworx", formats::kArtworxFormat, Concat({Artworx(1), tail}), CellRun(0, 0, 80, 80, {'#', 0x1E})},
      {"iCE Draw", formats::kIceDrawFormat,
       Concat({IceDraw(0, 79, {'#', 0x1E, 0x01, 0x00, 79, 0, '#', 0x1E}), tail}), CellRun(0, 0, 80, 80, {'#', 0x1E})},
      {"TundraDraw", formats::kTundraFormat, Concat({Tundra(std::vector<uint8_t>(50, '#')), tail}),
       CellRun(0, 0, 40, 50, {'#', 0x07})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuffer page(80, 99);
    MemorySource source(c.file);
    LoadMonitor monitor;
    EXPECT_EQ(c.format.read(source, page.View(), monitor), LoadEnding::Complete);
    testing::ExpectOnlyCells(page, c.cells, c.name);
  }
}

// A long load turns the hourglass once a row and answers a request to stop
// between blocks, keeping what it read.
TEST(PictureFormats, LongLoadsTurnTheHourglassAndStop) {
  class Stopping final : public LoadMonitor {
   public:
    explicit Stopping(int stopAt) : stopAt_(stopAt) {}
    void HourglassStep() override { ++steps; }
    // Agrees to stop from the stopAt-th question on, and counts the questions so that the test can
    // see whether a load goes on asking.
    bool StopRequested() override { return ++asked >= stopAt_; }
    int steps = 0, asked = 0;

   private:
    int stopAt_;
  };
  const std::vector<uint8_t> tall = Artworx(400);
  std::vector<uint8_t> cells;
  for (int i = 0; i < 400 * 80; ++i) cells.insert(cells.end(), {'#', 0x1E});
  const std::vector<uint8_t> iceDraw = IceDraw(0, 79, cells);
  std::vector<uint8_t> text(400 * 80, '#');
  const std::vector<uint8_t> tundra = Tundra(text);
  for (const auto& [format, file] : {std::pair{&formats::kArtworxFormat, &tall},
                                     std::pair{&formats::kIceDrawFormat, &iceDraw},
                                     std::pair{&formats::kTundraFormat, &tundra}}) {
    SCOPED_TRACE(format->name);
    PageBuffer page(80, 999);
    {
      MemorySource source(*file);
      // High enough that the load finishes first; an answer to stop would change the ending.
      Stopping monitor(1000);
      EXPECT_EQ(format->read(source, page.View(), monitor), LoadEnding::Complete);
      // One step per row for 400 rows; the range leaves open whether the first or last row turns
      // it too.
      EXPECT_GE(monitor.steps, 399);
      EXPECT_LE(monitor.steps, 400);
      EXPECT_EQ(page.At(79, 399), (Cell{'#', static_cast<uint8_t>(format == &formats::kTundraFormat ? 0x07 : 0x1E)}));
    }
    MemorySource source(*file);
    Stopping monitor(1);
    EXPECT_EQ(format->read(source, page.View(), monitor), LoadEnding::Stopped);
    // One question means that the load obeyed the first yes. The first cell drawn and the last one
    // blank show that it had begun, but not finished.
    EXPECT_EQ(monitor.asked, 1);
    EXPECT_NE(page.At(0, 0), kBlankCell) << "what was read before the stop is kept";
    EXPECT_EQ(page.At(79, 399), kBlankCell);
  }
}

// The corpus's Artworx and TundraDraw pictures are the same picture as its
// binary one: the same 59 rows of cells (ansilove draws all three 944 pixels
// tall), TundraDraw's colours brought to the nearest of the sixteen.
TEST(PictureFormats, CorpusPicturesMatchTheirBinaryTwin) {
  const auto folder = testing::SharedCorpus() / "ansilove" / "tests";
  const auto binary = testing::ReadFile(folder / "bs-alove.bin");
  // Only the binary picture decides whether to skip. Once it is there, a missing twin is a
  // failure.
  if (binary.empty()) GTEST_SKIP() << testing::NoCorpus();
  const formats::LoadedPicture twin = formats::ReadPicture(binary, formats::kBinaryFormat);
  for (const auto& [name, format] : {std::pair{"bs-alove.adf", &formats::kArtworxFormat},
                                     std::pair{"bs-alove.tnd", &formats::kTundraFormat}}) {
    SCOPED_TRACE(name);
    const auto bytes = testing::ReadFile(folder / name);
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(format->recognise(std::span(bytes).first(64), bytes.size()));
    const formats::LoadedPicture picture = formats::ReadPicture(bytes, *format);
    EXPECT_EQ(picture.ending, LoadEnding::Complete);
    // TundraDraw's picture ends in a row of blanks in colour, which ansilove
    // leaves out.
    EXPECT_GE(picture.UsedLines(), 59);
    EXPECT_LE(picture.UsedLines(), 60);
    // A blank glyph shows only its background.
    int same = 0;
    for (int line = 0; line < 59; ++line) {
      for (int column = 0; column < 80; ++column) {
        const Cell mine = picture.cells.At(column, line), theirs = twin.cells.At(column, line);
        const bool blank = IsBlankGlyph(mine.character) && IsBlankGlyph(theirs.character);
        // For two blank glyphs only the background half of the attribute counts: 07h and 0Fh look
        // alike, 07h and 17h do not. Any other pair must match in character and attribute.
        same += blank ? (mine.attribute & 0xF0) == (theirs.attribute & 0xF0) : mine == theirs;
      }
    }
    std::cout << name << ": " << same << " of " << 59 * 80 << " cells look as the binary picture's\n";
    // Multiplied before dividing, since 99 / 100 alone is 0 in integers. Of 4,720 cells more than
    // 4,672 must match, so at most 47 may differ.
    EXPECT_GT(same, 59 * 80 * 99 / 100);
    if (format == &formats::kArtworxFormat) {
      EXPECT_TRUE(picture.palette.has_value());
      EXPECT_TRUE(picture.font.has_value());
    }
  }
}

}  // namespace
}  // namespace vx
