/*
 * Checks the XBin reader and writer against fixture files, byte sequences built in place and, when
 * it is present, a shared corpus. Reading tests pass bytes through a source into a page while a
 * monitor notes what the reader reports, then compare the ending, the cells and those reports.
 * Writing tests check the layout of header, palette, font and cells, and then that reading the
 * output and writing it again gives the same bytes. For that, the palette, font and iCE setting of
 * the picture read have to be passed back to the writer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "formats/format_detection.h"
#include "formats/format_table.h"
#include "formats/picture.h"
#include "formats/xbin.h"
#include "load_test_support.h"
#include "platform/vga_glyphs.h"

namespace vx {
namespace {

using testing::Bytes;
using testing::CellCheck;
using testing::Concat;

// What a read told its monitor.
class Told final : public LoadMonitor {
 public:
  void PaletteRead(const PicturePalette& read) override { palette = read; }
  void FontRead(const PictureFont& read) override { font = read; }
  void IceColoursSelected() override { ice = true; }
  void PictureWiderThanPage() override { wider = true; }
  void HourglassStep() override { ++steps; }

  // Stays empty until the reader reports a palette, so a file without one can be told from a file
  // whose palette equals the default. The font below works the same way.
  std::optional<PicturePalette> palette;
  std::optional<PictureFont> font;
  bool ice = false;
  bool wider = false;
  int steps = 0;
};

// Builds the 11-byte header: the signature with its 1Ah, width and height low byte first, font
// height, flags. A height of 1200 (4B0h) becomes B0h 04h. Nothing is checked, so tests can ask for
// impossible values such as a width of 0.
std::vector<uint8_t> Header(int width, int height, uint8_t fontHeight, uint8_t flags) {
  return {'X', 'B', 'I', 'N', 0x1A, static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
          static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), fontHeight, flags};
}

LoadEnding ReadInto(const std::vector<uint8_t>& bytes, PageBuffer& page, Told& told) {
  MemorySource source(bytes);
  return xbin::Read(source, page.View(), told);
}

// Copies by range, so zero bytes stay in the string and binary output can be compared whole.
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The glyph rows a fixture's font holds: glyph g, row r as `row(g, r)`.
template <typename Row>
std::vector<uint8_t> FontRows(int characters, int height, Row row) {
  std::vector<uint8_t> rows;
  for (int g = 0; g < characters; ++g) {
    // Rows are laid down glyph after glyph, one byte each, as the font is stored in the file.
    // Values wrap at 256: for g + 3 * r with glyph 511 and row 13, 550 becomes 26h.
    for (int r = 0; r < height; ++r) rows.push_back(static_cast<uint8_t>(row(g, r) & 0xFF));
  }
  return rows;
}

struct FixtureCase {
  const char* file;
  std::vector<CellCheck> cells;  // every other cell of the page stays blank
  std::optional<PicturePalette> palette;
  std::optional<PictureFont> font;
  bool ice = false;
  int steps = 0;  // rows finished
};

TEST(XBin, FixturesReadAsDescribed) {
  PicturePalette fixturePalette;
  // The three components stay within the six bits a stored component has: entry 15 gives 60, 3 and
  // 30. They are widened to eight bits because that is how the reader reports them.
  for (int i = 0; i < 16; ++i) {
    fixturePalette.colours[static_cast<size_t>(i)] =
        Rgb{SixBitsToEight(static_cast<uint8_t>(4 * i)), SixBitsToEight(static_cast<uint8_t>(63 - 4 * i)),
            SixBitsToEight(static_cast<uint8_t>(2 * i))};
  }
  // In the second fixture, four columns wide, one run of six cells fills row 0 and goes on into
  // the first two cells of row 1, so a run must not be cut off at a row's end.
  const std::vector<FixtureCase> cases = {
      {"xbin-run-kinds.xb",
       {{0, 0, 'A', 0x1F}, {1, 0, 'B', 0x2E}, {2, 0, 0xB0, 1}, {3, 0, 0xB0, 2}, {4, 0, 0xB0, 3}, {5, 0, 0xB0, 4},
        {0, 1, 'x', 0x4E}, {1, 1, 'y', 0x4E}, {2, 1, 'z', 0x4E}, {3, 1, 0xDB, 0x0C}, {4, 1, 0xDB, 0x0C},
        {5, 1, 0xDB, 0x0C}, {0, 2, '!', 0x8F}, {1, 2, ' ', 0x17}, {2, 2, ' ', 0x17}, {3, 2, ' ', 0x17},
        {4, 2, ' ', 0x17}, {5, 2, ' ', 0x17}},
       std::nullopt, std::nullopt, false, 3},
      {"xbin-run-across-rows.xb",
       {{0, 0, '=', 0x1E}, {1, 0, '=', 0x1E}, {2, 0, '=', 0x1E}, {3, 0, '=', 0x1E}, {0, 1, '=', 0x1E},
        {1, 1, '=', 0x1E}, {2, 1, 'a', 0x07}, {3, 1, 'b', 0x07}},
       std::nullopt, std::nullopt, false, 2},
      {"xbin-palette-font8.xb", {{0, 0, 'A', 0x9F}, {1, 0, 0xDB, 0x1A}}, fixturePalette,
       PictureFont{8, 256, FontRows(256, 8, [](int g, int r) { return g + r; })}, true, 1},
      {"xbin-font14-512.xb", {{0, 0, 'a', 0x07}, {1, 0, 'b', 0x0F}, {2, 0, 'c', 0x1E}}, std::nullopt,
       PictureFont{14, 512, FontRows(512, 14, [](int g, int r) { return g + 3 * r; })}, false, 1},
  };
  for (const FixtureCase& test : cases) {
    SCOPED_TRACE(test.file);
    // Formats are told apart by the address of their table entry, so the pointers are compared.
    EXPECT_EQ(&ChooseReader(test.file, nullptr), &formats::kXBinFormat);
    const auto bytes = testing::ReadFile(testing::Fixture(test.file));
    ASSERT_FALSE(bytes.empty());
    PageBuffer page(80, 999);
    // The page is filled with a visible cell first. Blank cells around the picture then prove that
    // the reader cleared them.
    testing::Scribble(page);
    Told told;
    EXPECT_EQ(ReadInto(bytes, page, told), LoadEnding::Complete);
    testing::ExpectOnlyCells(page, test.cells, test.file);
    EXPECT_EQ(told.palette, test.palette);
    EXPECT_EQ(told.font, test.font);
    EXPECT_EQ(told.ice, test.ice);
    EXPECT_EQ(told.steps, test.steps);
    EXPECT_FALSE(told.wider);
  }
}

// A file that cannot be an XBin leaves the page as it was; one whose cells
// stop early or go on past the page gives what fits.
TEST(XBin, HostileAndCutFilesNeverReachPastThePage) {
  const std::vector<uint8_t> font16(16 * 256, 0x55);
  // One malformed or oversized input. The ending picks the check: a Damaged case looks for the
  // untouched page, and other cases compare the cells unless the list is empty.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    LoadEnding ending;
    std::vector<CellCheck> cells;  // with the page scribbled on when `Damaged`
    bool wider = false;
  };
  // A compressed run starts with a byte whose top two bits give the kind and whose low six bits
  // give the length less one, so FFh repeats one pair 64 times. In the 65535-column raw case there
  // are 65536 pairs: 80 land in row 0, the rest of that row is dropped, and the last pair opens
  // row 1. A pair cut in half at the end of the data is left out. The font height matters only
  // when the font flag is set.
  const std::vector<Case> cases = {
      {"no signature", Concat({Bytes("XBIM\x1a"), {1, 0, 1, 0, 0, 0}, {'a', 7}}), LoadEnding::Damaged, {}},
      {"a header cut short", Concat({Bytes("XBIN\x1a"), {1, 0}}), LoadEnding::Damaged, {}},
      {"no columns", Concat({Header(0, 5, 16, 0), {'a', 7}}), LoadEnding::Damaged, {}},
      {"a font of 255 lines", Concat({Header(1, 1, 255, 0x02), std::vector<uint8_t>(255 * 256, 0xFF), {'a', 7}}),
       LoadEnding::Damaged, {}},
      {"a font height of 255 and no font", Concat({Header(1, 1, 255, 0), {'a', 7}}), LoadEnding::Complete,
       {{0, 0, 'a', 7}}},
      {"a palette cut short", Concat({Header(1, 1, 16, 0x01), std::vector<uint8_t>(20, 1)}), LoadEnding::Damaged, {}},
      {"a font cut short", Concat({Header(1, 1, 16, 0x02), std::vector<uint8_t>(4000, 1)}), LoadEnding::Damaged, {}},
      // 65535 columns: the page's 80 are read, the rest of each row dropped.
      {"65535 columns", Concat({Header(65535, 1, 16, 0x04), {0xFF, 'w', 0x0E}}), LoadEnding::Complete,
       testing::TextCells(0, 0, std::string(64, 'w'), 0x0E)},
      {"65535 columns, two rows of raw cells",
       Concat({Header(65535, 2, 16, 0), std::vector<uint8_t>(2 * 65535 + 2, 'r')}), LoadEnding::Complete,
       testing::Join({testing::TextCells(0, 0, std::string(80, 'r'), 'r'), {{0, 1, 'r', 'r'}}}), true},
      {"a run past the file's end", Concat({Header(4, 1, 16, 0x04), {0x03, 'a', 7, 'b'}}), LoadEnding::Complete,
       {{0, 0, 'a', 7}}},
      {"a run past the picture's end", Concat({Header(2, 1, 16, 0x04), {0xFF, 'q', 0x70}}), LoadEnding::Complete,
       {{0, 0, 'q', 0x70}, {1, 0, 'q', 0x70}}},
      {"raw cells cut short", Concat({Header(3, 2, 16, 0), {'a', 7, 'b', 7, 'c'}}), LoadEnding::Complete,
       {{0, 0, 'a', 7}, {1, 0, 'b', 7}}},
      {"taller than the page", Concat({Header(1, 1500, 16, 0x04), {0xFF, 'n', 0x07}}), LoadEnding::Complete,
       {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    PageBuffer page(80, 999);
    testing::Scribble(page);
    Told told;
    EXPECT_EQ(ReadInto(test.bytes, page, told), test.ending);
    // The first and last cells must still hold the scribble, so the header, palette and font have
    // to be accepted before the page is cleared.
    if (test.ending == LoadEnding::Damaged) {
      EXPECT_EQ(page.At(0, 0), (Cell{'Z', 0x4E}));
      EXPECT_EQ(page.At(79, 999), (Cell{'Z', 0x4E}));
    } else if (!test.cells.empty()) {
      testing::ExpectOnlyCells(page, test.cells, test.what);
    }
    EXPECT_EQ(told.wider, test.wider);
  }
}

TEST(XBin, PicturesTallerOrWiderThanThePageAreCut) {
  // 100 columns by 1200 lines of one pair, in runs of 50.
  std::vector<uint8_t> bytes = Header(100, 1200, 16, 0x04);
  // F1h is a run of 49 + 1 = 50 equal pairs, so two of them make a row of 100 and 2400 make the
  // whole picture.
  for (int i = 0; i < 2 * 1200; ++i) bytes.insert(bytes.end(), {0xF1, 0xB2, 0x1C});
  PageBuffer page(80, 999);
  Told told;
  EXPECT_EQ(ReadInto(bytes, page, told), LoadEnding::Cut);
  EXPECT_TRUE(told.wider);
  EXPECT_EQ(page.At(79, 999), (Cell{0xB2, 0x1C}));
  EXPECT_EQ(told.steps, 1000);
  const formats::LoadedPicture picture = formats::ReadPicture(bytes, formats::kXBinFormat);
  EXPECT_TRUE(picture.cut);
  EXPECT_TRUE(picture.cutAtRightEdge);
}

TEST(XBin, ReadingStopsWhenAsked) {
  class Stopping final : public LoadMonitor {
   public:
    // Says yes from the second question on, so that reading gets under way before it is stopped.
    bool StopRequested() override { return ++asked >= 2; }
    int asked = 0;
  } stopping;
  std::vector<uint8_t> bytes = Header(80, 1000, 16, 0);
  // Two bytes a cell for the full 80 by 1000 picture. The data is complete, so only the monitor
  // can end the read early. Character and attribute are both x.
  bytes.resize(bytes.size() + 2 * 80 * 1000, 'x');
  PageBuffer page(80, 999);
  MemorySource source(bytes);
  EXPECT_EQ(xbin::Read(source, page.View(), stopping), LoadEnding::Stopped);
  EXPECT_EQ(page.At(0, 0), (Cell{'x', 'x'}));
  // The last cell is still blank, which shows that the read ended before the picture did.
  EXPECT_EQ(page.At(79, 999), kBlankCell);
}

TEST(XBin, ReadFailures) {
  PageBuffer page(80, 999);
  testing::Scribble(page);
  testing::FailingSource failsAtOnce(5000, 0);
  LoadMonitor monitor;
  // With not even a header read, the ending is NotStarted and the scribble stays. Below, the
  // failure comes after a good header: the page has been cleared by then and the ending is
  // ReadError.
  EXPECT_EQ(xbin::Read(failsAtOnce, page.View(), monitor), LoadEnding::NotStarted);
  EXPECT_EQ(page.At(0, 0), (Cell{'Z', 0x4E}));
  // A header, then reads that fail: the cells read so far (none) stay.
  class FailsAfterHeader final : public ByteSource {
   public:
    // Claims far more bytes than the header has, so the reader meets a failed read and not the end
    // of the file.
    uint64_t Size() const override { return 5000; }
    int64_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
      // A read that starts inside the 11 header bytes gets what is left of them, possibly fewer
      // than it asked for; one that starts at 11 or later fails. With flags 0 there is no palette
      // or font, so the next thing wanted is cells.
      if (offset >= header.size()) return -1;
      const size_t count = std::min(buffer.size(), header.size() - static_cast<size_t>(offset));
      std::copy_n(header.begin() + static_cast<ptrdiff_t>(offset), count, buffer.begin());
      return static_cast<int64_t>(count);
    }
    std::vector<uint8_t> header = Header(80, 25, 16, 0);
  } failsAfterHeader;
  EXPECT_EQ(xbin::Read(failsAfterHeader, page.View(), monitor), LoadEnding::ReadError);
  EXPECT_EQ(page.At(0, 0), kBlankCell);
}

// The SAUCE record after the cells is not cells, also when the header asks
// for more of them.
TEST(XBin, TheRecordIsNoPartOfThePicture) {
  // The header promises 160 cells, 320 bytes, and only one pair is there. Unless the reader finds
  // where the record begins, it would take the record's bytes for characters and attributes.
  const auto bytes = Concat({Header(80, 2, 16, 0), {'a', 7}, testing::SauceBytes()});
  PageBuffer page(80, 999);
  Told told;
  EXPECT_EQ(ReadInto(bytes, page, told), LoadEnding::Complete);
  testing::ExpectOnlyCells(page, {{0, 0, 'a', 7}}, "one cell, then the record");
}

// Builds a page by calling cell(column, line) for each position. PageBuffer takes the index of the
// last line, not the number of lines, hence lines - 1.
PageBuffer PageOf(int width, int lines, auto cell) {
  PageBuffer page(width, lines - 1);
  for (int line = 0; line < lines; ++line) {
    for (int column = 0; column < width; ++column) page.View().WritableLine(line)[column] = cell(column, line);
  }
  return page;
}

// Turns a size into inclusive corners: 7 by 3 becomes 0, 0, 6, 2. Both sizes must be at least 1,
// since 0 would wrap to 65535 in the 16-bit corner.
std::string WriteRegion(const PageBuffer& page, int width, int lines, const formats::WriteOptions& options = {}) {
  return xbin::Write(page.View(), Region{0, 0, static_cast<uint16_t>(width - 1), static_cast<uint16_t>(lines - 1)},
                     options);
}

TEST(XBin, WriterGivesTheHeaderPaletteAndFont) {
  const PageBuffer page = PageOf(80, 3, [](int, int) { return Cell{' ', 0x07}; });
  const std::string plain = WriteRegion(page, 7, 3);
  // The VGA's colours and ROM font without the page's own; blank cells in runs.
  ASSERT_GE(plain.size(), 11u + 48 + 4096);
  // Flags 07h are palette, font and compression. The palette's 48 bytes start at 11, the font at
  // 59, and the cells follow its 256 * 16 = 4096 bytes.
  EXPECT_EQ(plain.substr(0, 11), Text(Header(7, 3, 16, 0x07)));
  // Colours are stored in six bits: the blue of entry 1 is 170, and 170 / 4 gives 2Ah. The length
  // is passed because the text starts with zero bytes.
  EXPECT_EQ(plain.substr(11, 6), std::string("\x00\x00\x00\x00\x00\x2a", 6));
  EXPECT_EQ(plain.substr(11 + 45, 3), "\x3f\x3f\x3f");
  EXPECT_EQ(plain.substr(59 + 16 * 'A', 16), std::string(kVgaGlyphs['A'].begin(), kVgaGlyphs['A'].end()));
  // C6h is a run of 6 + 1 = 7 equal pairs, one for each blank row. Taking the rest of the string
  // also shows that nothing follows the cells.
  EXPECT_EQ(plain.substr(59 + 4096), std::string("\xC6\x20\x07\xC6\x20\x07\xC6\x20\x07", 9));

  PicturePalette palette;
  palette.colours[1] = Rgb{0x12, 0x34, 0xFF};
  const PictureFont font{8, 512, std::vector<uint8_t>(8 * 512, 0x81)};
  formats::WriteOptions options;
  // The options hold plain pointers, so the palette and font must outlive the call to the writer.
  // A null pointer selects the VGA's own.
  options.palette = &palette;
  options.font = &font;
  options.iceColours = true;
  const std::string own = WriteRegion(page, 7, 3, options);
  // 1Fh adds the iCE and 512-character flags to the three above. Entry 1 of the palette starts at
  // 11 + 3 = 14, where 12h, 34h and FFh have become 04h, 0Dh and 3Fh.
  EXPECT_EQ(own.substr(0, 11), Text(Header(7, 3, 8, 0x1F)));
  EXPECT_EQ(own.substr(14, 3), std::string("\x04\x0d\x3f"));
  EXPECT_EQ(own.substr(59, 8 * 512), std::string(8 * 512, '\x81'));
}

TEST(XBin, WriterCompressesOnlyWhenThatIsShorter) {
  // No two neighbours share a character or an attribute: runs would be longer.
  const PageBuffer noise = PageOf(64, 4, [](int column, int line) {
    return Cell{static_cast<uint8_t>(column * 7 + line), static_cast<uint8_t>(column * 13 + line * 5 + 1)};
  });
  const std::string raw = WriteRegion(noise, 64, 4);
  EXPECT_EQ(static_cast<uint8_t>(raw[10]) & xbin::kCompressed, 0);
  EXPECT_EQ(raw.size(), 11u + 48 + 4096 + 2 * 64 * 4);
  // Each row is eight runs of eight equal cells, so 24 bytes do the work of 128.
  const PageBuffer stripes = PageOf(64, 4, [](int column, int) { return Cell{0xDB, static_cast<uint8_t>(column / 8)}; });
  EXPECT_NE(static_cast<uint8_t>(WriteRegion(stripes, 64, 4)[10]) & xbin::kCompressed, 0);
}

// Pages of every kind of run, written and read back: the same cells, and the
// same bytes when written again.
TEST(XBin, WrittenPagesReadBackAndWriteAgainByteForByte) {
  const std::vector<PageBuffer> pages = [] {
    std::vector<PageBuffer> made;
    made.push_back(PageOf(80, 25, [](int column, int line) {
      return Cell{static_cast<uint8_t>(column < 40 ? 0xDB : 'a' + line % 26),
                  static_cast<uint8_t>(column % 3 == 0 ? 0x1F : line)};
    }));
    made.push_back(PageOf(160, 30, [](int column, int line) {
      return Cell{static_cast<uint8_t>((column * line) % 7 == 0 ? ' ' : column), static_cast<uint8_t>(column / 5 + line)};
    }));
    made.push_back(PageOf(80, 10, [](int column, int line) {
      return Cell{static_cast<uint8_t>(column * 31 + line * 17), static_cast<uint8_t>(column * 11 + line)};
    }));
    return made;
  }();
  for (const PageBuffer& page : pages) {
    SCOPED_TRACE(std::to_string(page.Width()) + " x " + std::to_string(page.LastLine() + 1));
    // Written without a palette or font, so the file carries the defaults. The reader reports them
    // as the picture's own, and they go back in through the options below.
    const std::string first = WriteRegion(page, page.Width(), page.LastLine() + 1);
    // The page is made the size of the picture. At the default size the 160-column page would lose
    // its right side.
    const formats::LoadedPicture back =
        formats::ReadPicture(Bytes(first), formats::kXBinFormat, {page.Width(), page.LastLine()});
    ASSERT_EQ(back.ending, LoadEnding::Complete);
    for (int line = 0; line <= page.LastLine(); ++line) {
      ASSERT_TRUE(std::equal(page.Line(line), page.Line(line) + page.Width(), back.cells.Line(line))) << line;
    }
    formats::WriteOptions options;
    options.palette = back.palette ? &*back.palette : nullptr;
    options.font = back.font ? &*back.font : nullptr;
    options.iceColours = back.iceColours;
    // Equal bytes here mean that the flags, the choice of compression and the way runs are split
    // depend only on the cells and options.
    EXPECT_EQ(WriteRegion(back.cells, page.Width(), page.LastLine() + 1, options), first);
  }
}

struct XBinFile {
  int width = 0;
  int height = 0;
  uint8_t flags = 0;
  size_t fontBytes = 0;
};

// Reads the header fields apart from the reader under test, so the two can be compared. At least
// 11 bytes must be present. The shift binds tighter than the OR, so B0h 04h gives 1200.
XBinFile HeaderOf(const std::vector<uint8_t>& bytes) {
  XBinFile file;
  file.width = bytes[5] | bytes[6] << 8;
  file.height = bytes[7] | bytes[8] << 8;
  const int fontHeight = bytes[9] == 0 ? 16 : bytes[9];
  file.flags = bytes[10];
  // One byte per glyph row: 14 lines and 512 characters make 7168 bytes. Without the font flag the
  // size stays 0, whatever the height byte says.
  if ((file.flags & xbin::kHasFont) != 0) file.fontBytes = static_cast<size_t>(fontHeight) * ((file.flags & xbin::kFont512) != 0 ? 512 : 256);
  return file;
}

// The corpus's XBins, read and written again: the same cells, with their own
// palette and font bytes; what was written is written again byte for byte.
TEST(XBin, CorpusFilesWriteBackWithTheirCellsPaletteAndFont) {
  std::vector<std::filesystem::path> files;
  for (const auto& path : testing::FilesUnder(testing::SharedCorpus())) {
    std::string extension = path.extension().string();
    std::ranges::transform(extension, extension.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".xb" || extension == ".xbin") files.push_back(path);
  }
  if (files.empty()) GTEST_SKIP() << testing::NoCorpus();
  int written = 0;
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    const auto bytes = testing::ReadFile(path);
    MemorySource source(bytes);
    // The name given has no extension, so the choice has to come from the content.
    ASSERT_EQ(&ChooseReader("picture", nullptr, source), &formats::kXBinFormat);
    const XBinFile header = HeaderOf(bytes);
    if (header.width > PageView::kMaxWidth) continue;  // wider than any page
    const formats::LoadedPicture picture =
        formats::ReadPicture(bytes, formats::kXBinFormat, {header.width, header.height - 1});
    ASSERT_EQ(picture.ending, LoadEnding::Complete);
    EXPECT_EQ(picture.iceColours, (header.flags & xbin::kNonBlink) != 0);
    formats::WriteOptions options;
    options.palette = picture.palette ? &*picture.palette : nullptr;
    options.font = picture.font ? &*picture.font : nullptr;
    options.iceColours = picture.iceColours;
    const std::string out = WriteRegion(picture.cells, header.width, header.height, options);
    ++written;

    // Offset of the font in the file that was read: 11, or 59 when a palette comes first. In the
    // written file the font is looked for at 59 in both cases, because the writer puts in a
    // palette even when the source has none.
    size_t at = 11;
    if ((header.flags & xbin::kHasPalette) != 0) {
      // Comparing the stored bytes shows that widening a colour to eight bits and narrowing it
      // again gives back the same six.
      EXPECT_EQ(out.substr(11, 48), Text(std::vector<uint8_t>(bytes.begin() + 11, bytes.begin() + 59)));
      at += 48;
    }
    if (header.fontBytes > 0) {
      EXPECT_EQ(out.substr(59, header.fontBytes),
                Text(std::vector<uint8_t>(bytes.begin() + static_cast<ptrdiff_t>(at),
                                          bytes.begin() + static_cast<ptrdiff_t>(at + header.fontBytes))));
    }
    const formats::LoadedPicture back =
        formats::ReadPicture(Bytes(out), formats::kXBinFormat, {header.width, header.height - 1});
    ASSERT_EQ(back.ending, LoadEnding::Complete);
    for (int line = 0; line < header.height; ++line) {
      ASSERT_TRUE(std::equal(picture.cells.Line(line), picture.cells.Line(line) + header.width, back.cells.Line(line)))
          << "line " << line;
    }
    // A file without a palette was written with the default one, so that is what comes back.
    EXPECT_EQ(back.palette, picture.palette ? picture.palette : PicturePalette{});
    formats::WriteOptions again = options;
    // Palette and font now come from the file just written, so the second writing also covers
    // pictures that had neither at first.
    again.palette = &*back.palette;
    again.font = &*back.font;
    EXPECT_EQ(WriteRegion(back.cells, header.width, header.height, again), out);
  }
  // Fails when every file found was too wide and skipped, so the test cannot pass without having
  // written anything.
  EXPECT_GT(written, 0);
}

}  // namespace
}  // namespace vx
