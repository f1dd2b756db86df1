/*
 * Converts screen cells to coloured terminal text, one row at a time. Each row is trimmed from the
 * right, then its attributes are decoded and compared with the previous cell's to decide where a
 * colour sequence is due. No colour state passes from one row to the next.
 */
#include "platform/terminal/screen_text.h"

#include <algorithm>

#include "platform/terminal/screen_glyphs.h"
#include "platform/utf8.h"


namespace vx {

namespace {

struct Rendition {
  int foreground = -1;
  int background = -1;
  bool blink = false;
  friend bool operator==(const Rendition&, const Rendition&) = default;
};

Rendition RenditionOf(uint8_t attribute, bool blinkMode) {
  // Bit 7 means blink here but bright background below: 0x9E is 14 on 1 blinking, or 14 on 9.
  if (blinkMode) return {attribute & 15, attribute >> 4 & 7, (attribute & 0x80) != 0};
  return {attribute & 15, attribute >> 4, false};
}

bool IsBlank(Cell cell, bool blinkMode) {
  return IsBlankGlyph(cell.character) && RenditionOf(cell.attribute, blinkMode).background == 0;
}

void AppendRendition(const Rendition& rendition, const SgrColourCodes& codes, std::string& out) {
  // The leading 0 clears a blink left on by the previous sequence.
  out.append("\x1b[0;");
  out.append(codes.Foreground(rendition.foreground));
  out.push_back(';');
  out.append(codes.Background(rendition.background));
  if (rendition.blink) out.append(";5");
  out.push_back('m');
}

}  // namespace

std::string ScreenRowsAsText(const TextScreen& screen, int rows, ColourMode mode) {
  const SgrColourCodes codes(mode);
  const bool blinkMode = screen.Blink();
  std::string out;
  rows = std::clamp(rows, 0, TextScreen::kMaxRows);
  for (int row = 0; row < rows; ++row) {
    const auto cells = screen.Row(row);
    int end = TextScreen::kColumns;
    while (end > 0 && IsBlank(cells[static_cast<size_t>(end - 1)], blinkMode)) --end;
    // The -1 colours match no decoded attribute, so a row's first written cell always emits its
    // colours.
    Rendition current;
    for (int column = 0; column < end; ++column) {
      const Cell cell = cells[static_cast<size_t>(column)];
      const Rendition wanted = RenditionOf(cell.attribute, blinkMode);
      if (wanted != current) AppendRendition(wanted, codes, out);
      current = wanted;
      AppendUtf8(out, DisplayGlyph(cell.character, screen.Glyph(cell.character)));
    }
    // A fully blank row wrote no colours and needs no reset.
    if (end > 0) out.append("\x1b[0m");
    out.push_back('\n');
  }
  return out;
}

}  // namespace vx
