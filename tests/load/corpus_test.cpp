#include <gtest/gtest.h>

#include "formats/load_test_support.h"
#include "load/load_picture.h"
#include "test_editor.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The real files through the editor, the loader chosen by the extension: each
// loads or is refused, and a loaded one hands over its SAUCE record.
TEST(Corpus, EveryFileLoadsThroughTheEditor) {
  testing::TestEditor editor;
  int loaded = 0;
  const auto files = testing::FilesUnder(testing::SharedCorpus());
  if (files.empty()) GTEST_SKIP() << testing::NoCorpus();
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    editor.editor.CurrentPageInfo().sauce.bytes.fill(0xAA);
    if (LoadFile(editor.editor, path.string(), nullptr) != LoadResult::Loaded) continue;
    ++loaded;
    EXPECT_EQ(editor.editor.CurrentPageInfo().sauce.bytes, testing::TailSauce(testing::ReadFile(path)).bytes);
  }
  // Most real pictures fit the page; only the tallest are cut off.
  EXPECT_GT(loaded, static_cast<int>(files.size()) * 3 / 4);
}

}  // namespace
}  // namespace vx
