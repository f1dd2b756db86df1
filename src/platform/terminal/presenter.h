#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/terminal/vga_colours.h"
#include "platform/terminal/viewport.h"
#include "platform/text_screen.h"

namespace vx {

// Whether blinking cells currently show their foreground. The terminal's own
// blink attribute is not used: terminals render it at different rates or not at
// all, so the backend flips this about twice a second instead.
enum class BlinkPhase { Shown, Hidden };

// Turns a TextScreen into the bytes that make a terminal show it. It remembers
// what the terminal shows (cells, colours, cursor) and sends only differences,
// so presenting an unchanged screen sends nothing. Pure: it produces bytes and
// never touches a terminal.
class Presenter {
 public:
  explicit Presenter(ColourMode mode);

  // A terminal of another size: the next present redraws everything.
  void SetTerminalSize(int columns, int rows);
  // The terminal's content is unknown (new screen, after a shell): the next
  // present clears it and sends every cell, the colours and the cursor again.
  void Invalidate();

  // Appends to `out` the bytes that bring the terminal to `screen`.
  void Present(const TextScreen& screen, BlinkPhase phase, std::string& out);

  // Whether the last present showed a cell that blinks: only then does the
  // blink phase matter.
  bool ShowsBlinkingCells() const { return showsBlinkingCells_; }
  // Where the logical screen sits on the terminal (for mouse reports).
  const Viewport& CurrentViewport() const { return viewport_; }

 private:
  static constexpr int kUnknown = -1;
  // A shown cell packed into one word for a single compare: the glyph's code
  // point in bits 0-20, the foreground in bits 24-27, the background in 28-31.
  // No real cell packs to kUnknownCell (its code point would be 0xFFFFFF).
  static constexpr uint32_t kUnknownCell = 0xFFFFFFFF;
  // Scrolling pays off from this many rows that would otherwise be sent again,
  // for shifts of up to this many rows.
  static constexpr int kLeastRowsWorthScrolling = 3;
  static constexpr int kFarthestScroll = 4;
  enum class CursorShape { Unknown, Underline, Block };
  enum class CursorVisibility { Unknown, Shown, Hidden };

  void UpdateCodes(const TextScreen& screen);
  void UpdateGlyphs(const TextScreen& screen);
  void UpdateColourTable(const TextScreen& screen, BlinkPhase phase);
  void BuildWanted(const TextScreen& screen);
  bool RowsMatch(int wantedRow, int shownRow) const;
  void ScrollWhereRowsMoved(std::string& out);
  void ScrollBand(int top, int bottom, int shift, std::string& out);
  void BeginFullRedraw(std::string& out);
  void DrawHint(int screenRows, std::string& out);
  void PresentRow(int row, std::string& out);
  void PresentCursor(const TextScreen& screen, std::string& out);
  void MoveTo(int column, int row, std::string& out);
  int GapRewriteBytes(int row, int fromColumn, int toColumn) const;
  void RewriteGap(int row, int fromColumn, int toColumn, std::string& out);
  void SetColours(int foreground, int background, std::string& out);
  void WriteGlyph(char32_t glyph, std::string& out);

  ColourMode mode_;
  // The colours codes_ were built for: the screen's colours when last shown.
  std::array<Rgb, 16> codedColours_ = kVgaColours;
  SgrColourCodes codes_;
  int terminalColumns_ = 80;
  int terminalRows_ = 25;
  bool fullRedraw_ = true;
  int shownScreenRows_ = 0;
  Viewport viewport_;
  // The cells as the terminal shows them and as the present in progress wants
  // them, packed, indexed like the screen's cells.
  std::array<uint32_t, TextScreen::kCells> shown_{};
  std::array<uint32_t, TextScreen::kCells> wanted_{};
  // The glyph of each character, overrides applied.
  std::array<char32_t, 256> glyphs_{};
  // The colour bits of a packed cell per attribute, for a blink mode and phase.
  std::array<uint32_t, 256> colours_{};
  bool coloursBuilt_ = false;
  bool coloursBlink_ = false;
  BlinkPhase coloursPhase_ = BlinkPhase::Shown;
  bool showsBlinkingCells_ = false;

  // What the terminal's cursor and graphic rendition are now. A column of
  // kUnknown with a known row follows a write into the terminal's last column,
  // where the cursor waits to wrap and only absolute moves are safe.
  int cursorColumn_ = kUnknown;
  int cursorRow_ = kUnknown;
  int foreground_ = kUnknown;
  int background_ = kUnknown;
  CursorShape shownShape_ = CursorShape::Unknown;
  CursorVisibility shownVisibility_ = CursorVisibility::Unknown;
};

}  // namespace vx
