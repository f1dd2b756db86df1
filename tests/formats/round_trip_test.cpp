// Round trips over the real art: every corpus file is loaded as the load command
// would load it (the loader its extension names), written back with the save
// writers, and loaded again.
//
// What each format cannot carry, when a whole 80-column page is written:
//
// Binary: nothing is lost. Every cell is its character byte and attribute byte;
//   a lone byte 26 after the last whole cell is the end-of-file mark, never a cell.
//
// XBin: nothing is lost either, in runs or raw.
//
// ANSI:
//   - character 0 (the empty cell) on a coloured background is written as a
//     space in its colours: it reads back as character 20h, attribute kept.
//   - character 0 on black (background bits 4-6 clear): a run of such cells
//     reaching the end of the row becomes a line end, a run of three or more
//     inside the row a cursor move; both read back as blank cells (character 0,
//     grey on black), so only their foreground, which shows nothing, is lost. A
//     run of one or two inside the row is written as spaces in the cells' own
//     attributes, like the coloured ones.
//   - characters 7, 8, 9, 11 and 12 read back as control codes drawn in place
//     (the next character lands on the same cell), 10 and 13 as line breaks, 26
//     as the end of the data and 27 as the start of a control sequence. The ANSI
//     loader never puts any of them on a page, so a page loaded from ANSI holds
//     none of them (checked below).
//
// PCBoard:
//   - the 80th column: a full-width row gives its last character up for the
//     line end, so column 79 reads back blank.
//   - character 0: written as a space in the cell's attribute.
//   - "@" starts a colour code or a dropped macro; 7, 8, 9, 11 and 12 read back
//     as an empty cell drawn in place, 10 and 13 as line breaks, 26 as the end of
//     the data.
//   - attributes F0h-FFh: the background digit F keeps the background of the
//     colour before it. The PCBoard loader never puts "@", those controls or
//     such attributes on a page (checked below).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "formats/ansi_loader.h"
#include "formats/format_detection.h"
#include "formats/pcboard_writer.h"
#include "formats/writers.h"
#include "formats/xbin.h"
#include "load_test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 80;
constexpr int kLastLine = 999;

// A whole page held by value, so that pages can be kept, normalised and compared.
struct Picture {
  std::vector<Cell> cells = std::vector<Cell>(static_cast<size_t>(kWidth) * (kLastLine + 1), kBlankCell);

  Cell& At(int column, int line) { return cells[static_cast<size_t>(line) * kWidth + column]; }
  Cell At(int column, int line) const { return cells[static_cast<size_t>(line) * kWidth + column]; }
  int LastUsedLine() const {
    for (int line = kLastLine; line > 0; --line) {
      for (int column = 0; column < kWidth; ++column) {
        if (At(column, line) != kBlankCell) return line;
      }
    }
    return 0;
  }
};

struct Loaded {
  LoadResult result;
  Picture picture;
};

Loaded Load(const formats::FileFormat& format, std::span<const uint8_t> bytes) {
  static PageBuffer canvas(kWidth, kLastLine);
  MemorySource source(bytes);
  LoadMonitor monitor;
  Loaded loaded{};
  // A text cut at the page's end did not load; a binary file's rows past the
  // page are left out, and it loaded.
  const LoadEnding ending = format.read(source, canvas.View(), monitor);
  const bool binaryCut = ending == LoadEnding::Cut && &format == &formats::kBinaryFormat;
  loaded.result = ending == LoadEnding::Complete || binaryCut ? LoadResult::Loaded : LoadResult::NotLoaded;
  for (int line = 0; line <= kLastLine; ++line) {
    for (int column = 0; column < kWidth; ++column) loaded.picture.At(column, line) = canvas.At(column, line);
  }
  return loaded;
}

Loaded Load(const formats::FileFormat& format, const std::string& bytes) {
  return Load(format, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

enum class Extent { UsedLines, WholePage };

std::string Write(const formats::FileFormat& format, const Picture& picture, Extent extent = Extent::UsedLines,
                  EofCharacter eof = EofCharacter::NoFiles) {
  std::vector<const Cell*> lines;
  for (int line = 0; line <= kLastLine; ++line) lines.push_back(&picture.cells[static_cast<size_t>(line) * kWidth]);
  const PageView view = PageView::ForReading(lines, kWidth);
  const int bottom = extent == Extent::WholePage ? kLastLine : picture.LastUsedLine();
  const SaveRegion region{0, 0, kWidth - 1, static_cast<uint16_t>(bottom)};
  if (&format == &formats::kBinaryFormat) return WriteBinary(view, region, eof);
  if (&format == &formats::kPcBoardFormat) return WritePcBoard(view, region);
  if (&format == &formats::kXBinFormat) return xbin::Write(view, region, formats::WriteOptions{});
  return WriteAnsi(view, region, AnsiOptions{});
}

// The page as the format gives it back, everything it cannot carry dropped as
// the comment at the top of this file lists.
// Only the written lines, the used ones, are touched: the lines below them stay
// blank on the reloaded page.
Picture Normalise(const formats::FileFormat& format, Picture picture) {
  const int lastWritten = picture.LastUsedLine();
  for (int line = 0; line <= lastWritten; ++line) {
    if (&format == &formats::kPcBoardFormat) {
      picture.At(kWidth - 1, line) = kBlankCell;
      for (int column = 0; column < kWidth - 1; ++column) {
        Cell& cell = picture.At(column, line);
        if (cell.character == 0) cell.character = ' ';
      }
    } else if (&format == &formats::kAnsiFormat) {
      const auto emptyOnBlack = [](Cell cell) { return cell.character == 0 && (cell.attribute & 0x70) == 0; };
      for (int column = 0; column < kWidth;) {
        Cell& cell = picture.At(column, line);
        if (!emptyOnBlack(cell)) {
          if (cell.character == 0) cell.character = ' ';
          ++column;
          continue;
        }
        int end = column;
        while (end < kWidth && emptyOnBlack(picture.At(end, line))) ++end;
        const bool skipped = end == kWidth || end - column > 2;
        for (; column < end; ++column) {
          Cell& cell = picture.At(column, line);
          cell = skipped ? kBlankCell : Cell{' ', cell.attribute};
        }
      }
    }
  }
  return picture;
}

// Empty when the pages are equal; else the first differing cell.
std::string FirstDifference(const Picture& expected, const Picture& actual) {
  for (int line = 0; line <= kLastLine; ++line) {
    for (int column = 0; column < kWidth; ++column) {
      if (expected.At(column, line) != actual.At(column, line)) {
        std::ostringstream out;
        out << "first differing cell at column " << column << ", line " << line << ": expected "
            << expected.At(column, line) << ", got " << actual.At(column, line);
        return out.str();
      }
    }
  }
  return {};
}

// A cell the format cannot carry and its loader never makes; empty when none.
std::string CellTheLoaderNeverMakes(const formats::FileFormat& format, const Picture& picture) {
  for (int line = 0; line <= kLastLine; ++line) {
    for (int column = 0; column < kWidth; ++column) {
      const Cell cell = picture.At(column, line);
      const bool control = (cell.character >= 7 && cell.character <= 13) || cell.character == 26;
      const bool bad = &format == &formats::kAnsiFormat ? control || cell.character == 27
                                                  : control || cell.character == '@' || cell.attribute >= 0xF0;
      const bool carriesAll = &format == &formats::kBinaryFormat || &format == &formats::kXBinFormat;
      if (!carriesAll && bad) {
        std::ostringstream out;
        out << "cell " << cell << " at column " << column << ", line " << line;
        return out.str();
      }
    }
  }
  return {};
}

struct CorpusFile {
  fs::path path;
  std::string name;  // as the manifest gives it
};

std::vector<CorpusFile> ManifestFiles() {
  std::vector<CorpusFile> files;
  std::ifstream manifest(testing::SharedCorpus() / "MANIFEST.tsv");
  std::string row;
  std::getline(manifest, row);  // the column names
  while (std::getline(manifest, row)) {
    std::istringstream fields(row);
    std::string field;
    for (int n = 0; n < 4 && std::getline(fields, field, '\t'); ++n) {
    }
    if (!field.empty()) files.push_back({testing::SharedCorpus() / field, field});
  }
  return files;
}

const char* FormatName(const formats::FileFormat& format) {
  if (&format == &formats::kBinaryFormat) return "binary";
  if (&format == &formats::kPcBoardFormat) return "PCBoard";
  if (&format == &formats::kXBinFormat) return "XBin";
  return "ANSI";
}

TEST(CorpusRoundTrip, EveryLoadedPageSurvivesBinaryAndItsOwnFormat) {
  const auto files = ManifestFiles();
  // The real art lies beside the source, not in it.
  if (files.empty()) GTEST_SKIP() << "no art corpus at " << testing::SharedCorpus().lexically_normal().string();
  std::map<const formats::FileFormat*, int> checked;
  int notLoaded = 0;
  // ANSI pictures that come back as the format carries them, and those that
  // come back cell for cell.
  int ansiAsCarried = 0, ansiIdentical = 0;
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.name);
    const formats::FileFormat& format = ChooseReader(file.path.string(), nullptr);
    const auto bytes = testing::ReadFile(file.path);
    const Loaded original = Load(format, bytes);
    if (original.result != LoadResult::Loaded) {
      ++notLoaded;  // taller than the page: not a picture the load command gives
      continue;
    }
    // A format that is only read goes on as ANSI, as its pictures are saved.
    const formats::FileFormat& own = format.write != nullptr ? format : formats::kAnsiFormat;
    ++checked[&own];
    const Picture& page = original.picture;

    // Binary carries every cell, written as the used lines or as the whole page,
    // with or without the end-of-file mark.
    for (const auto& [extent, eof] : {std::pair{Extent::UsedLines, EofCharacter::AllFiles},
                                      std::pair{Extent::WholePage, EofCharacter::NoFiles}}) {
      const Loaded back = Load(formats::kBinaryFormat, Write(formats::kBinaryFormat, page, extent, eof));
      EXPECT_EQ(back.result, LoadResult::Loaded);
      EXPECT_EQ(FirstDifference(page, back.picture), "") << "binary, " << file.name;
    }

    // Its own format keeps what that format carries.
    const std::string unusable = CellTheLoaderNeverMakes(own, page);
    // Avatar's repeats may draw any character, as binary files do.
    if (&own == &format) {
      EXPECT_EQ(unusable, "") << FormatName(format) << " loader made a cell its format cannot carry, " << file.name;
    }
    if (!unusable.empty()) continue;
    const std::string first = Write(own, page);
    const Loaded once = Load(own, first);
    EXPECT_EQ(once.result, LoadResult::Loaded) << FormatName(own) << ", " << file.name;
    const Picture expected = Normalise(own, page);
    EXPECT_EQ(FirstDifference(expected, once.picture), "") << FormatName(own) << " written and read, " << file.name;
    if (&own == &formats::kAnsiFormat) {
      ansiAsCarried += FirstDifference(expected, once.picture).empty();
      ansiIdentical += FirstDifference(page, once.picture).empty();
    }

    // A second save and load changes nothing more; where the first lost nothing,
    // the second writes the same bytes as the first.
    const std::string second = Write(own, once.picture);
    const Loaded twice = Load(own, second);
    EXPECT_EQ(FirstDifference(once.picture, twice.picture), "") << FormatName(own) << " second load, " << file.name;
    EXPECT_TRUE(Write(own, twice.picture) == second) << FormatName(own) << " third save differs, " << file.name;
    if (FirstDifference(page, expected).empty()) {
      EXPECT_TRUE(second == first) << FormatName(own) << " second save differs from the first, " << file.name;
    }
  }
  // Every format the load command reads had real files to go through.
  EXPECT_GT(checked[&formats::kAnsiFormat], 100);
  EXPECT_GT(checked[&formats::kPcBoardFormat], 10);
  EXPECT_GE(checked[&formats::kBinaryFormat], 1);
  EXPECT_GE(checked[&formats::kXBinFormat], 10);
  std::cout << "round trips: " << checked[&formats::kAnsiFormat] << " ANSI, " << checked[&formats::kPcBoardFormat]
            << " PCBoard, " << checked[&formats::kBinaryFormat] << " binary, " << checked[&formats::kXBinFormat]
            << " XBin; " << notLoaded << " too tall to load\n"
            << "ANSI: " << ansiAsCarried << " of " << checked[&formats::kAnsiFormat]
            << " reload as the format carries them, " << ansiIdentical << " cell for cell\n";
}

// The normalisation itself, on a row made for it: it must drop exactly what the
// writers lose, or the corpus comparison above proves nothing.
TEST(CorpusRoundTrip, NormalisationMatchesTheWritersOnAMadeRow) {
  Picture page;
  // One empty cell, then two, then three, between characters in colour, three
  // on black, and an empty run to the row's end in colour.
  const std::vector<Cell> row = {{'A', 0x1F}, {0, 0x2E}, {'B', 0x1F}, {0, 0x2E}, {0, 0x3D}, {'C', 0x4F},
                                 {0, 0x2E},   {0, 0x2E}, {0, 0x2E}, {'D', 0x9C}, {0, 0x0E}, {0, 0x8C},
                                 {0, 0x0E},   {'E', 0x07}};
  for (size_t column = 0; column < row.size(); ++column) page.At(static_cast<int>(column), 0) = row[column];
  for (int column = static_cast<int>(row.size()); column < kWidth; ++column) page.At(column, 0) = Cell{0, 0x5A};
  // A full row, coloured to its 80th column.
  for (int column = 0; column < kWidth; ++column) page.At(column, 1) = Cell{static_cast<uint8_t>('a' + column % 26), 0x71};
  // An empty run on black to the row's end.
  page.At(0, 2) = Cell{'F', 0x07};
  for (int column = 1; column < kWidth; ++column) page.At(column, 2) = Cell{0, 0x0C};
  for (const formats::FileFormat& format : {std::cref(formats::kAnsiFormat), std::cref(formats::kPcBoardFormat)}) {
    SCOPED_TRACE(FormatName(format));
    const Loaded back = Load(format, Write(format, page));
    EXPECT_EQ(FirstDifference(Normalise(format, page), back.picture), "");
  }
  const Picture ansi = Normalise(formats::kAnsiFormat, page);
  EXPECT_EQ(ansi.At(1, 0), (Cell{' ', 0x2E}));
  EXPECT_EQ(ansi.At(4, 0), (Cell{' ', 0x3D}));
  EXPECT_EQ(ansi.At(7, 0), (Cell{' ', 0x2E}));
  EXPECT_EQ(ansi.At(11, 0), kBlankCell);
  EXPECT_EQ(ansi.At(20, 0), (Cell{' ', 0x5A}));
  EXPECT_EQ(ansi.At(5, 2), kBlankCell);
  EXPECT_EQ(ansi.At(79, 1), (Cell{'a' + 79 % 26, 0x71}));
  const Picture pcboard = Normalise(formats::kPcBoardFormat, page);
  EXPECT_EQ(pcboard.At(7, 0), (Cell{' ', 0x2E}));
  EXPECT_EQ(pcboard.At(79, 1), kBlankCell);
}

// Two cells look alike when they are equal or both show a blank glyph on the
// same background.
bool LookAlike(Cell a, Cell b) {
  const auto blank = [](Cell cell) { return cell.character == 0 || cell.character == ' ' || cell.character == 255; };
  return a == b || (blank(a) && blank(b) && (a.attribute & 0xF0) == (b.attribute & 0xF0));
}

UncarriedCells Uncarried(const formats::FileFormat& format, const Picture& picture) {
  std::vector<const Cell*> lines;
  for (int line = 0; line <= kLastLine; ++line) lines.push_back(&picture.cells[static_cast<size_t>(line) * kWidth]);
  const SaveRegion region{0, 0, kWidth - 1, static_cast<uint16_t>(picture.LastUsedLine())};
  const PageView view = PageView::ForReading(lines, kWidth);
  return &format == &formats::kPcBoardFormat ? PcBoardUncarriedCells(view, region) : AnsiUncarriedCells(view, region);
}

// The writers' counts of what their format cannot carry agree with the
// loaders: a picture in which they count nothing comes back looking the same,
// and one with a counted cell does not. Every character, in grey, on a colour,
// on black in red and on the attributes the PCBoard codes cannot give, in the
// middle of a row and in its 80th column.
TEST(UncarriedCells, TheCountsAgreeWithTheLoaders) {
  int mismatches = 0;
  Picture page;
  for (const formats::FileFormat& format : {std::cref(formats::kAnsiFormat), std::cref(formats::kPcBoardFormat)}) {
    for (int character = 0; character < 256; ++character) {
      for (uint8_t attribute : {0x07, 0x1E, 0x0C, 0xF3}) {
        for (int column : {1, kWidth - 1}) {
          std::fill_n(page.cells.begin(), 2 * kWidth, kBlankCell);
          page.At(column - 1, 0) = Cell{'a', 0x07};
          page.At(column, 0) = Cell{static_cast<uint8_t>(character), attribute};
          if (column + 1 < kWidth) page.At(column + 1, 0) = Cell{'b', 0x07};
          page.At(0, 1) = Cell{'c', 0x07};  // a line break or an end of the data shows here
          const bool counted = Uncarried(format, page).count > 0;
          const Picture back = Load(format, Write(format, page)).picture;
          bool alike = true;
          for (int line = 0; line < 3; ++line) {
            for (int x = 0; x < kWidth; ++x) alike = alike && LookAlike(page.At(x, line), back.At(x, line));
          }
          if (counted == alike && ++mismatches <= 10) {
            ADD_FAILURE() << FormatName(format) << ": character " << character << " on " << std::hex
                          << int(attribute) << std::dec << " in column " << column
                          << (counted ? " is counted but comes back" : " is not counted but does not come back");
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace vx
