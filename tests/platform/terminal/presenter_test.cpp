#include "platform/terminal/presenter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/cp437.h"
#include "vterm_screen.h"

namespace vx {
namespace {

using testing::VtermScreen;

// The VGA text colours, written out here independently of the code under test.
constexpr uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                               0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// The ANSI colour number (SGR 30+n / 90+n-8) of each VGA colour.
constexpr int kAnsiOfVga[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// xterm's fixed palette, indexes 16-255 (libvterm 0.1.4 has an older cube of
// its own, so its conversion cannot serve as the reference).
Rgb XtermColour(int index) {
  if (index >= 232) {
    const auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  static constexpr uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

const char* ModeName(ColourMode mode) {
  switch (mode) {
    case ColourMode::TrueColour: return "TrueColour";
    case ColourMode::Palette256: return "Palette256";
    case ColourMode::Ansi16: return "Ansi16";
  }
  return "?";
}

::testing::AssertionResult ShowsColour(const VtermScreen& terminal, VTermColor colour, int vga, ColourMode mode) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return ::testing::AssertionFailure() << "the theme's default colour instead of VGA colour " << vga;
  }
  const uint32_t want = kVga[vga];
  const int wantRed = want >> 16, wantGreen = want >> 8 & 0xFF, wantBlue = want & 0xFF;
  switch (mode) {
    case ColourMode::TrueColour: {
      if (!VTERM_COLOR_IS_RGB(&colour)) return ::testing::AssertionFailure() << "not a 24-bit colour";
      const Rgb rgb = terminal.ToRgb(colour);
      if (rgb.red == wantRed && rgb.green == wantGreen && rgb.blue == wantBlue) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "rgb " << int(rgb.red) << "," << int(rgb.green) << ","
                                           << int(rgb.blue) << " for VGA colour " << vga;
    }
    case ColourMode::Palette256: {
      if (!VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx < 16) {
        return ::testing::AssertionFailure() << "not a fixed 256-palette colour (index 16-255) for " << vga;
      }
      const Rgb rgb = XtermColour(colour.indexed.idx);
      const bool close = std::abs(rgb.red - wantRed) <= 10 && std::abs(rgb.green - wantGreen) <= 10 &&
                         std::abs(rgb.blue - wantBlue) <= 10;
      if (close) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "palette index " << int(colour.indexed.idx) << " far from VGA colour "
                                           << vga;
    }
    case ColourMode::Ansi16:
      if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx == kAnsiOfVga[vga]) {
        return ::testing::AssertionSuccess();
      }
      return ::testing::AssertionFailure() << "ANSI colour " << int(colour.indexed.idx) << " for VGA colour " << vga;
  }
  return ::testing::AssertionFailure();
}

struct ShownColours {
  int foreground;
  int background;
};

ShownColours ExpectedColours(uint8_t attribute, bool blink, BlinkPhase phase) {
  if (!blink) return {attribute & 15, attribute >> 4};
  const int background = attribute >> 4 & 7;
  const bool hidden = (attribute & 0x80) != 0 && phase == BlinkPhase::Hidden;
  return {hidden ? background : attribute & 15, background};
}

// Every shown cell of `screen` on `terminal`, with the logical cell
// (column + columnOffset, row + rowOffset) at terminal cell (column, row), as
// a person sees it: a space shows no foreground and a full block no background
// (though never the theme's), except under a visible cursor, which terminals
// draw in the colours of its cell.
::testing::AssertionResult Shows(const VtermScreen& terminal, const TextScreen& screen, ColourMode mode,
                                 BlinkPhase phase, const Viewport& view) {
  const bool cursorShown = (screen.CursorShape() & TextScreen::kCursorHidden) == 0;
  for (int row = 0; row < view.rows; ++row) {
    for (int column = 0; column < view.columns; ++column) {
      const Cell cell = screen.At(column + view.columnOffset, row + view.rowOffset);
      const ShownColours colours = ExpectedColours(cell.attribute, screen.Blink(), phase);
      const char32_t override = screen.Glyph(cell.character);
      const char32_t glyph = override != 0 ? override : Cp437ToUnicode(cell.character);
      const bool underCursor = cursorShown && column + view.columnOffset == screen.CursorColumn() - 1 &&
                               row + view.rowOffset == screen.CursorRow() - 1;
      const bool foregroundShows = underCursor || glyph != U' ';
      const bool backgroundShows = underCursor || glyph != U'\u2588';
      const VTermColor background = terminal.Background(column, row);
      ::testing::AssertionResult result = ::testing::AssertionSuccess();
      if (terminal.Character(column, row) != glyph) {
        result = ::testing::AssertionFailure() << "character U+" << std::hex
                                               << static_cast<uint32_t>(terminal.Character(column, row)) << std::dec;
      } else if (foregroundShows &&
                 !(result = ShowsColour(terminal, terminal.Foreground(column, row), colours.foreground, mode))) {
        result << " (foreground)";
      } else if (backgroundShows && !(result = ShowsColour(terminal, background, colours.background, mode))) {
        result << " (background)";
      } else if (VTERM_COLOR_IS_DEFAULT_BG(&background)) {
        result = ::testing::AssertionFailure() << "the theme's background";
      }
      if (!result) return result << " at terminal cell " << column << "," << row << " for " << cell << " in " << ModeName(mode);
    }
  }
  return ::testing::AssertionSuccess();
}

Viewport Whole(const TextScreen& screen) { return Viewport{0, 0, 80, screen.Rows(), -1}; }

// Every character with every attribute somewhere: cell i holds character i and
// attribute (i * 7 + i / 256) so that attributes pair with many characters.
void FillWithEverything(TextScreen& screen) {
  for (int row = 0; row < screen.Rows(); ++row) {
    for (int column = 0; column < 80; ++column) {
      const int i = row * 80 + column;
      screen.At(column, row) = Cell{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7 + i / 256)};
    }
  }
}

// Rows `top`..`bottom` (0-based) show what was `shift` rows further down
// (positive: the content moves up); the rows left behind get new cells.
void ScrollRows(TextScreen& screen, int top, int bottom, int shift, std::mt19937& random) {
  TextScreen before = screen;
  for (int row = top; row <= bottom; ++row) {
    const int from = row + shift;
    for (int column = 0; column < 80; ++column) {
      screen.At(column, row) = from >= top && from <= bottom
                                   ? before.At(column, from)
                                   : Cell{static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
    }
  }
}

class PresenterInEveryMode : public ::testing::TestWithParam<ColourMode> {};

TEST_P(PresenterInEveryMode, ShowsEveryGlyphAndColourExactly) {
  for (const int rows : {25, 50}) {
    for (const bool blink : {false, true}) {
      TextScreen screen;
      screen.SetTextMode(rows);
      screen.SetBlink(blink);
      FillWithEverything(screen);
      Presenter presenter(GetParam());
      presenter.SetTerminalSize(80, rows);
      VtermScreen terminal(80, rows);
      std::string out;
      presenter.Present(screen, BlinkPhase::Shown, out);
      terminal.Feed(out);
      EXPECT_TRUE(Shows(terminal, screen, GetParam(), BlinkPhase::Shown, Whole(screen)))
          << rows << " rows, blink " << blink;
    }
  }
}

// Random edits over many presents to one terminal: whatever the presenter
// skips, jumps over or rewrites, the terminal must end up showing the screen,
// with the cursor where the screen has it. Runs on a terminal exactly 80 wide
// (writes into the last column leave the cursor waiting to wrap) and on a wider
// one.
TEST_P(PresenterInEveryMode, IncrementalPresentsKeepTheTerminalExact) {
  for (const int terminalColumns : {80, 83}) {
    std::mt19937 random(1234 + terminalColumns);
    TextScreen screen;
    screen.SetTextMode(50);
    screen.SetBlink(false);
    Presenter presenter(GetParam());
    presenter.SetTerminalSize(terminalColumns, 50);
    VtermScreen terminal(terminalColumns, 50);
    auto pick = [&random](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
    for (int round = 0; round < 60; ++round) {
      if (pick(3) == 0) {
        // Part of the screen moved up or down by a few rows, new rows came in.
        const int shift = (1 + pick(4)) * (pick(2) == 0 ? 1 : -1);
        const int top = pick(20), bottom = 30 + pick(20);
        ScrollRows(screen, top, bottom, shift, random);
      }
      const int edits = pick(12);
      int column = 0, row = 0;
      for (int edit = 0; edit < edits; ++edit) {
        // Edits a few cells apart on one row (the cursor skips or rewrites the
        // cells between), or anywhere, often in the last column; mostly in the
        // colours already there, sometimes a run or a new colour.
        if (pick(2) == 0 && column < 76) {
          column += 1 + pick(4);
        } else {
          column = pick(4) == 0 ? 79 : pick(80);
          row = pick(50);
        }
        const uint8_t attribute = pick(4) == 0 ? static_cast<uint8_t>(pick(256)) : screen.At(column, row).attribute;
        const int length = pick(5) == 0 ? 1 + pick(30) : 1;
        screen.FillCells(column, row, length, Cell{static_cast<uint8_t>(pick(256)), attribute});
      }
      screen.MoveCursor(1 + pick(80), 1 + pick(50));
      std::string out;
      presenter.Present(screen, BlinkPhase::Shown, out);
      terminal.Feed(out);
      SCOPED_TRACE(::testing::Message() << "round " << round << ", terminal width " << terminalColumns);
      ASSERT_TRUE(Shows(terminal, screen, GetParam(), BlinkPhase::Shown, Whole(screen)));
      ASSERT_EQ(terminal.CursorColumn(), screen.CursorColumn() - 1);
      ASSERT_EQ(terminal.CursorRow(), screen.CursorRow() - 1);
      // Beside the screen the terminal keeps its own blank background.
      for (int row = 0; row < 50; ++row) {
        for (int column = 80; column < terminalColumns; ++column) {
          const VTermColor background = terminal.Background(column, row);
          ASSERT_TRUE(terminal.Character(column, row) == U' ' && VTERM_COLOR_IS_DEFAULT_BG(&background))
              << "terminal cell " << column << "," << row;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PresenterInEveryMode,
                         ::testing::Values(ColourMode::TrueColour, ColourMode::Palette256, ColourMode::Ansi16),
                         [](const auto& info) { return std::string(ModeName(info.param)); });

struct PresentedScreen {
  explicit PresentedScreen(ColourMode mode = ColourMode::TrueColour, int columns = 80, int rows = 25)
      : presenter(mode), terminal(columns, rows) {
    presenter.SetTerminalSize(columns, rows);
  }
  std::string Present(BlinkPhase phase = BlinkPhase::Shown) {
    std::string out;
    presenter.Present(screen, phase, out);
    terminal.Feed(out);
    return out;
  }
  TextScreen screen;
  Presenter presenter;
  VtermScreen terminal;
};

size_t CountSgr(std::string_view bytes) {
  size_t count = 0;
  for (size_t at = bytes.find("\x1b["); at != std::string_view::npos; at = bytes.find("\x1b[", at + 1)) {
    const size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    count += end != std::string_view::npos && bytes[end] == 'm' ? 1 : 0;
  }
  return count;
}

// A space shows no foreground and a full block no background: those colours are
// not sent. The screen looks the same in every mode, with blinking cells in
// both phases and bright backgrounds, and the cell under the cursor (drawn in
// its colours by terminals) keeps both of its colours wherever the cursor goes.
TEST_P(PresenterInEveryMode, SendsNoColourThatDoesNotShow) {
  for (const bool blink : {false, true}) {
    SCOPED_TRACE(::testing::Message() << "blink " << blink);
    std::mt19937 random(99);
    TextScreen screen;
    screen.SetTextMode(25);
    screen.SetBlink(blink);
    screen.SetCursorShape(TextScreen::kCursorHidden);
    // Spaces in one background and every foreground: one colour sent for all.
    for (int column = 0; column < 80; ++column) screen.At(column, 0) = Cell{' ', static_cast<uint8_t>(0x30 | column % 16)};
    // Full blocks in one foreground on every background.
    for (int column = 0; column < 80; ++column) screen.At(column, 1) = Cell{0xDB, static_cast<uint8_t>(column % 16 << 4 | 0x0C)};
    Presenter presenter(GetParam());
    presenter.SetTerminalSize(80, 25);
    VtermScreen terminal(80, 25);
    std::string out;
    presenter.Present(screen, BlinkPhase::Shown, out);
    terminal.Feed(out);
    ASSERT_TRUE(Shows(terminal, screen, GetParam(), BlinkPhase::Shown, Whole(screen)));
    // The rest of the screen is blank in the default 0x07: one more colour.
    EXPECT_EQ(CountSgr(out), 4u) << "the reset before the clear, then colours for the spaces, the blocks and the blank rest";

    // Dense: spaces, blocks and other glyphs in every attribute, the cursor
    // visible and moving over them, both blink phases.
    const uint8_t glyphs[] = {' ', ' ', 0xDB, 0xDB, 0xB0, 0xB2, 0xDC, 'A', 0, 255};
    for (Cell& cell : screen.Cells()) cell = Cell{glyphs[random() % 10], static_cast<uint8_t>(random())};
    screen.SetCursorShape(TextScreen::kCursorNormal);
    for (int move = 0; move < 40; ++move) {
      const BlinkPhase phase = move % 4 < 2 ? BlinkPhase::Shown : BlinkPhase::Hidden;
      if (move == 20) screen.SetCursorShape(TextScreen::kCursorInsert);
      screen.MoveCursor(1 + static_cast<int>(random() % 80), 1 + static_cast<int>(random() % 25));
      out.clear();
      presenter.Present(screen, phase, out);
      terminal.Feed(out);
      SCOPED_TRACE(::testing::Message() << "move " << move);
      ASSERT_TRUE(Shows(terminal, screen, GetParam(), phase, Whole(screen)));
      ASSERT_EQ(terminal.CursorColumn(), screen.CursorColumn() - 1);
      ASSERT_EQ(terminal.CursorRow(), screen.CursorRow() - 1);
    }
  }
}

// The picture's own colours: exact in a 24-bit terminal, the nearest of the
// 256 otherwise, the terminal's 16 as ever. A change of colours sends every
// cell again, in the new colours.
TEST(Presenter, ShowsTheScreensOwnColours) {
  std::array<Rgb, 16> colours = kVgaColours;
  colours[1] = {0x12, 0x34, 0x56};
  colours[14] = {0xFE, 0xDC, 0xBA};
  for (const ColourMode mode : {ColourMode::TrueColour, ColourMode::Palette256, ColourMode::Ansi16}) {
    SCOPED_TRACE(ModeName(mode));
    PresentedScreen presented(mode);
    presented.screen.SetTextMode(25);
    presented.screen.At(3, 2) = Cell{'A', 0x1E};
    const std::string before = presented.Present();
    presented.screen.SetColours(colours);
    const std::string out = presented.Present();
    const VTermColor foreground = presented.terminal.Foreground(3, 2);
    const VTermColor background = presented.terminal.Background(3, 2);
    switch (mode) {
      case ColourMode::TrueColour: {
        EXPECT_NE(out.find("\x1b[38;2;254;220;186;48;2;18;52;86mA"), std::string::npos) << out;
        const Rgb shown = presented.terminal.ToRgb(foreground);
        EXPECT_EQ(shown, colours[14]);
        EXPECT_EQ(presented.terminal.ToRgb(background), colours[1]);
        break;
      }
      case ColourMode::Palette256:
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&foreground));
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&background));
        EXPECT_EQ(XtermColour(foreground.indexed.idx), (Rgb{255, 215, 175}));  // the nearest of the cube
        EXPECT_EQ(XtermColour(background.indexed.idx), (Rgb{0, 95, 95}));
        break;
      case ColourMode::Ansi16:
        EXPECT_EQ(out, "") << "the terminal's own colours are not the picture's";
        break;
    }
    // Back to the VGA's: the bytes a screen in them always had.
    presented.screen.SetColours(kVgaColours);
    presented.Present();
    EXPECT_TRUE(Shows(presented.terminal, presented.screen, mode, BlinkPhase::Shown, Whole(presented.screen)));
    PresentedScreen fresh(mode);
    fresh.screen.SetTextMode(25);
    fresh.screen.At(3, 2) = Cell{'A', 0x1E};
    EXPECT_EQ(fresh.Present(), before);
  }
}

TEST(Presenter, SendsNothingWhenNothingChanged) {
  PresentedScreen presented;
  FillWithEverything(presented.screen);
  presented.Present();
  EXPECT_EQ(presented.Present(), "");
}

// One cell typed somewhere: the bytes stay few, whatever the colour mode.
TEST(Presenter, OneChangedCellSendsFewBytes) {
  struct Case {
    ColourMode mode;
    uint8_t attribute;  // of the new cell; the screen is 0x07
    size_t limit;
  };
  const Case cases[] = {
      {ColourMode::TrueColour, 0x07, 20}, {ColourMode::TrueColour, 0x0E, 40}, {ColourMode::Palette256, 0x1E, 40},
      {ColourMode::Ansi16, 0x1E, 28},
  };
  for (const Case& c : cases) {
    PresentedScreen presented(c.mode);
    presented.screen.MoveCursor(10, 5);
    presented.Present();
    presented.screen.At(47, 18) = Cell{0xB2, c.attribute};
    const std::string out = presented.Present();
    EXPECT_LE(out.size(), c.limit) << ModeName(c.mode) << " attribute " << int(c.attribute);
    EXPECT_EQ(presented.terminal.Character(47, 18), U'▓');
    EXPECT_EQ(presented.terminal.CursorColumn(), 9);
    EXPECT_EQ(presented.terminal.CursorRow(), 4);
  }
}

// Scrolling dense art by a line moves the rows on the terminal instead of
// sending them again: a fraction of a full screen, and the terminal still exact.
TEST(Presenter, ScrollingSendsOnlyTheRowsThatCameIn) {
  for (const int shift : {1, -1, 3}) {
    std::mt19937 random(7);
    PresentedScreen presented(ColourMode::TrueColour, 80, 50);
    presented.screen.SetTextMode(50);
    for (Cell& cell : presented.screen.Cells()) cell = Cell{static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
    const size_t full = presented.Present().size();
    // The picture below a status row scrolls; the status row changes too.
    ScrollRows(presented.screen, 1, 49, shift, random);
    presented.screen.WriteText(0, 0, 0x70, "status 12");
    const size_t scrolled = presented.Present().size();
    EXPECT_LT(scrolled, full / 8) << "shift " << shift;
    EXPECT_TRUE(Shows(presented.terminal, presented.screen, ColourMode::TrueColour, BlinkPhase::Shown,
                      Whole(presented.screen)))
        << "shift " << shift;
  }
}

TEST(Presenter, BlinkingCellsHideTheirForegroundInTheHiddenPhase) {
  PresentedScreen presented;
  presented.screen.At(3, 2) = Cell{'B', 0x9E};  // blinking yellow on blue
  presented.screen.At(4, 2) = Cell{'N', 0x1E};  // the same, not blinking
  presented.Present(BlinkPhase::Shown);
  EXPECT_TRUE(presented.presenter.ShowsBlinkingCells());
  EXPECT_TRUE(ShowsColour(presented.terminal, presented.terminal.Foreground(3, 2), 14, ColourMode::TrueColour));
  EXPECT_TRUE(ShowsColour(presented.terminal, presented.terminal.Background(3, 2), 1, ColourMode::TrueColour));

  presented.Present(BlinkPhase::Hidden);
  EXPECT_EQ(presented.terminal.Character(3, 2), U'B');
  EXPECT_TRUE(ShowsColour(presented.terminal, presented.terminal.Foreground(3, 2), 1, ColourMode::TrueColour));
  EXPECT_TRUE(ShowsColour(presented.terminal, presented.terminal.Foreground(4, 2), 14, ColourMode::TrueColour));

  // iCE colours: bit 7 brightens the background and nothing blinks.
  presented.screen.SetBlink(false);
  presented.Present(BlinkPhase::Hidden);
  EXPECT_FALSE(presented.presenter.ShowsBlinkingCells());
  EXPECT_TRUE(ShowsColour(presented.terminal, presented.terminal.Foreground(3, 2), 14, ColourMode::TrueColour));
  EXPECT_TRUE(ShowsColour(presented.terminal, presented.terminal.Background(3, 2), 9, ColourMode::TrueColour));
}

TEST(Presenter, ShowsTheCursorWithItsShape) {
  struct Case {
    uint16_t shape;
    bool visible;
    int vtermShape;
  };
  const Case cases[] = {
      {TextScreen::kCursorNormal, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
      {TextScreen::kCursorInsert, true, VTERM_PROP_CURSORSHAPE_BLOCK},
      {TextScreen::kCursorHidden, false, 0},
      {TextScreen::kCursorNormal, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
  };
  PresentedScreen presented;
  int column = 1;
  for (const Case& c : cases) {
    presented.screen.SetCursorShape(c.shape);
    presented.screen.MoveCursor(column += 7, 20);
    presented.Present();
    SCOPED_TRACE(::testing::Message() << "shape " << std::hex << c.shape);
    EXPECT_EQ(presented.terminal.CursorVisible(), c.visible);
    if (!c.visible) continue;
    EXPECT_EQ(presented.terminal.CursorShape(), c.vtermShape);
    EXPECT_EQ(presented.terminal.CursorColumn(), column - 1);
    EXPECT_EQ(presented.terminal.CursorRow(), 19);
  }
  EXPECT_EQ(presented.Present(), "") << "an unchanged cursor is not sent again";
}

TEST(Presenter, GlyphOverridesShowAndRedrawTheirCells) {
  PresentedScreen presented;
  presented.screen.At(0, 0) = Cell{0x01, 0x07};
  presented.screen.At(1, 0) = Cell{0x02, 0x07};
  presented.Present();
  presented.screen.SetGlyph(0x01, U'⧗');
  presented.Present();
  EXPECT_EQ(presented.terminal.Character(0, 0), U'⧗');
  EXPECT_EQ(presented.terminal.Character(1, 0), U'☻');
  // A glyph two cells wide (or a control character) would shift the row: the
  // standard glyph shows instead.
  presented.screen.SetGlyph(0x01, U'⌛');
  presented.screen.SetGlyph(0x02, U'\n');
  presented.Present();
  EXPECT_EQ(presented.terminal.Character(0, 0), U'☺');
  EXPECT_EQ(presented.terminal.Character(1, 0), U'☻');
  EXPECT_EQ(presented.terminal.Character(2, 0), U' ');
}

TEST(Presenter, SwitchingTo50RowsRedrawsEverything) {
  PresentedScreen presented(ColourMode::TrueColour, 80, 50);
  presented.Present();
  presented.screen.SetTextMode(50);
  FillWithEverything(presented.screen);
  presented.Present();
  EXPECT_TRUE(Shows(presented.terminal, presented.screen, ColourMode::TrueColour, BlinkPhase::Shown,
                    Whole(presented.screen)));
  presented.screen.SetTextMode(25);
  presented.Present();
  EXPECT_EQ(presented.terminal.RowText(30), "") << "rows below the 25-row screen are cleared";
}

// A terminal smaller than the screen shows the part with the cursor and a hint
// in its last row; a larger one shows the screen at its top-left corner.
TEST(Presenter, FitsTheScreenIntoTerminalsOfOtherSizes) {
  struct Case {
    int columns, rows;  // terminal
    int cursorColumn, cursorRow;
    Viewport expected;
  };
  const Case cases[] = {
      {80, 20, 5, 25, {0, 6, 80, 19, 19}},
      {60, 30, 75, 3, {15, 0, 60, 25, 25}},
      {50, 10, 1, 1, {0, 0, 50, 9, 9}},
      {100, 40, 80, 25, {0, 0, 80, 25, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.columns << "x" << c.rows);
    PresentedScreen presented(ColourMode::TrueColour, c.columns, c.rows);
    FillWithEverything(presented.screen);
    presented.screen.MoveCursor(c.cursorColumn, c.cursorRow);
    presented.Present();
    EXPECT_EQ(presented.presenter.CurrentViewport(), c.expected);
    EXPECT_TRUE(Shows(presented.terminal, presented.screen, ColourMode::TrueColour, BlinkPhase::Shown, c.expected));
    EXPECT_EQ(presented.terminal.CursorColumn(), c.cursorColumn - 1 - c.expected.columnOffset);
    EXPECT_EQ(presented.terminal.CursorRow(), c.cursorRow - 1 - c.expected.rowOffset);
    if (c.expected.hintRow >= 0) {
      EXPECT_NE(presented.terminal.RowText(c.expected.hintRow).find("80x25"), std::string::npos);
    }
    for (int row = 25; row < c.rows; ++row) {
      if (row != c.expected.hintRow) {
        EXPECT_EQ(presented.terminal.RowText(row), "") << row;
      }
    }
  }
}

TEST(Presenter, RedrawsEverythingForANewTerminal) {
  PresentedScreen presented(ColourMode::Palette256, 80, 25);
  FillWithEverything(presented.screen);
  presented.Present();
  // The window grew and the terminal lost its content.
  VtermScreen resized(90, 30);
  presented.presenter.SetTerminalSize(90, 30);
  std::string out;
  presented.presenter.Present(presented.screen, BlinkPhase::Shown, out);
  resized.Feed(out);
  EXPECT_TRUE(Shows(resized, presented.screen, ColourMode::Palette256, BlinkPhase::Shown, Whole(presented.screen)));
  // Invalidate: the same size, but the content is unknown (after a shell).
  VtermScreen cleared(90, 30);
  presented.presenter.Invalidate();
  out.clear();
  presented.presenter.Present(presented.screen, BlinkPhase::Shown, out);
  cleared.Feed(out);
  EXPECT_TRUE(Shows(cleared, presented.screen, ColourMode::Palette256, BlinkPhase::Shown, Whole(presented.screen)));
  EXPECT_TRUE(cleared.CursorVisible());
}

}  // namespace
}  // namespace vx
