#include "platform/terminal/graphics_presenter.h"

#include <gtest/gtest.h>

#include <optional>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "vterm_screen.h"

namespace vx {
namespace {

using testing::VtermScreen;

// A frame of the adapter's default colours, pixels set by the test.
struct TestFrame {
  TestFrame(int width, int height) : width(width), height(height), pixels(static_cast<size_t>(width * height)) {}
  void Fill(int left, int top, int right, int bottom, uint8_t value) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) pixels[static_cast<size_t>(y * width + x)] = value;
    }
  }
  GraphicsFrame Frame() const { return {width, height, pixels, &palette}; }

  int width;
  int height;
  std::vector<uint8_t> pixels;
  DacPalette palette = DefaultDacPalette();
};

struct PresentedFrame {
  explicit PresentedFrame(GraphicsOutput output = GraphicsOutput::Symbols,
                          ColourMode colours = ColourMode::TrueColour, int columns = 80, int rows = 25)
      : presenter(output, colours), terminal(columns, rows) {
    presenter.SetTerminalSize({columns, rows, 0, 0});
  }
  std::string Present(const TestFrame& frame, std::string_view caption = "caption") {
    presenter.SetFrame(frame.Frame(), caption);
    std::string out;
    presenter.Present(out);
    terminal.Feed(out);
    return out;
  }
  // The colour a cell shows all over (a space's background, a full block's
  // foreground, any symbol in one colour); none for a cell of two colours.
  std::optional<Rgb> Shown(int column, int row) const {
    const Rgb foreground = terminal.ToRgb(terminal.Foreground(column, row));
    const Rgb background = terminal.ToRgb(terminal.Background(column, row));
    const char32_t symbol = terminal.Character(column, row);
    if (symbol == U' ' || foreground == background) return background;
    if (symbol == U'█') return foreground;
    return std::nullopt;
  }

  GraphicsPresenter presenter;
  VtermScreen terminal;
};

constexpr Rgb kBrightRed{0xFF, 0x55, 0x55};
constexpr Rgb kBlue{0x00, 0x00, 0xAA};

TEST(GraphicsPresenter, SymbolsShowTheFrameFittedAboveTheCaption) {
  TestFrame frame(320, 200);
  frame.Fill(0, 0, 160, 200, 12);
  frame.Fill(160, 0, 320, 200, 1);
  PresentedFrame presented;
  presented.Present(frame, "320x200  lines 1-100 of 1000");
  // 320 x 200 in cells twice as high as wide: 24 rows hold 76 columns of it,
  // centred in the 80.
  EXPECT_EQ(presented.Shown(10, 0), kBrightRed);
  EXPECT_EQ(presented.Shown(10, 23), kBrightRed);
  EXPECT_EQ(presented.Shown(70, 12), kBlue);
  EXPECT_EQ(presented.terminal.Character(1, 12), U' ') << "left of the picture";
  EXPECT_EQ(presented.terminal.Character(79, 12), U' ') << "right of the picture";
  EXPECT_EQ(presented.terminal.RowText(24), "320x200  lines 1-100 of 1000");
  EXPECT_FALSE(presented.terminal.CursorVisible());
}

TEST(GraphicsPresenter, SendsNothingForTheSameFrameAndLittleForACaption) {
  TestFrame frame(640, 400);
  frame.Fill(280, 0, 360, 400, 14);
  PresentedFrame presented;
  presented.Present(frame);
  EXPECT_EQ(presented.Present(frame), "");
  const std::string out = presented.Present(frame, "View saved as /tmp/picture.png");
  EXPECT_LT(out.size(), 120u);
  EXPECT_EQ(presented.terminal.RowText(24), "View saved as /tmp/picture.png");
}

// The viewer's scroll: a picture strip in the middle of a black frame moves.
// Only cells that changed go out (the black around the strip stays, and when
// only the lower half of the strip moves, its upper half stays too), and the
// terminal shows exactly what a fresh present of the new frame shows.
TEST(GraphicsPresenter, ChangedFrameSendsOnlyChangedCells) {
  struct Case {
    int firstRowMoved;
    double mostOfAFullPresent;
  };
  for (const Case c : {Case{0, 0.9}, Case{200, 0.55}}) {
    TestFrame frame(640, 400);
    for (int y = 0; y < 400; ++y) frame.Fill(280, y, 360, y + 1, static_cast<uint8_t>(y / 7 % 15 + 1));
    PresentedFrame presented;
    const size_t full = presented.Present(frame).size();
    for (int y = c.firstRowMoved; y < 400; ++y) {
      frame.Fill(280, y, 360, y + 1, static_cast<uint8_t>((y + 4) / 7 % 15 + 1));
    }
    const size_t changed = presented.Present(frame).size();
    EXPECT_LT(static_cast<double>(changed), c.mostOfAFullPresent * static_cast<double>(full))
        << "moved from row " << c.firstRowMoved;

    PresentedFrame fresh;
    fresh.Present(frame);
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        ASSERT_EQ(presented.terminal.Character(column, row), fresh.terminal.Character(column, row))
            << column << "," << row;
        ASSERT_EQ(presented.Shown(column, row), fresh.Shown(column, row)) << column << "," << row;
      }
    }
  }
}

// The characters `out` prints (outside its escape sequences).
int PrintedCharacters(std::string_view out) {
  int printed = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b' && i + 1 < out.size() && out[i + 1] == '[') {
      for (i += 2; i < out.size() && (out[i] < 0x40 || out[i] > 0x7E);) ++i;
      continue;
    }
    if ((static_cast<unsigned char>(out[i]) & 0xC0) != 0x80) ++printed;
  }
  return printed;
}

// A scroll step of dense art sends only the cells whose look changes: a cell
// that only changed the foreground of a space, or the background of a full
// block, is not sent again.
TEST(GraphicsPresenter, ScrollSendsOnlyCellsThatLookDifferent) {
  TestFrame frame(640, 400);
  // Text cells of 8 x 16 pixels, as the viewer draws them: some in one colour,
  // some speckled in two.
  auto paint = [&](int shift) {
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 640; ++x) {
        const unsigned cell = static_cast<unsigned>((y + shift) / 16 * 80 + x / 8) * 2654435761u;
        const unsigned pixel = static_cast<unsigned>((y + shift) * 640 + x) * 2246822519u;
        const bool speckle = (cell >> 20) % 2 == 1 && (pixel >> 16) % 3 == 0;
        frame.Fill(x, y, x + 1, y + 1, static_cast<uint8_t>(speckle ? (cell >> 8) % 16 : (cell >> 12) % 16));
      }
    }
  };
  paint(0);
  PresentedFrame presented;
  presented.Present(frame);
  auto look = [&](int column, int row) {
    const VtermScreen& t = presented.terminal;
    const char32_t symbol = t.Character(column, row);
    const Rgb foreground = t.ToRgb(t.Foreground(column, row));
    const Rgb background = t.ToRgb(t.Background(column, row));
    return std::tuple(symbol, symbol == U' ' ? Rgb{} : foreground, symbol == U'\u2588' ? Rgb{} : background);
  };
  using Look = decltype(look(0, 0));
  std::vector<Look> before;
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 80; ++column) before.push_back(look(column, row));
  }
  paint(16);
  const std::string out = presented.Present(frame);
  int changed = 0;
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 80; ++column) changed += look(column, row) != before[static_cast<size_t>(row * 80 + column)];
  }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(PrintedCharacters(out), changed);
}

TEST(GraphicsPresenter, SmallerTerminalShowsTheWholeFrameSmaller) {
  TestFrame frame(1024, 768);
  frame.Fill(0, 0, 1024, 768, 12);
  PresentedFrame presented(GraphicsOutput::Symbols, ColourMode::TrueColour, 40, 10);
  presented.Present(frame, "a caption longer than the terminal is wide, cut");
  // 1024 x 768 in 9 rows: 24 columns, centred.
  EXPECT_EQ(presented.Shown(8, 0), kBrightRed);
  EXPECT_EQ(presented.Shown(31, 8), kBrightRed);
  EXPECT_EQ(presented.terminal.Character(7, 4), U' ');
  EXPECT_EQ(presented.terminal.Character(32, 4), U' ');
  EXPECT_EQ(presented.terminal.RowText(9), "a caption longer than the terminal is w");

  presented.presenter.SetTerminalSize({80, 25, 0, 0});
  VtermScreen larger(80, 25);
  std::string out;
  presented.presenter.Present(out);
  larger.Feed(out);
  EXPECT_EQ(larger.Character(0, 12), U' ');
  EXPECT_EQ(larger.RowText(24), "a caption longer than the terminal is wide, cut") << "a resize draws everything";
}

// The palette indexes that "38;5;n" and "48;5;n" select in `out`.
std::vector<int> PaletteIndexes(const std::string& out) {
  std::vector<int> indexes;
  for (size_t at = out.find("8;5;"); at != std::string::npos; at = out.find("8;5;", at + 1)) {
    indexes.push_back(std::stoi(out.substr(at + 4, 3)));
  }
  return indexes;
}

// 256 colours: never the 16 theme colours, whose shades no one can know.
TEST(GraphicsPresenter, ColourModesUseTheirOwnCodes) {
  TestFrame frame(320, 200);
  for (int x = 0; x < 320; ++x) frame.Fill(x, 0, x + 1, 200, static_cast<uint8_t>(x / 20));
  PresentedFrame palette(GraphicsOutput::Symbols, ColourMode::Palette256);
  const std::string out256 = palette.Present(frame);
  const std::vector<int> indexes = PaletteIndexes(out256);
  ASSERT_FALSE(indexes.empty());
  EXPECT_GE(*std::min_element(indexes.begin(), indexes.end()), 16);
  EXPECT_EQ(out256.find("8;2;"), std::string::npos);
  PresentedFrame ansi(GraphicsOutput::Symbols, ColourMode::Ansi16);
  const std::string out16 = ansi.Present(frame);
  EXPECT_EQ(out16.find("8;5;"), std::string::npos);
  EXPECT_EQ(out16.find("8;2;"), std::string::npos);
  EXPECT_EQ(ansi.Shown(3, 5), ansi.terminal.ToRgb(ansi.terminal.Background(0, 24))) << "black, like the caption's";
}

TEST(GraphicsPresenter, PixelsGoOutWholeAndKittyPicturesAreDeleted) {
  TestFrame frame(320, 200);
  frame.Fill(100, 50, 200, 150, 14);
  PresentedFrame kitty(GraphicsOutput::Kitty);
  const std::string picture = kitty.Present(frame);
  EXPECT_NE(picture.find("\x1b_Ga=d,d=A,q=2\x1b\\"), std::string::npos);
  EXPECT_LT(picture.find("\x1b_Ga=d"), picture.find("\x1b_Ga=T")) << "the old picture goes before the new one";
  EXPECT_EQ(kitty.Present(frame), "");
  std::string cleared;
  kitty.presenter.Clear(cleared);
  EXPECT_NE(cleared.find("\x1b_Ga=d"), std::string::npos);

  PresentedFrame sixel(GraphicsOutput::Sixel);
  const std::string sixels = sixel.Present(frame);
  EXPECT_NE(sixels.find("\x1bP"), std::string::npos);
  EXPECT_EQ(sixel.terminal.RowText(24), "caption");
}

// Sizes a terminal reports are not trusted: a cell or a window of absurd size
// in pixels (an answer to CSI 16 t, the window's pixel size, a huge real
// terminal) never reaches libchafa, whose allocations end the process when
// they fail. Pixels go out only for cells of at most 64 x 128 pixels and a
// picture of at most 4096 x 4096; beyond, the frame goes out as symbols, and
// symbols never make a picture of more than 512 x 512 cells.
TEST(GraphicsPresenter, AbsurdTerminalSizesFallBackToSymbols) {
  struct Case {
    GraphicsOutput output;
    TerminalGeometry geometry;
    bool pixels;  // whether the frame still goes out as pixels
  };
  const Case cases[] = {
      {GraphicsOutput::Sixel, {80, 25, 10, 20}, true},
      {GraphicsOutput::Sixel, {80, 25, 64, 128}, false},  // a picture wider than 4096
      {GraphicsOutput::Sixel, {40, 20, 64, 128}, true},
      {GraphicsOutput::Sixel, {80, 25, 65, 20}, false},
      {GraphicsOutput::Sixel, {80, 25, 10, 129}, false},
      {GraphicsOutput::Sixel, {80, 25, 1 << 20, 1 << 20}, false},
      {GraphicsOutput::Sixel, {80, 25, 0x7FFFFFFF, 0x7FFFFFFF}, false},
      {GraphicsOutput::Kitty, {80, 25, 0x7FFFFFFF, 1}, false},
      {GraphicsOutput::Sixel, {1000, 500, 10, 20}, false},
      {GraphicsOutput::Symbols, {65535, 65535, 0, 0}, false},
      {GraphicsOutput::Symbols, {80, 25, 0x7FFFFFFF, 0x7FFFFFFF}, false},
  };
  TestFrame frame(640, 400);
  frame.Fill(0, 0, 640, 400, 12);
  for (const Case& c : cases) {
    const TerminalGeometry& g = c.geometry;
    SCOPED_TRACE(::testing::Message() << g.columns << "x" << g.rows << " cells of " << g.cellWidth << "x"
                                      << g.cellHeight);
    GraphicsPresenter presenter(c.output, ColourMode::TrueColour);
    presenter.SetTerminalSize(g);
    presenter.SetFrame(frame.Frame(), "caption");
    std::string out;
    presenter.Present(out);
    const bool pixels = out.find("\x1bP") != std::string::npos || out.find("\x1b_Ga=T") != std::string::npos;
    EXPECT_EQ(pixels, c.pixels);
    if (!c.pixels) {
      EXPECT_NE(out.find(";255;85;85m"), std::string::npos) << "the frame as symbols";
    }
    if (g.columns == 80 && g.rows == 25 && !c.pixels) {
      VtermScreen terminal(80, 25);
      terminal.Feed(out);
      const bool space = terminal.Character(40, 10) == U' ';
      EXPECT_EQ(terminal.ToRgb(space ? terminal.Background(40, 10) : terminal.Foreground(40, 10)), kBrightRed);
      EXPECT_EQ(terminal.RowText(24), "caption");
    }
  }
}

}  // namespace
}  // namespace vx
