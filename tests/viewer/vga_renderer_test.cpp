// The page drawn into video memory: pixel values per kind of character, the
// blend colours and their palette entries, the picture's place and bank
// splits, and scrolling, checked on the adapter's frame.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "viewer/busy_sprite.h"
#include "viewer/vga_renderer.h"
#include "viewer_test_support.h"

namespace vx {
namespace {

using testing::PixelAt;
using testing::TestPage;

// A renderer in `mode` on a fresh 1 MB VESA adapter.
struct RenderedView {
  // The page is drawn while this constructor runs, so a test has to put its cells on the page
  // before it builds a RenderedView.
  RenderedView(const TestPage& page, ViewMode mode) : renderer(adapter, page.View()) {
    renderer.Start();
    // EXPECT is used because gtest's ASSERT macros return from the function they stand in and
    // cannot be used in a constructor. After a failure here the test runs on, and its pixel checks
    // fail too.
    EXPECT_EQ(renderer.SetViewMode(mode), VgaRenderer::ModeChange::Changed);
  }
  // The upper and lower pixel of cell `column` of screen line `pair`.
  uint8_t Upper(int column, int pair) const { return PixelAt(adapter, renderer.LeftEdge() + column, 2 * pair); }
  // A cell is one pixel wide and two pixel rows high: pair 51 lies on rows 102 and 103. The pair
  // counts from the top of the screen, so once the view has scrolled, pair 0 shows page line
  // TopLine().
  uint8_t Lower(int column, int pair) const { return PixelAt(adapter, renderer.LeftEdge() + column, 2 * pair + 1); }

  // Must stay declared before the renderer: members are initialised in the order of their
  // declaration, and the renderer is built from the adapter.
  VideoAdapter adapter;
  VgaRenderer renderer;
};

// The low four bits of the attribute are the foreground and the high four the background, so 1Ch
// is colour 12 on colour 1. The two pixels are the palette entries expected, which for the text
// colours are the colour numbers themselves.
struct CellCase {
  uint8_t character;
  uint8_t attribute;
  uint8_t upper;
  uint8_t lower;
  const char* what;
};

TEST(VgaRenderer, EachKindOfCharacterGivesItsPixels) {
  const CellCase cases[] = {
      {0xDF, 0x1C, 12, 1, "upper half block: foreground above"},
      {0xDC, 0x1C, 1, 12, "lower half block: background above"},
      {0xC4, 0x1E, 1, 14, "a line across the lower half"},
      {0xDA, 0x2B, 2, 11, "a corner"},
      {0x20, 0x40, 4, 4, "space: its background"},
      {0x00, 0x40, 0, 0, "character 0 is black whatever its colours"},
      {0x0A, 0x4E, 0, 0, "a control character"},
      {0x1F, 0x4E, 0, 0, "character 1Fh"},
      {0xFF, 0x4E, 0, 0, "character FFh"},
      {0x20, 0x9F, 9, 9, "the blink bit is a bright background"},
      {0xDB, 0x1E, 14, 14, "full block: its foreground"},
      {0xB3, 0x1E, 14, 14, "a vertical line"},
      {0xD9, 0x1E, 14, 14, "a corner not in the lower-half list"},
      {'A', 0x1E, 14, 1, "a letter: foreground above, background below"},
      {0x01, 0x1E, 14, 1, "a smiley"},
  };
  TestPage page(80, 999);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    page.Put(i, 0, Cell{cases[i].character, cases[i].attribute});
  }
  RenderedView view(page, ViewMode::View320);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    EXPECT_EQ(view.Upper(i, 0), cases[i].upper) << cases[i].what;
    EXPECT_EQ(view.Lower(i, 0), cases[i].lower) << cases[i].what;
  }
}

// A shaded cell becomes one mixed colour in both its pixels. Each new mix takes the next palette
// entry from 17 on, in drawing order, and a mix met before gets the entry it already has.
TEST(VgaRenderer, ShadesDefineBlendEntriesOnceEach) {
  TestPage page(80, 999);
  const uint8_t shades[] = {0xB0, 0xB1, 0xB2, 0xDD, 0xDE, 0xB0, 0xB2};
  for (int i = 0; i < static_cast<int>(std::size(shades)); ++i) page.Put(i, 0, Cell{shades[i], 0x0F});
  // Light white on white and a black blend, on a later line.
  page.Put(0, 1, Cell{0xB0, 0xFF});
  // Black over black mixes to black, for which entry 16 stands ready, so this cell takes no new
  // entry and the count below ends at 20, not 21.
  page.Put(1, 1, Cell{0xB1, 0x00});
  RenderedView view(page, ViewMode::View320);

  // B0h, B1h and B2h take 17, 18 and 19. The half blocks DDh and DEh are mixed like the medium
  // shade B1h and share its 18, and the last two cells find 17 and 19 again.
  const uint8_t expected[] = {17, 18, 19, 18, 18, 17, 19};
  for (int i = 0; i < static_cast<int>(std::size(shades)); ++i) {
    EXPECT_EQ(view.Upper(i, 0), expected[i]) << "cell " << i;
    EXPECT_EQ(view.Lower(i, 0), expected[i]) << "cell " << i;
  }
  EXPECT_EQ(view.Upper(0, 1), 20) << "white on white";
  EXPECT_EQ(view.Upper(1, 1), 16) << "a black blend is entry 16, black already";
  // The count is the number of the last entry taken, not how many were taken: four blends on top
  // of entry 16 give 20.
  EXPECT_EQ(view.renderer.FillCount(), 20);
  const DacPalette& dac = view.adapter.Palette();
  // DAC levels run from 0 to 63. White on black gives 63/4 = 15, 63/2 = 31 and 3*63/4 = 47. Light
  // white on white gives 15 + 47 = 62, because each part is rounded down by itself, so it is not
  // plain white and needs an entry of its own.
  EXPECT_EQ(dac[17], (DacColour{15, 15, 15}));
  EXPECT_EQ(dac[18], (DacColour{31, 31, 31}));
  EXPECT_EQ(dac[19], (DacColour{47, 47, 47}));
  EXPECT_EQ(dac[20], (DacColour{62, 62, 62}));
}

// The arguments are foreground, background and shade. Light takes a quarter of the foreground,
// Medium a half and Dark three quarters, with the background making up the rest.
TEST(VgaRenderer, BlendTableComputesEachComponent) {
  EXPECT_EQ(BlendColour(15, 0, Shade::Light), (DacColour{15, 15, 15}));
  EXPECT_EQ(BlendColour(15, 0, Shade::Medium), (DacColour{31, 31, 31}));
  EXPECT_EQ(BlendColour(15, 15, Shade::Light), (DacColour{62, 62, 62}));
  // Brown (42,21,0) over bright blue (21,21,63): 42/4+63/4*3... per component.
  EXPECT_EQ(BlendColour(6, 9, Shade::Dark), (DacColour{3 * 42 / 4 + 21 / 4, 3 * 21 / 4 + 21 / 4, 0 + 63 / 4}));
  // Worked out, this is (10 + 15, 5 + 15, 47) = (25, 20, 47), and the dark blend above is (31 + 5,
  // 15 + 5, 15) = (36, 20, 15). The factor 3 is applied before the division: 3*42/4 is 31, where
  // 3*(42/4) would be 30.
  EXPECT_EQ(BlendColour(6, 9, Shade::Light), (DacColour{42 / 4 + 3 * 21 / 4, 21 / 4 + 3 * 21 / 4, 3 * 63 / 4}));
}

// A page of its own colours: the text colours' registers hold them, and the
// blends mix them.
TEST(VgaRenderer, APagesOwnColoursAreLoadedAndBlended) {
  TestPage page(80, 999);
  page.Put(0, 0, Cell{0xDB, 0x0E});
  page.Put(1, 0, Cell{0xB1, 0x1E});
  // The colours are changed in this copy of the view and before the renderer is built from it.
  // Entries left alone, such as 4 below, must still load the base palette.
  ViewedPage viewed = page.View();
  viewed.colours[1] = DacColour{10, 20, 30};
  viewed.colours[14] = DacColour{50, 40, 2};
  VideoAdapter adapter;
  VgaRenderer renderer(adapter, viewed);
  renderer.Start();
  ASSERT_EQ(renderer.SetViewMode(ViewMode::View640), VgaRenderer::ModeChange::Changed);
  const DacPalette& dac = adapter.Palette();
  EXPECT_EQ(dac[1], (DacColour{10, 20, 30}));
  EXPECT_EQ(dac[14], (DacColour{50, 40, 2}));
  EXPECT_EQ(dac[4], kBasePalette[4]);
  EXPECT_EQ(PixelAt(adapter, renderer.LeftEdge(), 0), 14);
  // The entry is read from the drawn pixel, so the check does not depend on which number the blend
  // was given.
  const uint8_t blend = PixelAt(adapter, renderer.LeftEdge() + 1, 0);
  // Colour 14 over colour 1, each halved: 25 + 5, 20 + 10 and 1 + 15.
  EXPECT_EQ(dac[blend], (DacColour{30, 30, 16}));  // the medium blend, level by level
}

// More blend colours than entries 17-255 hold: each one past the 239th takes
// entry 255 again, so the pixels drawn with it earlier change colour.
TEST(VgaRenderer, BlendsPastEntry255RedefineIt) {
  TestPage page(160, 499);
  std::vector<std::pair<Cell, DacColour>> cells;
  // Black counts as seen from the start, because a black blend uses entry 16 and would not take
  // one of the 239 entries from 17 to 255.
  std::set<std::tuple<int, int, int>> seen{{0, 0, 0}};
  const Shade shades[] = {Shade::Light, Shade::Medium, Shade::Dark};
  const uint8_t shadeCharacters[] = {0xB0, 0xB1, 0xB2};
  for (int shade = 0; shade < 3 && cells.size() < 241; ++shade) {
    for (int attribute = 0; attribute < 256 && cells.size() < 241; ++attribute) {
      const DacColour colour = BlendColour(attribute & 15, attribute >> 4, shades[shade]);
      // Different attributes can mix to the same colour, which would share an entry. Skipping
      // repeats makes each collected cell ask for a new one, so cell i gets entry 17 + i until 255
      // is reached.
      if (!seen.insert({colour.red, colour.green, colour.blue}).second) continue;
      cells.push_back({Cell{shadeCharacters[shade], static_cast<uint8_t>(attribute)}, colour});
    }
  }
  ASSERT_EQ(cells.size(), 241u);
  for (int i = 0; i < 241; ++i) page.Put(i % 160, i / 160, cells[static_cast<size_t>(i)].first);
  RenderedView view(page, ViewMode::View640);

  const auto upperOf = [&](int cell) { return view.Upper(cell % 160, cell / 160); };
  EXPECT_EQ(view.renderer.FillCount(), 255);
  // Index 237 is the 238th new colour, and 17 + 237 = 254. Its palette entry must still hold its
  // own colour after the overflow.
  EXPECT_EQ(upperOf(237), 254);
  EXPECT_EQ(upperOf(238), 255) << "the 239th new colour is the last free entry";
  EXPECT_EQ(upperOf(239), 255) << "the 240th takes entry 255 again";
  EXPECT_EQ(upperOf(240), 255) << "and so does the 241st";
  EXPECT_EQ(view.adapter.Palette()[255], cells[240].second) << "entry 255 shows the last colour";
  EXPECT_EQ(view.adapter.Palette()[254], cells[237].second);
}

// The left edge is half of what the picture leaves free: (320 - 80) / 2 = 120, or (1024 - 160) / 2
// = 432.
struct EdgeCase {
  ViewMode mode;
  int width;
  int leftEdge;
};

TEST(VgaRenderer, PictureIsCentredAcrossTheView) {
  const EdgeCase cases[] = {
      {ViewMode::View320, 80, 120},  {ViewMode::View320, 160, 80},  {ViewMode::View640, 80, 280},
      {ViewMode::View640, 160, 240}, {ViewMode::View1024, 80, 472}, {ViewMode::View1024, 160, 432},
  };
  for (const EdgeCase& c : cases) {
    // Both page shapes hold 80000 cells: 1000 lines of 80 or 500 lines of 160.
    TestPage page(c.width, c.width == 80 ? 999 : 499);
    for (int line = 0; line < 3; ++line) {
      for (int column = 0; column < c.width; ++column) page.Put(column, line, Cell{0xDB, 0x0C});
    }
    RenderedView view(page, c.mode);
    const int right = c.leftEdge + c.width - 1;
    // Three filled lines give six pixel rows. On each, the first and last picture pixels are
    // coloured and their outer neighbours black, so a shift of one pixel either way fails.
    for (int y = 0; y < 6; ++y) {
      const std::string where = "mode " + std::to_string(static_cast<int>(c.mode)) + " width " +
                                std::to_string(c.width) + " row " + std::to_string(y);
      EXPECT_EQ(PixelAt(view.adapter, c.leftEdge - 1, y), 0) << where;
      EXPECT_EQ(PixelAt(view.adapter, c.leftEdge, y), 12) << where;
      EXPECT_EQ(PixelAt(view.adapter, right, y), 12) << where;
      EXPECT_EQ(PixelAt(view.adapter, right + 1, y), 0) << where;
    }
  }
}

// Pixel row 102 of the 640-pixel view starts 16 bytes before the end of bank 0
// (102 x 640 + 240 = 65520): a 160-wide row goes on in bank 1.
TEST(VgaRenderer, RowAcrossABankEndIsWrittenInTwoPieces) {
  TestPage page(160, 499);
  // Neighbouring columns differ in colour, so a second piece that starts one cell off shows.
  // Columns 0-15 of the upper row end bank 0 and columns 16-159 begin bank 1.
  for (int column = 0; column < 160; ++column) page.Put(column, 51, Cell{0xDB, static_cast<uint8_t>(column % 15 + 1)});
  RenderedView view(page, ViewMode::View640);
  for (int column = 0; column < 160; ++column) {
    EXPECT_EQ(view.Upper(column, 51), column % 15 + 1) << "column " << column;
    EXPECT_EQ(view.Lower(column, 51), column % 15 + 1) << "column " << column;
  }
  EXPECT_EQ(view.renderer.LeftEdge() + 102 * 640, 65520);
}

// Line n shows colour (n + column) % 15 + 1 in every cell (black beyond the page).
void FillNumberedLines(TestPage& page, int width, int lastLine) {
  // Colours run from 1 to 15, so a drawn cell cannot be taken for the black beyond the page. The
  // pattern moves one column per line and repeats after 15 lines, so a view off by one to 14 lines
  // is noticed.
  for (int line = 0; line <= lastLine; ++line) {
    for (int column = 0; column < width; ++column) {
      page.Put(column, line, Cell{0xDB, static_cast<uint8_t>((line + column) % 15 + 1)});
    }
  }
}

::testing::AssertionResult ViewShowsFrom(const RenderedView& view, int width, int lastLine) {
  // Compares the adapter's pixels with the pattern of FillNumberedLines, starting at the
  // renderer's own top line, and stops at the first mismatch. It samples each seventh column, and
  // relies on the page having been filled with the same width and last line.
  const ViewModeInfo* info = InfoOf(view.renderer.Mode());
  const int top = view.renderer.TopLine();
  for (int pair = 0; pair < info->linesShown; ++pair) {
    const int line = top + pair;
    for (int column = 0; column < width; column += 7) {
      const int expected = line > lastLine ? 0 : (line + column) % 15 + 1;
      if (view.Upper(column, pair) != expected || view.Lower(column, pair) != expected) {
        return ::testing::AssertionFailure() << "T " << top << ": screen line " << pair << " column " << column
                                             << " shows " << int{view.Upper(column, pair)} << " not " << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The last top is the line count less the lines shown, rounded up to a multiple of the step. For
// 1024 pixels on 1000 lines that is 1000 - 384 = 616, so 618, which leaves two black lines at the
// bottom; on 500 lines it is 116, so 117.
struct ScrollCase {
  ViewMode mode;
  int width;
  int lastLine;
  int step;
  int lastTop;  // T after scrolling down as far as it goes
};

TEST(VgaRenderer, ScrollStepsStayMultiplesOfTheStepAndStopAtTheEnds) {
  const ScrollCase cases[] = {
      {ViewMode::View320, 80, 999, 1, 900},  {ViewMode::View640, 80, 999, 2, 800},
      {ViewMode::View1024, 80, 999, 3, 618}, {ViewMode::View320, 160, 499, 1, 400},
      {ViewMode::View640, 160, 499, 2, 300}, {ViewMode::View1024, 160, 499, 3, 117},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + " width " + std::to_string(c.width));
    TestPage page(c.width, c.lastLine);
    FillNumberedLines(page, c.width, c.lastLine);
    RenderedView view(page, c.mode);
    EXPECT_FALSE(view.renderer.ScrollUp()) << "at the top Up does nothing";
    EXPECT_EQ(view.renderer.TopLine(), 0);
    ASSERT_TRUE(view.renderer.ScrollDown());
    EXPECT_EQ(view.renderer.TopLine(), c.step);
    EXPECT_TRUE(ViewShowsFrom(view, c.width, c.lastLine));
    // Runs until ScrollDown answers false, which it must do without moving the view.
    while (view.renderer.ScrollDown()) {
      ASSERT_EQ(view.renderer.TopLine() % c.step, 0);
    }
    EXPECT_EQ(view.renderer.TopLine(), c.lastTop);
    // Lines below the last show black.
    EXPECT_TRUE(ViewShowsFrom(view, c.width, c.lastLine));
    EXPECT_FALSE(view.renderer.ScrollDown());
    EXPECT_TRUE(view.renderer.ScrollUp());
    EXPECT_EQ(view.renderer.TopLine(), c.lastTop - c.step);
    EXPECT_TRUE(ViewShowsFrom(view, c.width, c.lastLine));
    while (view.renderer.ScrollUp()) {
    }
    EXPECT_EQ(view.renderer.TopLine(), 0);
    EXPECT_TRUE(ViewShowsFrom(view, c.width, c.lastLine));
  }
}

TEST(VgaRenderer, ScrollingSwitchesBanksOnlyWhenTheBankChanges) {
  TestPage page(80, 999);
  FillNumberedLines(page, 80, 999);
  RenderedView view(page, ViewMode::View1024);
  // Taken after the first drawing, so that the window calls for the full picture are not counted
  // with those of the scroll.
  const int callsBefore = view.adapter.WindowCalls();
  ASSERT_TRUE(view.renderer.ScrollDown());
  // 762 pixel rows are each read and written again 6 rows higher: the window
  // moves there and back only for the 6 rows that cross each of the 11
  // boundaries between the 12 banks (143 calls), not for every row.
  EXPECT_LE(view.adapter.WindowCalls() - callsBefore, 150);
}

TEST(VgaRenderer, SameViewAgainChangesNothing) {
  TestPage page(80, 999);
  FillNumberedLines(page, 80, 999);
  // Put after the fill, which would overwrite it. It is the one blend on the page and takes entry
  // 17; neither the scroll that moves it out of view nor the repeated mode may change that count.
  page.Put(0, 0, Cell{0xB0, 0x0F});
  RenderedView view(page, ViewMode::View640);
  ASSERT_TRUE(view.renderer.ScrollDown());
  EXPECT_EQ(view.renderer.SetViewMode(ViewMode::View640), VgaRenderer::ModeChange::Unchanged);
  EXPECT_EQ(view.renderer.TopLine(), 2);
  EXPECT_EQ(view.renderer.FillCount(), 17);
}

TEST(VgaRenderer, ModeTheAdapterLacksKeepsTheView) {
  TestPage page(80, 999);
  FillNumberedLines(page, 80, 999);
  VideoAdapter::Options options;
  // 1024 x 768 needs 768 KB at one byte a pixel, while 640 x 400 needs 250 KB and still works.
  options.memoryKb = 512;  // too little for 1024 x 768
  VideoAdapter adapter(options);
  VgaRenderer renderer(adapter, page.View());
  renderer.Start();
  ASSERT_EQ(renderer.SetViewMode(ViewMode::View640), VgaRenderer::ModeChange::Changed);
  ASSERT_TRUE(renderer.ScrollDown());
  // The pixels are copied out here so that the frame after the failed switch can be compared with
  // them. The renderer's mode and top line and the adapter's mode must stay as well.
  const std::vector<uint8_t> before(adapter.VisibleFrame().pixels.begin(), adapter.VisibleFrame().pixels.end());
  EXPECT_EQ(renderer.SetViewMode(ViewMode::View1024), VgaRenderer::ModeChange::Failed);
  EXPECT_EQ(renderer.Mode(), ViewMode::View640);
  EXPECT_EQ(renderer.TopLine(), 2);
  EXPECT_EQ(adapter.Mode(), VideoAdapter::kVesa640x400);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), adapter.VisibleFrame().pixels.begin()));
}

TEST(VgaRenderer, NoViewForAnUnknownSetting) {
  EXPECT_EQ(ViewModeFromSetting(0), ViewMode::View320);
  EXPECT_EQ(ViewModeFromSetting(1), ViewMode::View640);
  EXPECT_EQ(ViewModeFromSetting(2), ViewMode::View1024);
  EXPECT_EQ(ViewModeFromSetting(3), ViewMode::None);
  TestPage page(80, 999);
  VideoAdapter adapter;
  VgaRenderer renderer(adapter, page.View());
  renderer.Start();
  // Without a view there is nothing to switch to, so the adapter must be left in text mode.
  EXPECT_EQ(renderer.SetViewMode(ViewMode::None), VgaRenderer::ModeChange::Failed);
  EXPECT_FALSE(adapter.InGraphicsMode());
}

// Counters 1, 8, 16 and 24 select frames 0 to 3; the others tried give -1, meaning no new frame.
// In a row, 7 is the outline, 8 the filling and 0 empty.
TEST(BusySprite, FramesFollowTheCounter) {
  EXPECT_EQ(BusySprite::FrameAt(1), 0);
  EXPECT_EQ(BusySprite::FrameAt(8), 1);
  EXPECT_EQ(BusySprite::FrameAt(16), 2);
  EXPECT_EQ(BusySprite::FrameAt(24), 3);
  EXPECT_EQ(BusySprite::FrameAt(2), -1);
  EXPECT_EQ(BusySprite::FrameAt(31), -1);
  using Row = std::array<uint8_t, 9>;
  EXPECT_EQ(BusySprite::Row(0, 0), (Row{7, 7, 7, 7, 7, 7, 7, 7, 7}));
  EXPECT_EQ(BusySprite::Row(0, 1), (Row{7, 8, 8, 8, 8, 8, 8, 8, 7}));
  EXPECT_EQ(BusySprite::Row(1, 1), (Row{7, 0, 0, 0, 0, 0, 0, 0, 7}));
  EXPECT_EQ(BusySprite::Row(3, 7), (Row{0, 0, 7, 8, 8, 8, 7, 0, 0}));
  EXPECT_EQ(BusySprite::Row(2, 10), (Row{7, 8, 8, 8, 8, 8, 8, 8, 7}));
}

TEST(BusySprite, DrawnInTheCornerAndClearedAfterTheView) {
  TestPage page(80, 999);
  RenderedView view(page, ViewMode::View1024);
  // The sprite covers 9 x 12 pixels from the top left corner. Drawing the view has ended by now,
  // so no part of it may remain there.
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 9; ++x) ASSERT_EQ(PixelAt(view.adapter, x, y), 0) << "left after drawing at " << x << "," << y;
  }
  view.renderer.BusyStep(8);
  EXPECT_EQ(PixelAt(view.adapter, 0, 1), 7);
  EXPECT_EQ(PixelAt(view.adapter, 1, 1), 0) << "frame 1: the top emptied";
  EXPECT_EQ(PixelAt(view.adapter, 1, 10), 8);
  view.renderer.BusyStep(9);
  EXPECT_EQ(PixelAt(view.adapter, 1, 10), 8) << "a counter without a frame leaves the last one";
  // Counter 0 clears the corner, unlike 9, which has no frame and leaves the picture standing.
  view.renderer.BusyStep(0);
  EXPECT_EQ(PixelAt(view.adapter, 0, 0), 0);
  EXPECT_EQ(PixelAt(view.adapter, 1, 10), 0);
}

}  // namespace
}  // namespace vx
