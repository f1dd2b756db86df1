// The tab ruler: the tab stops under the visible columns, a marker moved along
// them, and the actions that set, clear, erase and space out the stops.
#include "tools/tab_setup.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/bars.h"
#include "core/refresh.h"
#include "platform/file_errors.h"
#include "platform/key_codes.h"
#include "core/widgets.h"

namespace vx {

namespace {

constexpr uint8_t kRulerAttribute = 0x47, kIndicatorAttribute = 0x0F, kPromptAttribute = 0x07;
constexpr uint8_t kStopMark = 0x04, kNoStopMark = 0xFA;
constexpr int kMaxStepDigits = 3, kLowestStep = 1, kHighestStep = 159;
constexpr std::string_view kStepPrompt = "Tab stop every how many columns? (1-159): ";

// The ruler's place: the marker's screen column (1-80) and canvas column
// (counted from 1), and whether any stop changed.
struct Ruler {
  // Throughout, column equals the state's leftColumn plus x: a move changes column and either x or
  // leftColumn, not both.
  int x = 1;
  int column = 1;
  bool changed = false;
};

int RulerRow(const Editor& editor) { return editor.state.screenRows - 1; }  // 0-based
int BarRow(const Editor& editor) { return editor.state.screenRows - 2; }    // 0-based

void DrawRuler(Editor& editor) {
  const int left = editor.state.leftColumn;
  for (int i = 0; i < TextScreen::kColumns; ++i) {
    // The flags are 0-based while the ruler counts from 1: with leftColumn 10, the first cell
    // shows flag 10, which is column 11.
    const bool stop = editor.config.tabStops[left + i] != 0;
    editor.Screen().At(i, RulerRow(editor)) = Cell{stop ? kStopMark : kNoStopMark, kRulerAttribute};
  }
}

void DrawIndicator(Editor& editor, const Ruler& ruler) {
  // The trailing blanks wipe what is left over when the number loses a digit, as from (100) to
  // (99).
  editor.Screen().WriteText(0, BarRow(editor), kIndicatorAttribute, "(" + std::to_string(ruler.column) + ")  ");
}

void DrawBar(Editor& editor, const Ruler& ruler) {
  PaintBar(editor, BarId::TabRulerBar, BarRow(editor));
  DrawIndicator(editor, ruler);
}

void PlaceMarker(Editor& editor, const Ruler& ruler) { editor.Screen().MoveCursor(ruler.x, RulerRow(editor) + 1); }

// The arrows of both cursor pads: a terminal sends the grey pad's codes.
bool IsLeft(uint16_t key) { return key == keys::kPadLeft || key == keys::kLeft; }
bool IsRight(uint16_t key) { return key == keys::kPadRight || key == keys::kRight; }

void Scroll(Editor& editor, int step) {
  editor.state.leftColumn = static_cast<uint16_t>(editor.state.leftColumn + step);
  RefreshPicture(editor);
  DrawRuler(editor);
}

void MoveLeft(Editor& editor, Ruler& ruler) {
  if (ruler.column <= 1) return;
  --ruler.column;
  if (ruler.x == 1) {
    // At x 1 with column above 1, at least one column is hidden on the left, so leftColumn cannot
    // drop below 0.
    Scroll(editor, -1);
  } else {
    --ruler.x;
  }
}

void MoveRight(Editor& editor, Ruler& ruler) {
  if (ruler.column >= editor.state.canvasWidth) return;
  ++ruler.column;
  // From the last screen column the view moves instead: at x 80 and column 80, a step makes
  // leftColumn 1 and column 81 while x stays 80.
  if (ruler.x == TextScreen::kColumns) {
    Scroll(editor, 1);
  } else {
    ++ruler.x;
  }
}

// Asks for the step of Increment on the bar's row; 0 when none was given.
int AskStep(Editor& editor) {
  const int row = BarRow(editor);
  editor.Screen().FillCells(0, row, TextScreen::kColumns, Cell{' ', kPromptAttribute});
  editor.Screen().WriteText(0, row, kPromptAttribute, kStepPrompt);
  const int fieldColumn = static_cast<int>(kStepPrompt.size());
  StepEntry entry;
  for (;;) {
    // Blanked on every pass, so a digit taken back by Backspace disappears.
    editor.Screen().FillCells(fieldColumn, row, kMaxStepDigits, Cell{' ', kIndicatorAttribute});
    editor.Screen().WriteText(fieldColumn, row, kIndicatorAttribute, entry.typed);
    // The cursor counts from 1, the cells from 0: after two digits in the field at cell 42 it goes
    // to 45.
    editor.Screen().MoveCursor(fieldColumn + static_cast<int>(entry.typed.size()) + 1, row + 1);
    const StepKey step = TakeStepKey(entry, editor.Keys().ReadKey());
    if (step == StepKey::Cancel) return 0;
    // An empty entry gives 0 as well, so the caller treats it like a cancel.
    if (step == StepKey::Accept) return StepValue(entry);
  }
}

uint8_t Letter(uint16_t key) {
  // Extended keys give 0, which matches no action letter; otherwise their low byte could pass for
  // one.
  return keys::IsExtendedKey(key) ? 0 : static_cast<uint8_t>(std::toupper(key & 0xFF));
}

// One key on the ruler; false when it closes the ruler.
bool TakeRulerKey(Editor& editor, Ruler& ruler, uint16_t key) {
  TabStops& stops = editor.config.tabStops;
  if (key == keys::kEscape) return false;
  if (IsLeft(key)) {
    MoveLeft(editor, ruler);
  } else if (IsRight(key)) {
    MoveRight(editor, ruler);
  } else if (Letter(key) == kSetClearKey) {
    ToggleTabStop(stops, ruler.column - 1);
    ruler.changed = true;
  } else if (Letter(key) == kEraseKey) {
    EraseTabStops(stops);
    ruler.changed = true;
  } else if (Letter(key) == kIncrementKey) {
    if (const int step = AskStep(editor); step != 0) {
      SetTabStopsEvery(stops, ruler.column - 1, step);
      ruler.changed = true;
    }
    // The prompt has overwritten the bar, so it is painted again even after a cancel.
    DrawBar(editor, ruler);
  } else {
    return true;
  }
  DrawRuler(editor);
  DrawIndicator(editor, ruler);
  return true;
}

// The changed stops go to the settings file when the settings ask for it; a
// file that cannot be written is reported, and the stops stay in memory.
void StoreTabStops(Editor& editor) {
  if (editor.config.writeTabSetup == 0) return;
  const int error = WriteConfig(editor.config, editor.configFile);
  if (error == 0) return;
  ShowFileMessage(editor, editor.configFile.programPath, " not written: " + FileErrorText(error) + ".");
}

// While the ruler is open it holds the picture area's two bottom rows: a
// refresh keeps what the screen shows there.
void KeepRulerRows(Editor& editor, CompositionBuffer& buffer, void* /*context*/) {
  const EditorState& state = editor.state;
  const int first = std::max(0, state.pictureRows - 2) * TextScreen::kColumns;
  const int end = state.pictureRows * TextScreen::kColumns;
  const auto screen = editor.Screen().Cells().begin() + state.statusRows * TextScreen::kColumns;
  std::copy(screen + first, screen + end, buffer.begin() + first);
}

}  // namespace

void ToggleTabStop(TabStops& stops, int column) {
  if (column < 0 || column >= static_cast<int>(stops.size())) return;
  stops[column] = stops[column] != 0 ? 0 : 1;
}

void EraseTabStops(TabStops& stops) { stops.fill(0); }

void SetTabStopsEvery(TabStops& stops, int column, int step) {
  // A step of 0 would never leave the loop below.
  if (step < 1) return;
  // Adds to the stops already there without clearing them: column 4 and step 8 set 4, 12 and so on
  // up to 156.
  for (int c = std::max(column, 0); c < static_cast<int>(stops.size()); c += step) stops[c] = 1;
}

StepKey TakeStepKey(StepEntry& entry, uint16_t key) {
  if (key == keys::kEscape) return StepKey::Cancel;
  if (key == keys::kEnter || key == keys::kPadEnter) return StepKey::Accept;
  if (keys::IsExtendedKey(key)) return StepKey::Continue;
  const auto character = static_cast<char>(key & 0xFF);
  if (character == static_cast<char>(keys::kBackspace & 0xFF)) {
    if (!entry.typed.empty()) entry.typed.pop_back();
  } else if (character >= '0' && character <= '9' && entry.typed.size() < kMaxStepDigits) {
    entry.typed.push_back(character);
  }
  return StepKey::Continue;
}

int StepValue(const StepEntry& entry) {
  if (entry.typed.empty()) return 0;
  // Three digits at most cannot overflow the conversion; "000" becomes 1 and "200" becomes 159. An
  // empty text would make stoi throw, hence the test above.
  return std::clamp(std::stoi(entry.typed), kLowestStep, kHighestStep);
}

void TabSetup(Editor& editor) {
  EditorState& state = editor.state;
  const uint16_t leftColumn = state.leftColumn;
  Ruler ruler{1, leftColumn + 1, false};
  const Overlay keepRuler{KeepRulerRows, nullptr};
  AddOverlay(editor, keepRuler);
  DrawBar(editor, ruler);
  DrawRuler(editor);
  do {
    PlaceMarker(editor, ruler);
  } while (TakeRulerKey(editor, ruler, editor.Keys().ReadKey()));
  RemoveOverlay(editor, keepRuler);
  state.leftColumn = leftColumn;
  if (ruler.changed) StoreTabStops(editor);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

}  // namespace vx
