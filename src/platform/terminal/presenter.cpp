#include "platform/terminal/presenter.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/terminal/screen_glyphs.h"
#include "platform/utf8.h"


namespace vx {

namespace {

constexpr int kScreenColumns = TextScreen::kColumns;
// Above this many bytes a present is wrapped in a synchronised update
// (\e[?2026h ... \e[?2026l) so that terminals which know it show the frame at
// once; the others ignore the unknown mode. Small updates skip the 16 bytes.
constexpr size_t kSynchronisedUpdateBytes = 1024;
constexpr std::string_view kBeginSynchronisedUpdate = "\x1b[?2026h";
constexpr std::string_view kEndSynchronisedUpdate = "\x1b[?2026l";

constexpr uint32_t kGlyphMask = 0x001FFFFF;
// In a wanted cell: the colour does not show (a space shows no foreground, a
// full block no background), so whatever the terminal has will do. In a shown
// cell: the terminal's colour there is not known.
constexpr uint32_t kForegroundFree = 1u << 21;
constexpr uint32_t kBackgroundFree = 1u << 22;
constexpr uint32_t kForegroundBits = 0x0F000000 | kForegroundFree;
constexpr uint32_t kBackgroundBits = 0xF0000000 | kBackgroundFree;
constexpr char32_t kSpace = U' ';
constexpr char32_t kFullBlock = U'\u2588';

constexpr uint32_t PackColours(int foreground, int background) {
  return static_cast<uint32_t>(foreground) << 24 | static_cast<uint32_t>(background) << 28;
}
constexpr int ForegroundOf(uint32_t packed) { return static_cast<int>(packed >> 24 & 15); }
constexpr int BackgroundOf(uint32_t packed) { return static_cast<int>(packed >> 28); }

// A glyph as the terminal shows it in the current rendition: a colour the
// terminal's state does not tell is marked not known.
uint32_t PackShown(char32_t glyph, int foreground, int background) {
  uint32_t packed = glyph;
  packed |= foreground < 0 ? kForegroundFree : static_cast<uint32_t>(foreground) << 24;
  packed |= background < 0 ? kBackgroundFree : static_cast<uint32_t>(background) << 28;
  return packed;
}

// Whether a terminal cell showing `shown` looks as `wanted` asks: the same
// glyph, and each colour that shows the same and known.
bool Shows(uint32_t wanted, uint32_t shown) {
  uint32_t care = kGlyphMask;
  if ((wanted & kForegroundFree) == 0) care |= kForegroundBits;
  if ((wanted & kBackgroundFree) == 0) care |= kBackgroundBits;
  return ((wanted ^ shown) & care) == 0;
}

// The wanted form of a cell: the colour its glyph does not show is free. The
// colour stays in the word: a full block is never put on the terminal's own
// background, which could show at the edges of a block that a font draws a
// little short of the cell.
uint32_t WithFreeColours(uint32_t packed) {
  const char32_t glyph = packed & kGlyphMask;
  if (glyph == kSpace) return packed | kForegroundFree;
  if (glyph == kFullBlock) return packed | kBackgroundFree;
  return packed;
}

// A small escape sequence: ESC [ then numbers separated by ';' then `final`.
// Room for four numbers of any size; more are not needed here.
class Csi {
 public:
  Csi() {
    Add('\x1b');
    Add('[');
  }
  Csi& Number(int value) {
    if (needsSeparator_) Add(';');
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    for (const char* digit = digits; digit < result.ptr; ++digit) Add(*digit);
    needsSeparator_ = true;
    return *this;
  }
  Csi& Final(char final) {
    Add(final);
    return *this;
  }
  std::string_view View() const { return {text_.data(), length_}; }

 private:
  void Add(char c) {
    if (length_ < text_.size()) text_[length_++] = c;
  }
  std::array<char, 64> text_{};
  size_t length_ = 0;
  bool needsSeparator_ = false;
};

}  // namespace

Presenter::Presenter(ColourMode mode) : mode_(mode), codes_(mode) { shown_.fill(kUnknownCell); }

// Other colours show the same attributes otherwise: every cell is sent again
// in the new codes. The 16 ANSI colours are the terminal's whatever they are.
void Presenter::UpdateCodes(const TextScreen& screen) {
  if (screen.Colours() == codedColours_ || mode_ == ColourMode::Ansi16) return;
  codedColours_ = screen.Colours();
  codes_ = SgrColourCodes(mode_, codedColours_);
  shown_.fill(kUnknownCell);
  foreground_ = kUnknown;
  background_ = kUnknown;
}

void Presenter::SetTerminalSize(int columns, int rows) {
  columns = columns > 0 ? columns : kScreenColumns;
  rows = rows > 0 ? rows : 25;
  if (columns == terminalColumns_ && rows == terminalRows_) return;
  terminalColumns_ = columns;
  terminalRows_ = rows;
  fullRedraw_ = true;
}

void Presenter::Invalidate() {
  fullRedraw_ = true;
  shownShape_ = CursorShape::Unknown;
  shownVisibility_ = CursorVisibility::Unknown;
}

void Presenter::Present(const TextScreen& screen, BlinkPhase phase, std::string& out) {
  const size_t start = out.size();
  const Viewport view = FitViewport(terminalColumns_, terminalRows_, screen.Rows(), screen.CursorColumn(),
                                    screen.CursorRow(), viewport_);
  if (view != viewport_ || screen.Rows() != shownScreenRows_) fullRedraw_ = true;
  viewport_ = view;
  UpdateCodes(screen);
  UpdateGlyphs(screen);
  UpdateColourTable(screen, phase);
  BuildWanted(screen);
  if (fullRedraw_) {
    out.reserve(start + 16 * 1024);
    BeginFullRedraw(out);
    DrawHint(screen.Rows(), out);
    shownScreenRows_ = screen.Rows();
    fullRedraw_ = false;
  } else {
    ScrollWhereRowsMoved(out);
  }
  for (int row = viewport_.rowOffset; row < viewport_.rowOffset + viewport_.rows; ++row) PresentRow(row, out);
  PresentCursor(screen, out);
  if (out.size() - start > kSynchronisedUpdateBytes) {
    out.insert(start, kBeginSynchronisedUpdate);
    out.append(kEndSynchronisedUpdate);
  }
}

void Presenter::UpdateGlyphs(const TextScreen& screen) {
  for (int character = 0; character < 256; ++character) {
    const auto byte = static_cast<uint8_t>(character);
    glyphs_[character] = DisplayGlyph(byte, screen.Glyph(byte));
  }
}

void Presenter::UpdateColourTable(const TextScreen& screen, BlinkPhase phase) {
  const bool blink = screen.Blink();
  if (coloursBuilt_ && blink == coloursBlink_ && phase == coloursPhase_) return;
  for (int attribute = 0; attribute < 256; ++attribute) {
    int foreground = attribute & 15;
    int background = attribute >> 4;
    if (blink) {
      background &= 7;
      if ((attribute & 0x80) != 0 && phase == BlinkPhase::Hidden) foreground = background;
    }
    colours_[attribute] = PackColours(foreground, background);
  }
  coloursBuilt_ = true;
  coloursBlink_ = blink;
  coloursPhase_ = phase;
}

// Colours a cell does not show are not sent, except under the cursor: a
// terminal draws its cursor in the colours of the cell beneath (a block as the
// cell reversed, an underline in its foreground).
void Presenter::BuildWanted(const TextScreen& screen) {
  const bool blink = screen.Blink();
  bool blinking = false;
  for (int row = viewport_.rowOffset; row < viewport_.rowOffset + viewport_.rows; ++row) {
    const auto cells = screen.Row(row);
    uint32_t* wanted = &wanted_[static_cast<size_t>(row * kScreenColumns)];
    for (int column = viewport_.columnOffset; column < viewport_.columnOffset + viewport_.columns; ++column) {
      const Cell cell = cells[static_cast<size_t>(column)];
      blinking |= blink && (cell.attribute & 0x80) != 0;
      wanted[column] = WithFreeColours(glyphs_[cell.character] | colours_[cell.attribute]);
    }
  }
  showsBlinkingCells_ = blinking;
  const int cursorColumn = screen.CursorColumn() - 1;
  const int cursorRow = screen.CursorRow() - 1;
  const bool cursorShown = (screen.CursorShape() & TextScreen::kCursorHidden) == 0 &&
                           cursorColumn >= viewport_.columnOffset &&
                           cursorColumn < viewport_.columnOffset + viewport_.columns &&
                           cursorRow >= viewport_.rowOffset && cursorRow < viewport_.rowOffset + viewport_.rows;
  if (cursorShown) {
    const Cell cell = screen.At(cursorColumn, cursorRow);
    wanted_[static_cast<size_t>(cursorRow * kScreenColumns + cursorColumn)] =
        glyphs_[cell.character] | colours_[cell.attribute];
  }
}

bool Presenter::RowsMatch(int wantedRow, int shownRow) const {
  const uint32_t* wanted = &wanted_[static_cast<size_t>(wantedRow * kScreenColumns)];
  const uint32_t* shown = &shown_[static_cast<size_t>(shownRow * kScreenColumns)];
  for (int column = viewport_.columnOffset; column < viewport_.columnOffset + viewport_.columns; ++column) {
    if (!Shows(wanted[column], shown[column])) return false;
  }
  return true;
}

// When a band of rows shows what the terminal shows some rows further down (or
// up), as after the picture scrolled by a line, the terminal moves them itself
// (a scroll region, then SU or SD) and only the rows that came in are sent.
// Scrolling dense art by one line then costs one row instead of the screen.
void Presenter::ScrollWhereRowsMoved(std::string& out) {
  const int first = viewport_.rowOffset;
  const int last = viewport_.rowOffset + viewport_.rows - 1;
  int changed = 0;
  for (int row = first; row <= last; ++row) changed += RowsMatch(row, row) ? 0 : 1;
  if (changed < kLeastRowsWorthScrolling) return;

  struct Band {
    int shift = 0;  // positive: the content moved up
    int top = 0, bottom = -1;
    int gain = 0;   // rows of the band that changed in place
  } best;
  for (int distance = 1; distance <= kFarthestScroll && distance < viewport_.rows; ++distance) {
    for (const int shift : {distance, -distance}) {
      Band band;
      band.shift = shift;
      int runStart = -1, runGain = 0;
      for (int row = first; row <= last + 1; ++row) {
        const int from = row + shift;
        const bool moved = row <= last && from >= first && from <= last && RowsMatch(row, from);
        if (moved) {
          if (runStart < 0) runStart = row, runGain = 0;
          runGain += RowsMatch(row, row) ? 0 : 1;
        } else if (runStart >= 0) {
          if (runGain > band.gain) band = Band{shift, runStart, row - 1, runGain};
          runStart = -1;
        }
      }
      if (band.gain > best.gain) best = band;
    }
  }
  if (best.gain < kLeastRowsWorthScrolling) return;
  ScrollBand(best.top, best.bottom, best.shift, out);
}

// Moves shown rows `top`..`bottom` (logical) to where they are wanted:
// they show what was `shift` rows further down.
void Presenter::ScrollBand(int top, int bottom, int shift, std::string& out) {
  const int distance = shift > 0 ? shift : -shift;
  // The region spans the band and the rows it leaves: those come in blank.
  const int regionTop = shift > 0 ? top : top + shift;
  const int regionBottom = shift > 0 ? bottom + shift : bottom;
  // Lines coming in take the current background across the whole terminal:
  // outside the screen they should stay in the terminal's own.
  if (terminalColumns_ > viewport_.columns) {
    out.append("\x1b[0m");
    foreground_ = background_ = kUnknown;
  }
  Csi region;
  out.append(region.Number(regionTop - viewport_.rowOffset + 1).Number(regionBottom - viewport_.rowOffset + 1).Final('r').View());
  Csi scroll;
  if (distance > 1) scroll.Number(distance);
  out.append(scroll.Final(shift > 0 ? 'S' : 'T').View());
  // Back to the whole screen; setting a region homes the cursor.
  out.append("\x1b[r");
  cursorColumn_ = cursorRow_ = kUnknown;

  const size_t rowLength = static_cast<size_t>(kScreenColumns) * sizeof(uint32_t);
  uint32_t* rows = shown_.data();
  std::memmove(&rows[static_cast<size_t>(top * kScreenColumns)], &rows[static_cast<size_t>((top + shift) * kScreenColumns)],
               static_cast<size_t>(bottom - top + 1) * rowLength);
  const int blankTop = shift > 0 ? bottom + 1 : regionTop;
  std::fill_n(&rows[static_cast<size_t>(blankTop * kScreenColumns)], static_cast<size_t>(distance * kScreenColumns),
              kUnknownCell);
}

void Presenter::BeginFullRedraw(std::string& out) {
  // Reset the rendition first so that the clear leaves the area outside the
  // logical screen in the terminal's own background.
  out.append("\x1b[0m\x1b[2J");
  foreground_ = background_ = kUnknown;
  cursorColumn_ = cursorRow_ = kUnknown;
  shown_.fill(kUnknownCell);
}

void Presenter::DrawHint(int screenRows, std::string& out) {
  if (viewport_.hintRow < 0) return;
  std::string hint = " Enlarge the window to 80x" + std::to_string(screenRows) + " ";
  hint.resize(static_cast<size_t>(terminalColumns_), ' ');
  MoveTo(0, viewport_.hintRow, out);
  SetColours(0, 7, out);
  for (const char c : hint) WriteGlyph(static_cast<char32_t>(c), out);
}

void Presenter::PresentRow(int row, std::string& out) {
  const int terminalRow = row - viewport_.rowOffset;
  uint32_t* shown = &shown_[static_cast<size_t>(row * kScreenColumns)];
  const uint32_t* wanted = &wanted_[static_cast<size_t>(row * kScreenColumns)];
  const int end = viewport_.columnOffset + viewport_.columns;
  for (int column = viewport_.columnOffset; column < end; ++column) {
    const uint32_t packed = wanted[column];
    if (Shows(packed, shown[column])) continue;
    MoveTo(column - viewport_.columnOffset, terminalRow, out);
    const bool keepBackground = (packed & kBackgroundFree) != 0 && background_ != kUnknown;
    SetColours((packed & kForegroundFree) != 0 ? kUnknown : ForegroundOf(packed),
               keepBackground ? kUnknown : BackgroundOf(packed), out);
    WriteGlyph(packed & kGlyphMask, out);
    shown[column] = PackShown(packed & kGlyphMask, foreground_, background_);
  }
}

void Presenter::PresentCursor(const TextScreen& screen, std::string& out) {
  const int column = screen.CursorColumn() - 1 - viewport_.columnOffset;
  const int row = screen.CursorRow() - 1 - viewport_.rowOffset;
  const bool outside = column < 0 || column >= viewport_.columns || row < 0 || row >= viewport_.rows;
  if ((screen.CursorShape() & TextScreen::kCursorHidden) != 0 || outside) {
    if (shownVisibility_ != CursorVisibility::Hidden) out.append("\x1b[?25l");
    shownVisibility_ = CursorVisibility::Hidden;
    return;
  }
  MoveTo(column, row, out);
  // The BIOS shape names the first and last scan line of an 8-line cell: one
  // that starts in the upper half is drawn as a block, else as an underline.
  // Both blink, as the PC's hardware cursor does.
  const int firstLine = screen.CursorShape() >> 8 & 0x1F;
  const CursorShape shape = firstLine <= 4 ? CursorShape::Block : CursorShape::Underline;
  if (shape != shownShape_) out.append(shape == CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q");
  shownShape_ = shape;
  if (shownVisibility_ != CursorVisibility::Shown) out.append("\x1b[?25h");
  shownVisibility_ = CursorVisibility::Shown;
}

// Picks the shortest way from where the terminal's cursor is: nothing, CR,
// CR LF, rewriting the unchanged cells in between, CUF, CHA or CUP.
void Presenter::MoveTo(int column, int row, std::string& out) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  Csi absolute;
  std::string_view best;
  if (row == cursorRow_) {
    best = column == 0 ? std::string_view("\r") : absolute.Number(column + 1).Final('G').View();
  } else if (cursorRow_ != kUnknown && row == cursorRow_ + 1 && column == 0) {
    best = "\r\n";
  } else {
    if (row != 0 || column != 0) absolute.Number(row + 1);
    if (column != 0) absolute.Number(column + 1);
    best = absolute.Final('H').View();
  }
  if (row == cursorRow_ && cursorColumn_ != kUnknown && column > cursorColumn_) {
    Csi forward;
    const int distance = column - cursorColumn_;
    if (distance > 1) forward.Number(distance);
    forward.Final('C');
    if (forward.View().size() < best.size()) best = forward.View();
    const int rewrite = GapRewriteBytes(row, cursorColumn_, column);
    if (rewrite >= 0 && static_cast<size_t>(rewrite) <= best.size()) {
      RewriteGap(row, cursorColumn_, column, out);
      return;
    }
    out.append(best);
    cursorColumn_ = column;
    return;
  }
  out.append(best);
  cursorColumn_ = column;
  cursorRow_ = row;
}

// The bytes that re-sending the shown cells from `fromColumn` up to `toColumn`
// (terminal columns of one row) would take, or -1 when one of them would not
// look as wanted in the current rendition.
int Presenter::GapRewriteBytes(int row, int fromColumn, int toColumn) const {
  if (foreground_ == kUnknown || background_ == kUnknown) return -1;
  const size_t first = static_cast<size_t>((row + viewport_.rowOffset) * kScreenColumns + viewport_.columnOffset);
  const uint32_t* shown = &shown_[first];
  const uint32_t* wanted = &wanted_[first];
  int bytes = 0;
  for (int column = fromColumn; column < toColumn; ++column) {
    const uint32_t packed = shown[column];
    if (packed == kUnknownCell || !Shows(wanted[column], PackShown(packed & kGlyphMask, foreground_, background_))) {
      return -1;
    }
    bytes += Utf8Size(packed & kGlyphMask);
  }
  return bytes;
}

void Presenter::RewriteGap(int row, int fromColumn, int toColumn, std::string& out) {
  uint32_t* shown = &shown_[static_cast<size_t>((row + viewport_.rowOffset) * kScreenColumns + viewport_.columnOffset)];
  for (int column = fromColumn; column < toColumn; ++column) {
    const char32_t glyph = shown[column] & kGlyphMask;
    AppendUtf8(out, glyph);
    shown[column] = PackShown(glyph, foreground_, background_);
  }
  cursorColumn_ = toColumn;
}

// Sends only the colours that change; kUnknown leaves one as it is.
void Presenter::SetColours(int foreground, int background, std::string& out) {
  if (foreground == kUnknown) foreground = foreground_;
  if (background == kUnknown) background = background_;
  const bool newForeground = foreground != foreground_;
  const bool newBackground = background != background_;
  if (!newForeground && !newBackground) return;
  out.append("\x1b[");
  if (newForeground) out.append(codes_.Foreground(foreground));
  if (newForeground && newBackground) out.push_back(';');
  if (newBackground) out.append(codes_.Background(background));
  out.push_back('m');
  foreground_ = foreground;
  background_ = background;
}

void Presenter::WriteGlyph(char32_t glyph, std::string& out) {
  AppendUtf8(out, glyph);
  ++cursorColumn_;
  // The cursor stays on the last column, waiting to wrap: only an absolute move
  // or a carriage return is safe from there.
  if (cursorColumn_ >= terminalColumns_) cursorColumn_ = kUnknown;
}

}  // namespace vx
