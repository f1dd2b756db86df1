#include "load/hourglass.h"

#include "core/editor.h"

namespace vx {

namespace {

constexpr int kColumn = 6, kRow = 4;
constexpr uint8_t kAttribute = 15;

// A terminal has no loadable font, so the frames are Unicode hourglasses: the
// filled one and the emptied one in turn, as if the glass were turned over.
// Both are one cell wide (the emoji hourglasses take two cells and would shift
// the rest of the row).
constexpr char32_t kFrames[kHourglassFrames] = {U'\u29D7', U'\u29D6', U'\u29D7', U'\u29D6'};

}  // namespace

void ShowHourglassGlyphs(Editor& editor) {
  for (int frame = 0; frame < kHourglassFrames; ++frame) {
    editor.Screen().SetGlyph(static_cast<uint8_t>(kHourglassFirstCode + frame), kFrames[frame]);
  }
}

void RestoreHourglassGlyphs(Editor& editor) { editor.Screen().ResetGlyphs(); }

void StepHourglass(Editor& editor, int& counter) {
  const uint8_t character = counter == 0 ? ' ' : static_cast<uint8_t>(kHourglassFirstCode - 1 + counter);
  editor.Screen().At(kColumn, kRow) = Cell{character, kAttribute};
  counter = counter + 1 == kHourglassFrames + 1 ? 1 : counter + 1;
}

}  // namespace vx
