// The colour picker: the drawing colour chosen by number over its screen image,
// the foreground first, then the background.
#include "tools/colour_picker.h"

#include <algorithm>
#include <string>

#include "platform/key_codes.h"
#include "screens/screen_images.h"

namespace vx {

namespace {

// Places on the picker's screen, counted from 1.
constexpr int kBackgroundMarkerColumn = 53, kLowMarkerColumn = 56, kHighMarkerColumn = 60;
constexpr int kHighNumbersColumn = 58, kFirstNumberRow = 2, kNumberRows = 16;
constexpr int kFieldColumn = 77, kFieldWidth = 3, kForegroundFieldRow = 17, kBackgroundFieldRow = 18;
constexpr uint8_t kFieldAttribute = 0x3F, kBright = 0x0F, kDim = 0x08;
constexpr uint8_t kRightArrow = 0x1A, kLeftArrow = 0x1B;
constexpr int kMaxDigits = 2;

enum class MarkerKind : uint8_t { Foreground, Background };

// Takes places counted from 1, as the constants are, and turns them into the 0-based ones of At.
void Put(Editor& editor, int column, int row, Cell cell) { editor.Screen().At(column - 1, row - 1) = cell; }

// Draws (on) or removes the marker of an index: the background arrow left of
// the numbers, the foreground arrow right of the 0-15 or the 16-31 column.
void DrawColourMarker(Editor& editor, MarkerKind kind, int index, uint8_t attribute, bool on) {
  // Foreground index 20 belongs to the second column of numbers: column 60, row 20 % 16 + 2 = 6. A
  // background index has one column, so its row is just the index + 2.
  int column = kBackgroundMarkerColumn, row = index + kFirstNumberRow;
  uint8_t glyph = kRightArrow;
  if (kind == MarkerKind::Foreground) {
    glyph = kLeftArrow;
    column = index < kNumberRows ? kLowMarkerColumn : kHighMarkerColumn;
    row = index % kNumberRows + kFirstNumberRow;
  }
  Put(editor, column, row, on ? Cell{glyph, attribute} : Cell{' ', kBright});
}

void ShowField(Editor& editor, int row, const std::string& text) {
  // The whole field is blanked first, or a shorter text would leave old digits behind, as when
  // Backspace turns "12" into "1".
  editor.Screen().FillCells(kFieldColumn - 1, row - 1, kFieldWidth, Cell{' ', kFieldAttribute});
  editor.Screen().WriteText(kFieldColumn - 1, row - 1, kFieldAttribute, text);
  // This place is passed counted from 1, unlike the two calls above; it lies just behind the last
  // digit.
  editor.Screen().MoveCursor(kFieldColumn + static_cast<int>(text.size()), row);
}

bool IsDigit(uint16_t key) {
  const auto character = static_cast<uint8_t>(key & 0xFF);
  return !keys::IsExtendedKey(key) && character >= '0' && character <= '9';
}

// The arrows by scan code, so the keypad's and the grey cursor-pad's alike.
int ArrowStep(uint16_t key) {
  // Any key that is no arrow gives 0, which TakePickerKey treats as nothing to do.
  if (!keys::IsExtendedKey(key)) return 0;
  const uint16_t scan = key >> 8;
  if (scan == (keys::kPadUp >> 8) || scan == (keys::kPadLeft >> 8)) return -1;
  if (scan == (keys::kPadDown >> 8) || scan == (keys::kPadRight >> 8)) return 1;
  return 0;
}

// The input of one number in its field, the marker of `kind` following the
// arrows; false when cancelled.
bool PickNumber(Editor& editor, int& value, int maximum, int fieldRow, MarkerKind kind) {
  // `value` is the starting index and also the result if nothing is typed. It is written only on
  // acceptance, so a cancel leaves the caller's number alone.
  NumberEntry entry{value, maximum, {}};
  ShowField(editor, fieldRow, entry.typed);
  for (;;) {
    // Kept from before the key, since the old marker must be removed at the index where it was
    // drawn.
    const int shownIndex = entry.index;
    const EntryStep step = TakePickerKey(entry, editor.Keys().ReadKey());
    if (step == EntryStep::Cancel) return false;
    if (step == EntryStep::Accept) {
      // The marker is removed at the index, which typed digits do not move. Starting at 7 and
      // typing 12, the arrow goes from 7 while `value` becomes 12; a caller that wants a marker
      // there draws it again.
      DrawColourMarker(editor, kind, entry.index, kBright, false);
      value = AcceptedNumber(entry, value);
      return true;
    }
    if (entry.index != shownIndex) {
      DrawColourMarker(editor, kind, shownIndex, kBright, false);
      DrawColourMarker(editor, kind, entry.index, kBright, true);
    }
    ShowField(editor, fieldRow, entry.typed);
  }
}

// iCE mode has no blinking foregrounds: their column of numbers goes.
void RemoveBlinkingNumbers(Editor& editor) {
  for (int row = kFirstNumberRow; row < kFirstNumberRow + kNumberRows; ++row) {
    editor.Screen().FillCells(kHighNumbersColumn - 1, row - 1, 2, Cell{0, 0});
  }
}

}  // namespace

// Changes only the entry and touches neither screen nor keyboard; PickNumber compares the index
// before and after to move the marker.
EntryStep TakePickerKey(NumberEntry& entry, uint16_t key) {
  if (key == keys::kEscape) return EntryStep::Cancel;
  if (key == keys::kEnter || key == keys::kPadEnter) return EntryStep::Accept;
  // Only the character byte is compared, so the scan code does not matter here.
  if (!keys::IsExtendedKey(key) && (key & 0xFF) == (keys::kBackspace & 0xFF)) {
    if (!entry.typed.empty()) entry.typed.pop_back();
  } else if (IsDigit(key)) {
    const std::string longer = entry.typed + static_cast<char>(key & 0xFF);
    // The length is tested first, so at most two digits are converted. With maximum 31, "3"
    // followed by 2 would be 32 and is refused, leaving "3".
    if (entry.typed.size() < kMaxDigits && std::stoi(longer) <= entry.maximum) entry.typed = longer;
  } else if (const int step = ArrowStep(key); step != 0) {
    // Adding maximum + 1 keeps the sum from going negative: with maximum 15, a step up from 0
    // gives (0 - 1 + 16) % 16 = 15, and a step down from 15 gives 0.
    entry.index = (entry.index + step + entry.maximum + 1) % (entry.maximum + 1);
    // Digits typed next are added to this text: stepping to 1 and typing 2 gives "12".
    entry.typed = std::to_string(entry.index);
  }
  return EntryStep::Continue;
}

// The empty case must be caught first, since std::stoi throws on an empty string.
int AcceptedNumber(const NumberEntry& entry, int value) { return entry.typed.empty() ? value : std::stoi(entry.typed); }

void RunColourPicker(Editor& editor) {
  EditorState& state = editor.state;
  ShowScreen(editor.Screen(), ScreenImageId::ColourPicker);
  if (!state.blinkMode) {
    RemoveBlinkingNumbers(editor);
    state.blink = 0;
  }
  // With blinking, the foreground number also carries the blink bit, so it runs to 31 and the
  // background stops at 7. Without it, that bit serves the background, and both run to 15.
  const int maxForeground = state.blinkMode ? 31 : 15;
  const int maxBackground = state.blinkMode ? 7 : 15;
  // Blink 1 with foreground 4 starts at 20. The cap keeps the index within the range that the
  // arrows wrap round in.
  int f = std::min<int>(state.blinkMode ? state.blink * 16 + state.foreground : state.foreground, maxForeground);
  int b = std::min<int>(state.background, maxBackground);
  // The bright marker shows which number is being chosen, the dim one the number that waits.
  DrawColourMarker(editor, MarkerKind::Foreground, f, kBright, true);
  DrawColourMarker(editor, MarkerKind::Background, b, kDim, true);

  if (!PickNumber(editor, f, maxForeground, kForegroundFieldRow, MarkerKind::Foreground)) return;
  // PickNumber removed its marker on acceptance, so it is drawn again, dim, at the number chosen.
  DrawColourMarker(editor, MarkerKind::Foreground, f, kDim, true);
  DrawColourMarker(editor, MarkerKind::Background, b, kBright, true);
  // Splits the number again: 20 gives foreground 4 and blink 1. Both wait in locals until the
  // background is accepted too, so ESC there also drops the foreground just chosen.
  const int foreground = f % 16, blink = state.blinkMode ? f / 16 : 0;

  if (!PickNumber(editor, b, maxBackground, kBackgroundFieldRow, MarkerKind::Background)) return;
  state.foreground = static_cast<uint16_t>(foreground);
  state.blink = static_cast<uint16_t>(blink);
  state.background = static_cast<uint16_t>(b);
  // Composed from the state, so it must follow the three assignments above.
  state.attribute = ComposeAttribute(state);
}

}  // namespace vx
