#include <gtest/gtest.h>

#include <algorithm>

#include "formats/ansi_loader.h"
#include "formats/binary_loader.h"
#include "formats/format_table.h"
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

}  // namespace
}  // namespace vx
