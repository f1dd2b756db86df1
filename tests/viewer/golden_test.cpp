// Real pictures from the shared corpus in every view, compared pixel for pixel
// with the pictures kept in golden/ (each looked at when it was made). With
// VX_UPDATE_GOLDEN=1 in the environment the golden pictures are written anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "load/load_picture.h"
#include "test_editor.h"
#include "viewer/frame_png.h"
#include "viewer/vga_renderer.h"
#include "viewer_test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

fs::path SourceDirectory() {
  const char* source = std::getenv("VX_SOURCE_DIR");
  return fs::path(source != nullptr ? source : ".");
}

struct GoldenPicture {
  const char* corpusPath;
  const char* name;
  bool wide;  // loaded into the 160-column canvas
};

const GoldenPicture kPictures[] = {
    {"ansilove/examples/fil-ping.ans", "fil-ping", false},
    {"retrotxtgo/static/bbs/testcase.ans", "testcase-160", true},
};

struct GoldenView {
  ViewMode mode;
  int stepsDown;
  const char* suffix;
};

const GoldenView kViews[] = {
    {ViewMode::View320, 0, "320"},
    {ViewMode::View640, 0, "640"},
    {ViewMode::View1024, 0, "1024"},
};

// Loads the picture and compares (or writes) one golden view of it.
void CheckGolden(const GoldenPicture& picture, const GoldenView& view) {
  const fs::path corpusFile = SourceDirectory() / ".." / "shared" / "corpus" / picture.corpusPath;
  if (!fs::exists(corpusFile)) GTEST_SKIP() << "no corpus picture at " << corpusFile;
  testing::TestEditor test(testing::EditorOptions{.configure = picture.wide ? testing::WideCanvas : nullptr});
  ASSERT_EQ(LoadFile(test.editor, corpusFile.string(), nullptr), LoadResult::Loaded);

  VideoAdapter adapter;
  VgaRenderer renderer(adapter,
                       ViewedPage{test.editor.pages.workingLines, test.State().canvasWidth, test.State().lastLine});
  renderer.Start();
  ASSERT_EQ(renderer.SetViewMode(view.mode), VgaRenderer::ModeChange::Changed);
  for (int step = 0; step < view.stepsDown; ++step) ASSERT_TRUE(renderer.ScrollDown());

  const fs::path golden =
      SourceDirectory() / "tests" / "viewer" / "golden" / (std::string(picture.name) + "-" + view.suffix + ".png");
  const char* update = std::getenv("VX_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    const std::vector<uint8_t> png = EncodeFramePng(adapter.VisibleFrame());
    std::ofstream(golden, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                 static_cast<std::streamsize>(png.size()));
  }
  const testing::RgbPicture expected = testing::ReadPngColours(golden);
  ASSERT_GT(expected.width, 0) << "cannot read " << golden;
  EXPECT_EQ(testing::PictureDifference(expected, testing::FrameColours(adapter.VisibleFrame())), "") << golden;
}

TEST(GoldenViews, CorpusPicturesInEveryView) {
  for (const GoldenPicture& picture : kPictures) {
    for (const GoldenView& view : kViews) {
      SCOPED_TRACE(std::string(picture.name) + " " + view.suffix);
      CheckGolden(picture, view);
    }
  }
}

// The view the end-to-end test saves: F2, then one step down.
TEST(GoldenViews, ScrolledViewOfTheEndToEndTest) { CheckGolden(kPictures[0], {ViewMode::View640, 1, "640-down"}); }

}  // namespace
}  // namespace vx
