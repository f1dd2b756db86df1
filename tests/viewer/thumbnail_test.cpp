// The thumbnail a rendered picture gets is the picture the viewer draws: the
// same pixels, cell for cell, for every character in colours of every kind.
#include <gtest/gtest.h>

#include <vector>

#include "render/text_render.h"
#include "viewer/vga_renderer.h"
#include "viewer_test_support.h"

namespace vx {
namespace {

using testing::FrameColours;
using testing::RgbPicture;
using testing::TestPage;

TEST(Thumbnail, IsWhatTheViewerDraws) {
  // Every character (on four lines of 64) in each of these attributes: the
  // blink bit, bright and dark colours, equal colours.
  const uint8_t attributes[] = {0x07, 0x1E, 0x4F, 0x97, 0xF0, 0x0F, 0x7C, 0x66};
  constexpr int kWidth = 80, kLines = 4 * static_cast<int>(std::size(attributes));
  TestPage page(kWidth, 999);
  std::vector<std::vector<Cell>> lines(kLines, std::vector<Cell>(kWidth, kBlankCell));
  for (int a = 0; a < static_cast<int>(std::size(attributes)); ++a) {
    for (int character = 0; character < 256; ++character) {
      const int column = character % 64, line = 4 * a + character / 64;
      const Cell cell{static_cast<uint8_t>(character), attributes[a]};
      page.Put(column, line, cell);
      lines[static_cast<size_t>(line)][static_cast<size_t>(column)] = cell;
    }
  }
  VideoAdapter adapter;
  VgaRenderer viewer(adapter, page.View());
  viewer.Start();
  ASSERT_EQ(viewer.SetViewMode(ViewMode::View320), VgaRenderer::ModeChange::Changed);
  const RgbPicture frame = FrameColours(adapter.VisibleFrame());

  std::vector<const Cell*> pointers;
  for (const auto& line : lines) pointers.push_back(line.data());
  const RgbImage thumbnail = RenderThumbnail({pointers, kWidth});
  ASSERT_EQ(thumbnail.width, kWidth);
  ASSERT_EQ(thumbnail.height, 2 * kLines);
  for (int y = 0; y < thumbnail.height; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const size_t ours = 3 * static_cast<size_t>(y * kWidth + x);
      const size_t theirs = 3 * static_cast<size_t>(y * frame.width + viewer.LeftEdge() + x);
      const std::vector<uint8_t> expected(frame.rgb.begin() + theirs, frame.rgb.begin() + theirs + 3);
      const std::vector<uint8_t> actual(thumbnail.pixels.begin() + ours, thumbnail.pixels.begin() + ours + 3);
      ASSERT_EQ(actual, expected) << "cell " << lines[y / 2][x] << " at " << x << "," << y / 2;
    }
  }
}

}  // namespace
}  // namespace vx
