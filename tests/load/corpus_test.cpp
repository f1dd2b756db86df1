#include <gtest/gtest.h>

#include <algorithm>

#include "formats/ansi_loader.h"
#include "formats/binary_loader.h"
#include "formats/pcboard_loader.h"
#include "load/load_picture.h"
#include "load_test_support.h"
#include "test_editor.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool SamePage(const PageBuffer& a, const PageBuffer& b) {
  for (int line = 0; line <= a.LastLine(); ++line) {
    for (int column = 0; column < a.Width(); ++column) {
      if (a.At(column, line) != b.At(column, line)) return false;
    }
  }
  return true;
}

// Every input goes through every loader on both canvas shapes; the memory and
// the file reading give the same page.
void LoadThroughEveryLoader(const std::vector<fs::path>& files) {
  PageBuffer narrow(80, 999), wide(160, 499), fromFile(80, 999);
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    const auto bytes = testing::ReadFile(path);
    LoadMonitor monitor;
    for (PageBuffer* page : {&narrow, &wide}) {
      LoadPcBoard(bytes, page->View(), monitor);
      EXPECT_EQ(LoadBinary(bytes, page->View()), LoadResult::Loaded);
      LoadAnsi(bytes, page->View(), monitor);
    }
    const LoadResult fromMemory = LoadAnsi(bytes, narrow.View(), monitor);
    FileSource source(path.string());
    if (!source.IsOpen() && !fs::exists(path)) continue;  // a fuzzer running meanwhile dropped it
    ASSERT_TRUE(source.IsOpen());
    EXPECT_EQ(LoadAnsi(source, fromFile.View(), monitor), fromMemory);
    EXPECT_TRUE(SamePage(narrow, fromFile));
  }
}

// The real art lies beside the source, not in it: a checkout without it skips
// the tests that need it, saying why.
std::string NoCorpus() { return "no art corpus at " + testing::SharedCorpus().lexically_normal().string(); }

// The regression fixtures and the inputs the fuzzers kept, in every checkout.
TEST(Corpus, EveryFixtureAndFuzzInputLoadsThroughEveryLoader) {
  std::vector<fs::path> files;
  for (const fs::path& folder : {testing::SourceDirectory() / "tests" / "load" / "fixtures",
                                 testing::SourceDirectory() / "fuzz" / "corpus"}) {
    const auto more = FilesUnder(folder);
    files.insert(files.end(), more.begin(), more.end());
  }
  ASSERT_GT(files.size(), 5u) << "no fixtures under " << testing::SourceDirectory();
  LoadThroughEveryLoader(files);
}

TEST(Corpus, EveryFileLoadsThroughEveryLoader) {
  const auto files = FilesUnder(testing::SharedCorpus());
  if (files.empty()) GTEST_SKIP() << NoCorpus();
  LoadThroughEveryLoader(files);
}

// The real files through the editor, the loader chosen by the extension: each
// loads or is refused, and a loaded one hands over its SAUCE record.
TEST(Corpus, EveryFileLoadsThroughTheEditor) {
  testing::TestEditor editor;
  int loaded = 0;
  const auto files = FilesUnder(testing::SharedCorpus());
  if (files.empty()) GTEST_SKIP() << NoCorpus();
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    editor.editor.CurrentPageInfo().sauce.bytes.fill(0xAA);
    if (LoadFile(editor.editor, path.string(), LoadFormat::Auto) != LoadResult::Loaded) continue;
    ++loaded;
    EXPECT_EQ(editor.editor.CurrentPageInfo().sauce.bytes, testing::TailSauce(testing::ReadFile(path)).bytes);
  }
  // Most real pictures fit the page; only the tallest are cut off.
  EXPECT_GT(loaded, static_cast<int>(files.size()) * 3 / 4);
}

}  // namespace
}  // namespace vx
