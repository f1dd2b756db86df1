#include "formats/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/block_reader.h"
#include "formats/format_detection.h"
#include "formats/pcboard_writer.h"
#include "formats/sauce_reading.h"
#include "load_test_support.h"
#include "save_test_support.h"

namespace vx {
namespace {

using testing::Bytes;
using testing::Concat;

std::string Lines(int count, std::string_view line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// A record as a drawing program writes it for a picture in bright backgrounds:
// character data, iCE flag set.
std::vector<uint8_t> IceRecord(uint8_t comments) {
  std::vector<uint8_t> record = testing::SauceBytes(comments, "Ice");
  record[sauce::kDataType] = 1;
  record[sauce::kTFlags] = 1;
  return record;
}

struct EndingCase {
  const char* name;
  const formats::FileFormat* format;  // none: the file selector's Auto
  std::vector<uint8_t> file;
  LoadEnding ending;
  LoadResult result;
};

// How the reading ended decides what the user is told; a picture taller than
// the page counts as loaded, its top on the page.
TEST(ReadPicture, TellsHowTheReadingEnded) {
  const std::string page80 = Lines(1000, "x\r\n");
  const std::string binaryPage(160 * 1000, 'b');
  const std::vector<EndingCase> cases = {
      {"ANSI that fits", &formats::kAnsiFormat, Bytes(page80), LoadEnding::Complete, LoadResult::Loaded},
      {"ANSI past the last line", &formats::kAnsiFormat, Bytes(page80 + "y"), LoadEnding::Cut, LoadResult::Loaded},
      {"PCBoard past the last line", &formats::kPcBoardFormat, Bytes(page80 + "y"), LoadEnding::Cut, LoadResult::Loaded},
      {"binary that fits", &formats::kBinaryFormat, Bytes(binaryPage + "\x1a"), LoadEnding::Complete, LoadResult::Loaded},
      {"binary with a row more", &formats::kBinaryFormat, Bytes(binaryPage + "bb"), LoadEnding::Cut, LoadResult::Loaded},
      {"an empty file", nullptr, {}, LoadEnding::Complete, LoadResult::Loaded},
  };
  for (const EndingCase& test : cases) {
    const formats::LoadedPicture picture = formats::ReadPicture(test.file, ChooseReader("", test.format));
    EXPECT_EQ(picture.ending, test.ending) << test.name;
    EXPECT_EQ(picture.result, test.result) << test.name;
    EXPECT_EQ(picture.cut, test.ending == LoadEnding::Cut) << test.name;
  }
}

class StopAtFirstAsk final : public LoadMonitor {
 public:
  bool StopRequested() override { return true; }
};

// A stop or a read error keeps what was read; a first read that fails draws
// nothing, so the page the picture was meant for can stay as it was.
TEST(ReadPicture, WhatIsKeptWhenTheReadingStopsEarly) {
  const formats::PageShape shape;
  const auto text = Bytes(Lines(3 * BlockReader::kBlockSize / 8, "abc\x1b[A\r\n"));
  MemorySource stopped(text);
  StopAtFirstAsk stop;
  formats::LoadedPicture picture = formats::ReadPicture(stopped, formats::kAnsiFormat, shape, stop);
  EXPECT_EQ(picture.ending, LoadEnding::Stopped);
  EXPECT_EQ(picture.result, LoadResult::NotLoaded);
  EXPECT_EQ(picture.cells.At(0, 0), (Cell{'a', 0x0F}));

  LoadMonitor nothingWatching;
  testing::FailingSource laterBlock(3 * BlockReader::kBlockSize, 2 * BlockReader::kBlockSize);
  picture = formats::ReadPicture(laterBlock, formats::kPcBoardFormat, shape, nothingWatching);
  EXPECT_EQ(picture.ending, LoadEnding::ReadError);
  EXPECT_EQ(picture.cells.At(0, 0), (Cell{'r', 0x0F}));
  testing::FailingSource laterRow(4000, 1000);
  EXPECT_EQ(formats::ReadPicture(laterRow, formats::kBinaryFormat, shape, nothingWatching).ending, LoadEnding::ReadError);

  for (const formats::FileFormat* format : {&formats::kAnsiFormat, &formats::kPcBoardFormat, &formats::kBinaryFormat}) {
    testing::FailingSource firstRead(4000, 0);
    picture = formats::ReadPicture(firstRead, *format, shape, nothingWatching);
    EXPECT_EQ(picture.ending, LoadEnding::NotStarted) << format->name;
    EXPECT_EQ(picture.result, LoadResult::NotLoaded);
    EXPECT_EQ(picture.UsedLines(), 0) << "nothing drawn";
  }
}

TEST(ReadPicture, TheCellsComeInThePagesShapeFromTheLoaderNamed) {
  const formats::LoadedPicture wide = formats::ReadPicture(Bytes("@X1FA\r\n\r\nB"), formats::kPcBoardFormat, {160, 499});
  EXPECT_EQ(wide.cells.Width(), 160);
  EXPECT_EQ(wide.cells.LastLine(), 499);
  EXPECT_EQ(wide.cells.At(0, 0), (Cell{'A', 0x1F}));
  EXPECT_EQ(wide.cells.At(0, 2), (Cell{'B', 0x1F}));
  EXPECT_EQ(wide.UsedLines(), 3);
  // Auto names no loader of its own: without a file name to go by it is ANSI.
  const formats::LoadedPicture automatic = formats::ReadPicture(Bytes("@X1FA"), ChooseReader("", nullptr));
  EXPECT_EQ(automatic.cells.At(0, 0), (Cell{'@', 0x0F}));
  EXPECT_EQ(automatic.UsedLines(), 1);
}

// The record, its comment lines and its iCE flag go with a picture that
// loaded, a cut one too; a picture that did not load brings none.
TEST(ReadPicture, TakesTheSauceRecordOfAPictureThatLoaded) {
  const std::vector<uint8_t> block = testing::CommentBlock(1);
  const auto file = Concat({Bytes("Hi\x1a"), block, IceRecord(1)});
  const formats::LoadedPicture picture = formats::ReadPicture(file, formats::kAnsiFormat);
  EXPECT_TRUE(picture.hasSauce);
  EXPECT_EQ(picture.sauce.bytes, testing::TailSauce(file).bytes);
  EXPECT_EQ(picture.sauceComments, std::vector<uint8_t>(block.begin() + 5, block.end()));
  EXPECT_TRUE(picture.iceColours);
  EXPECT_EQ(picture.cells.At(1, 0), (Cell{'i', 0x0F}));

  const auto tall = Concat({Bytes(Lines(1001, "x\r\n")), IceRecord(0)});
  EXPECT_TRUE(formats::ReadPicture(tall, formats::kAnsiFormat).hasSauce) << "cut, and loaded";

  const auto plain = formats::ReadPicture(Bytes("Hi"), formats::kAnsiFormat);
  EXPECT_FALSE(plain.hasSauce);
  EXPECT_EQ(plain.sauce.bytes, SauceRecord{}.bytes);
  EXPECT_FALSE(plain.iceColours);

  const auto text = Bytes(Lines(3 * BlockReader::kBlockSize / 8, "abc\x1b[A\r\n"));
  const auto withRecord = Concat({text, IceRecord(0)});
  MemorySource source(withRecord);
  StopAtFirstAsk stop;
  const formats::LoadedPicture stopped = formats::ReadPicture(source, formats::kAnsiFormat, {}, stop);
  EXPECT_FALSE(stopped.hasSauce);
  EXPECT_FALSE(stopped.iceColours);
}

// Counts what the loader tells its monitor.
class CountingMonitor final : public LoadMonitor {
 public:
  void HourglassStep() override { ++steps; }
  void IceColoursSelected() override { ++iceRequests; }
  int steps = 0;
  int iceRequests = 0;
};

// A text that asks for bright backgrounds wants them; the caller's monitor
// hears of it and of every line.
TEST(ReadPicture, TheTextsWishForBrightBackgrounds) {
  const auto file = Bytes("\x1b[?33hA\r\nB");
  MemorySource source(file);
  CountingMonitor monitor;
  const formats::LoadedPicture picture = formats::ReadPicture(source, formats::kAnsiFormat, {}, monitor);
  EXPECT_TRUE(picture.iceColours);
  EXPECT_FALSE(picture.hasSauce);
  EXPECT_EQ(monitor.iceRequests, 1);
  EXPECT_EQ(monitor.steps, 1);
}

// A page with something each format cannot keep: ESC, "@", a control
// character and a high attribute, over more than one row.
testing::TestPage SamplePage() {
  testing::TestPage page(30);
  page.Put(0, 0, "Hello \x1b world @ \x07", 0x1F).Put(3, 1, "second row", 0xF4).Put(0, 27, "far below", 0x0E);
  return page;
}

// WritePicture runs the writer the format names, with the options it takes,
// and tells the region as that writer wrote it.
TEST(WritePicture, EachFormatHasItsWriter) {
  const testing::TestPage page = SamplePage();
  const PageView view = page.View();
  const Region region{0, 0, 200, 27};  // wider than the page: the writers fit it
  formats::WriteOptions options;
  options.ansi.preparation = VideoPreparation::ClearScreen;
  options.ansi.eof = EofCharacter::NoFiles;  // not read: `eof` counts
  options.asciiMethod = AsciiSaveMethod::Full;
  options.eof = EofCharacter::AllFiles;
  options.identifier = "SAMPLE";
  AnsiOptions ansi = options.ansi;
  ansi.eof = EofCharacter::AllFiles;
  const Region fitted{0, 0, 79, 27};
  struct Case {
    const formats::FileFormat& format;
    std::string bytes;
    Region region;
  };
  const Case cases[] = {
      {formats::kAnsiFormat, WriteAnsi(view, region, ansi), fitted},
      {formats::kAsciiFormat, WriteAscii(view, region, AsciiSaveMethod::Full, EofCharacter::AllFiles), fitted},
      {formats::kPcBoardFormat, WritePcBoard(view, region), fitted},
      {formats::kBinaryFormat, WriteBinary(view, region, EofCharacter::AllFiles), fitted},
      {formats::kComFormat, WriteCom(view, region), {0, 0, 200, 27}},
      {formats::kPascalFormat, WritePascal(view, region, "SAMPLE"), fitted},
      {formats::kCFormat, WriteC(view, region, "SAMPLE"), fitted},
      {formats::kAsmFormat, WriteAsm(view, region, "SAMPLE"), fitted},
  };
  for (const Case& test : cases) {
    const std::string_view name = test.format.name;
    const auto written = formats::WritePicture(test.format, view, region, options);
    ASSERT_TRUE(written) << name;
    EXPECT_TRUE(written->bytes == test.bytes) << name << ": " << testing::Shown(written->bytes);
    EXPECT_EQ(written->region, test.region) << name;
  }
  EXPECT_EQ(formats::WritePicture(formats::kAnsiFormat, view, region, options)->bytes.back(), '\x1a');
  EXPECT_FALSE(formats::WritePicture(formats::kObjFormat, view, region, options));
  EXPECT_FALSE(formats::WritePicture(formats::kPipeFormat, view, region, options));
}

TEST(WritePicture, TellsTheRegionAsWrittenAndTicksEveryRow) {
  const testing::TestPage page(1000);
  const PageView view = page.View();
  struct Case {
    const formats::FileFormat& format;
    Region given;
    Region written;
  };
  const Case cases[] = {
      {formats::kComFormat, {0, 10, 79, 12}, {0, 10, 79, 35}},    // at least 26 rows
      {formats::kComFormat, {0, 0, 79, 499}, {0, 0, 79, 99}},     // at most 100
      {formats::kCFormat, {0, 0, 79, 999}, {0, 0, 79, 399}},      // at most 400 lines
      {formats::kBinaryFormat, {5, 7, 2, 3}, {2, 7, 2, 7}},       // left <= right, top <= bottom
      {formats::kAsciiFormat, {0, 0, 79, 999}, {0, 0, 79, 999}},  // as given
  };
  for (const Case& test : cases) {
    int rows = 0;
    formats::WriteOptions options;
    options.onRow = [&rows] { ++rows; };
    const auto written = formats::WritePicture(test.format, view, test.given, options);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->region, test.written) << test.format.name;
    EXPECT_EQ(formats::WrittenRegion(test.format, view, test.given), test.written);
    EXPECT_EQ(rows, test.written.Height()) << test.format.name;
  }
}

TEST(WritePicture, CountsWhatTheFormatCannotKeep) {
  const testing::TestPage page = SamplePage();
  const PageView view = page.View();
  const Region region{0, 0, 79, 27};
  EXPECT_EQ(formats::UncarriedCellsOf(formats::kAnsiFormat, view, region).count, 2);  // ESC, BEL
  EXPECT_EQ(formats::UncarriedCellsOf(formats::kAsciiFormat, view, region).count, 2);
  EXPECT_EQ(formats::UncarriedCellsOf(formats::kPcBoardFormat, view, region).count, 12);  // BEL, "@", ten F4h
  for (const formats::FileFormat* format :
       {&formats::kBinaryFormat, &formats::kComFormat, &formats::kPascalFormat, &formats::kCFormat, &formats::kAsmFormat}) {
    EXPECT_EQ(formats::UncarriedCellsOf(*format, view, region).count, 0) << format->name;
  }
}

// A file's 6-bit levels become 8 bits as the art scene's renderers make them,
// the VGA's own colours exactly, and every level comes back as it was.
TEST(PictureLook, SixBitLevelsAsEight) {
  const std::pair<uint8_t, uint8_t> kLevels[] = {{0x00, 0x00}, {0x0B, 0x2C}, {0x15, 0x55}, {0x2A, 0xAA},
                                                 {0x32, 0xCB}, {0x3F, 0xFF}, {0x7F, 0xFF}};
  for (const auto& [six, eight] : kLevels) EXPECT_EQ(SixBitsToEight(six), eight) << int(six);
  for (uint8_t level = 0; level < 64; ++level) EXPECT_EQ(EightBitsToSix(SixBitsToEight(level)), level);
}

// The page's own palette and font are lost in every format without room for
// them, and said so alongside lost cells.
TEST(WritePicture, CountsAPaletteOrFontTheFormatCannotKeep) {
  const PicturePalette palette;
  const PictureFont font;
  const formats::FileFormat roomy{.name = "roomy", .holds = {.palette = true, .font = true}};
  struct Case {
    const PicturePalette* palette;
    const PictureFont* font;
    const formats::FileFormat* format;
    int cells;
    std::string said;  // empty: nothing is lost
  };
  const Case cases[] = {
      {&palette, &font, &formats::kBinaryFormat, 0, "This format cannot keep the picture's own palette and font."},
      {&palette, nullptr, &formats::kAnsiFormat, 0, "This format cannot keep the picture's own palette."},
      {nullptr, &font, &formats::kAnsiFormat, 3, "3 cells this format cannot keep, nor the picture's own font."},
      {&palette, &font, &roomy, 0, ""},
      {nullptr, nullptr, &formats::kBinaryFormat, 0, ""},
  };
  for (const Case& c : cases) {
    formats::WriteOptions options;
    options.palette = c.palette;
    options.font = c.font;
    UncarriedCells cells;
    cells.count = c.cells;
    formats::AddUncarriedLook(cells, *c.format, options);
    EXPECT_EQ(cells.Any(), !c.said.empty()) << c.said;
    if (!c.said.empty()) {
      EXPECT_EQ(DescribeUncarried(cells), c.said);
    }
  }
}

// A file's last 128 bytes that read back as a SAUCE record cut the picture
// there: a picture that writes such an end is one the format cannot keep, for
// the cells the record would take.
TEST(WritePicture, CountsAnEndThatReadsAsARecord) {
  const formats::LoadedPicture loaded = formats::ReadPicture(
      Bytes(std::string(80, '.') + "SAUCE00" + std::string(73, '.') + "..20240101....\x01" + std::string(30, '.')),
      formats::kAnsiFormat);
  const PageView view = loaded.cells.View();
  const Region region{0, 0, 79, 2};
  const auto written = formats::WritePicture(formats::kAsciiFormat, view, region, {});
  ASSERT_TRUE(written);
  ASSERT_EQ(written->bytes.substr(written->bytes.size() - 128, 7), "SAUCE00");
  const UncarriedCells cells = formats::UncarriedCellsOf(formats::kAsciiFormat, view, region, written->bytes);
  EXPECT_EQ(cells.count, 125);  // the row from "SAUCE00" on and the row after it
  EXPECT_EQ(DescribeUncarried(cells), "125 cells this format cannot keep (an end that reads as a SAUCE record).");
  // The same picture where a record follows it, or with one row more, is kept.
  EXPECT_EQ(formats::UncarriedCellsOf(formats::kAsciiFormat, view, region).count, 0);
  const Region taller{0, 0, 79, 3};
  const auto longer = formats::WritePicture(formats::kAsciiFormat, view, taller, {});
  EXPECT_EQ(formats::UncarriedCellsOf(formats::kAsciiFormat, view, taller, longer->bytes).count, 0);
}

// A record that says the picture is wider than the page: the picture is read
// at its width, so its rows wrap where they were drawn to, and what lies past
// the page's right edge is dropped; the picture is cut at the edge.
TEST(ReadPicture, AWiderPictureIsReadAtItsWidthAndCutAtThePagesEdge) {
  auto record = testing::SauceBytes();
  record[sauce::kDataType] = 1;
  record[sauce::kTInfo1] = 132;
  for (const formats::FileFormat* format : {&formats::kAnsiFormat, &formats::kPcBoardFormat}) {
    SCOPED_TRACE(format->name);
    const auto file = Concat({Bytes(std::string(132, 'x') + "y\r\nw"), record});
    const formats::LoadedPicture picture = formats::ReadPicture(file, *format);
    EXPECT_EQ(picture.result, LoadResult::Loaded);
    EXPECT_TRUE(picture.cutAtRightEdge);
    EXPECT_FALSE(picture.cut);
    EXPECT_EQ(picture.cells.At(79, 0), (Cell{'x', 0x0F}));
    EXPECT_EQ(picture.cells.At(0, 1), (Cell{'y', 0x0F}));
    EXPECT_EQ(picture.cells.At(1, 1), kBlankCell);
    EXPECT_EQ(picture.cells.At(0, 2), (Cell{'w', 0x0F}));
    // On a page as wide as the picture, nothing is cut.
    EXPECT_FALSE(formats::ReadPicture(file, *format, {160, 499}).cutAtRightEdge);
  }
  // Cursor moves reach the picture's columns past the page's edge too.
  const formats::LoadedPicture moved =
      formats::ReadPicture(Concat({Bytes("\x1b[100Cq\x1b[K\r\n\x1b[1;200Hr\x1b[1;1Hw"), record}), formats::kAnsiFormat);
  EXPECT_TRUE(moved.cutAtRightEdge);
  EXPECT_EQ(moved.cells.At(79, 0), kBlankCell);
  EXPECT_EQ(moved.cells.At(0, 0), (Cell{'w', 0x0F}));
  EXPECT_EQ(moved.cells.At(0, 1), kBlankCell);
  // A picture that fits is not cut.
  EXPECT_FALSE(formats::ReadPicture(Bytes(std::string(80, 'x')), formats::kAnsiFormat).cutAtRightEdge);

  // Binary cells come in rows of the picture's width (in pairs of columns for
  // binary text): row 1 begins after 132 cells, not after 80.
  auto binaryText = testing::SauceBytes();
  binaryText[sauce::kDataType] = 5;
  binaryText[sauce::kFileType] = 66;
  std::string cells;
  for (int cell = 0; cell < 2 * 132; ++cell) cells += std::string{static_cast<char>(cell < 132 ? 'a' : 'b'), 0x1E};
  const formats::LoadedPicture binary = formats::ReadPicture(Concat({Bytes(cells), binaryText}), formats::kBinaryFormat);
  EXPECT_EQ(binary.result, LoadResult::Loaded);
  EXPECT_TRUE(binary.cutAtRightEdge);
  EXPECT_EQ(binary.cells.At(79, 0), (Cell{'a', 0x1E}));
  EXPECT_EQ(binary.cells.At(0, 1), (Cell{'b', 0x1E}));
  EXPECT_EQ(binary.cells.At(0, 2), kBlankCell);
  EXPECT_FALSE(formats::ReadPicture(Concat({Bytes(cells), binaryText}), formats::kBinaryFormat, {160, 499}).cutAtRightEdge);
}

// A picture cut at the page's end takes every line of the page, even when
// what lies on the page is blank.
TEST(ReadPicture, ACutPictureTakesThePagesLines) {
  const formats::LoadedPicture low =
      formats::ReadPicture(Bytes(Lines(4, "\x1b[255B") + "x"), formats::kAnsiFormat);
  EXPECT_TRUE(low.cut);
  EXPECT_EQ(low.UsedLines(), 1000);
}

// A reader that says its picture is 6 x 5 (or a header's 4096 x 65535) and
// has cells for three lines, the last blank.
template <int kColumns, int kLines>
LoadEnding ReadSizedPicture(ByteSource&, PageView page, LoadMonitor& monitor) {
  page.Clear();
  monitor.PictureSize(kColumns, kLines);
  for (int line = 0; line < 3; ++line) page.WritableLine(line)[0] = line < 2 ? Cell{'s', 0x1F} : kBlankCell;
  return LoadEnding::Complete;
}

// The lines a header gives count down to where the file's cells reach, blank
// or not, and never past them.
TEST(ReadPicture, AHeadersSizeCountsAsFarAsItsCellsReach) {
  const formats::FileFormat sized{.name = "sized", .read = ReadSizedPicture<6, 5>};
  const formats::LoadedPicture picture = formats::ReadPicture(Bytes("x"), sized, {80, 65534});
  EXPECT_EQ(picture.declaredColumns, 6);
  EXPECT_EQ(picture.declaredLines, 5);
  EXPECT_EQ(picture.UsedLines(), 3);
  const formats::FileFormat promising{.name = "promising", .read = ReadSizedPicture<4096, 65535>};
  EXPECT_EQ(formats::ReadPicture(Bytes("x"), promising, {80, 65534}).UsedLines(), 3);
  EXPECT_EQ(formats::ReadPicture(Bytes("x"), formats::kAnsiFormat, {80, 65534}).declaredColumns, 0);
}

// A picture read and written again through the two entry points.
TEST(Picture, ALoadedPictureWritesBackAsItCame) {
  const auto file = Bytes("\x1b[0m\x1b[1;33;44mHi\x1b[0m\r\n\x1b[31mthere\x1b[0m\r\n\x1a");
  const formats::LoadedPicture picture = formats::ReadPicture(file, formats::kAnsiFormat);
  ASSERT_EQ(picture.result, LoadResult::Loaded);
  const Region used{0, 0, 79, static_cast<uint16_t>(picture.UsedLines() - 1)};
  const auto written = formats::WritePicture(formats::kBinaryFormat, picture.cells.View(), used, {});
  ASSERT_TRUE(written);
  const formats::LoadedPicture again = formats::ReadPicture(Bytes(written->bytes), formats::kBinaryFormat);
  for (int line = 0; line < 3; ++line) {
    for (int column = 0; column < 80; ++column) {
      ASSERT_EQ(again.cells.At(column, line), picture.cells.At(column, line)) << column << ", " << line;
    }
  }
  EXPECT_EQ(again.cells.At(1, 0), (Cell{'i', 0x1E}));
  EXPECT_EQ(again.cells.At(0, 1), (Cell{'t', 0x04}));
}

TEST(FormatDetection, TheExtensionIsWhatFollowsTheLastDotOfTheName) {
  struct Case {
    const char* path;
    const char* extension;
  };
  const Case cases[] = {
      {"x.ans", "ans"}, {"/a/x.tar.bin", "bin"}, {"/a/.bin", "bin"}, {"/a/bin.d/x", ""},
      {"README", ""},   {"x.", ""},              {"", ""},           {"/a.b/", ""},
  };
  for (const Case& test : cases) EXPECT_EQ(FileExtension(test.path), test.extension) << test.path;
  EXPECT_EQ(&ChooseReader("/a/X.Bin", nullptr), &formats::kBinaryFormat);
  EXPECT_EQ(&ChooseReader("/a/x.pcb", nullptr), &formats::kPcBoardFormat);
  EXPECT_EQ(&ChooseReader("/a/x.pcb", &formats::kAnsiFormat), &formats::kAnsiFormat);
  EXPECT_EQ(&ChooseReader("/a/x.\xC3\xA9", nullptr), &formats::kAnsiFormat);
}

}  // namespace
}  // namespace vx
