#include <gtest/gtest.h>

#include <algorithm>

#include "formats/ansi_loader.h"
#include "formats/binary_loader.h"
#include "formats/format_detection.h"
#include "formats/format_table.h"
#include "formats/picture.h"
#include "load_test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

bool SamePage(const PageBuffer& a, const PageBuffer& b) {
  for (int line = 0; line <= a.LastLine(); ++line) {
    for (int column = 0; column < a.Width(); ++column) {
      if (a.At(column, line) != b.At(column, line)) return false;
    }
  }
  return true;
}

// Every input goes through every reader of the formats' table on both canvas
// shapes; the memory and the file reading give the same page.
void LoadThroughEveryLoader(const std::vector<fs::path>& files) {
  PageBuffer narrow(80, 999), wide(160, 499), fromFile(80, 999);
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    const auto bytes = testing::ReadFile(path);
    LoadMonitor monitor;
    for (PageBuffer* page : {&narrow, &wide}) {
      for (const formats::FileFormat* format : formats::FileFormats()) {
        if (format->read == nullptr) continue;
        MemorySource source(bytes);
        format->read(source, page->View(), monitor);
      }
      // Any bytes are cells.
      EXPECT_EQ(LoadBinary(bytes, page->View()), LoadResult::Loaded);
    }
    const LoadResult fromMemory = LoadAnsi(bytes, narrow.View(), monitor);
    FileSource source(path.string());
    if (!source.IsOpen() && !fs::exists(path)) continue;  // a fuzzer running meanwhile dropped it
    ASSERT_TRUE(source.IsOpen());
    EXPECT_EQ(LoadAnsi(source, fromFile.View(), monitor), fromMemory);
    EXPECT_TRUE(SamePage(narrow, fromFile));
  }
}

// The regression fixtures and the inputs the fuzzers kept, in every checkout.
TEST(Corpus, EveryFixtureAndFuzzInputLoadsThroughEveryLoader) {
  std::vector<fs::path> files;
  for (const fs::path& folder : {testing::SourceDirectory() / "tests" / "formats" / "fixtures",
                                 testing::SourceDirectory() / "fuzz" / "corpus"}) {
    const auto more = testing::FilesUnder(folder);
    files.insert(files.end(), more.begin(), more.end());
  }
  ASSERT_GT(files.size(), 5u) << "no fixtures under " << testing::SourceDirectory();
  LoadThroughEveryLoader(files);
}

TEST(Corpus, EveryFileLoadsThroughEveryLoader) {
  const auto files = testing::FilesUnder(testing::SharedCorpus());
  if (files.empty()) GTEST_SKIP() << testing::NoCorpus();
  LoadThroughEveryLoader(files);
}

// The row of the picture from `column` as text.
std::string RowText(const formats::LoadedPicture& picture, int line, int column, size_t length) {
  std::string text;
  for (int at = column; at < column + static_cast<int>(length) && at < picture.cells.Width(); ++at) {
    text.push_back(static_cast<char>(picture.cells.At(at, line).character));
  }
  return text;
}

// Whether `text` stands anywhere on the picture's first `lines` lines.
bool Shows(const formats::LoadedPicture& picture, std::string_view text, int lines = 25) {
  for (int line = 0; line < lines; ++line) {
    if (RowText(picture, line, 0, static_cast<size_t>(picture.cells.Width())).find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Avatar, UTF-8 and 24-bit pictures of the corpus read as what they show: no
// code drawn as a character, no UTF-8 drawn as code page 437 (the mojibake of
// "\xE2\x96\x88" is Gamma, u with two dots, e acute), no sequence drawn as text.
TEST(Corpus, AvatarUtf8AndTrueColourPicturesLoadAsTheyShow) {
  const fs::path corpus = testing::SharedCorpus();
  if (!fs::exists(corpus / "MANIFEST.tsv")) GTEST_SKIP() << testing::NoCorpus();
  struct Case {
    const char* path;
    const formats::FileFormat& reader;
    std::string shown;  // text on the first lines
    int colours = 0;    // brought to the nearest
    bool iceColours = false;
  };
  const Case cases[] = {
      {"icy_tools/crates/icy_engine/tests/output/avatar/files/parrot2.avt", formats::kAvatarFormat, "\xB2\xB2\xB2"},
      {"icy_tools/crates/icy_engine/tests/output/avatar/files/wild1.avt", formats::kAvatarFormat, "Relentless"},
      {"icy_tools/crates/icy_parser_core/benches/Members01.avt", formats::kAvatarFormat,
       "19% of coloring by deesink[aeron]"},
      {"retrotxtgo/sample/ansi/retrotxt.utf8ans", formats::kUtf8AnsiFormat, "\xDB\xDC\xDC\xDC\xDC\xDC\xDB\xDB"},
      {"durdraw/file_id.utf8.ans", formats::kAnsiFormat, "DurDraw ANSI Art Editor", 28},
      {"PhMajerus-ANSI-art/TestPattern 24-bit.ans", formats::kAnsiFormat, "\xDF\xDF", 1717, true},
      {"PhMajerus-ANSI-art/Super Mario castle (wide) (256 colors).ans", formats::kAnsiFormat, "[_]", 14, true},
  };
  int found = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.path);
    const fs::path path = corpus / test.path;
    if (!fs::exists(path)) continue;
    ++found;
    EXPECT_EQ(&ChooseReader(path.string(), nullptr), &test.reader);
    const auto bytes = testing::ReadFile(path);
    const formats::LoadedPicture picture = formats::ReadPicture(bytes, test.reader);
    EXPECT_EQ(picture.result, LoadResult::Loaded);
    EXPECT_TRUE(Shows(picture, test.shown)) << test.shown;
    EXPECT_EQ(picture.coloursBroughtToNearest, test.colours);
    EXPECT_EQ(picture.charactersReplaced, 0);
    EXPECT_EQ(picture.iceColours, test.iceColours);
    for (const std::string_view junk : {std::string_view("\xE2\x96"), std::string_view("\x16\x01"),
                                        std::string_view("38;"), std::string_view("8;;")}) {
      EXPECT_FALSE(Shows(picture, junk, picture.cells.LastLine() + 1)) << "drawn as text: " << junk;
    }
  }
  EXPECT_EQ(found, static_cast<int>(std::size(cases))) << "the corpus lacks some of these pictures";
}

}  // namespace
}  // namespace vx
