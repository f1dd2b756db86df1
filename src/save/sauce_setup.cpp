/*
 * Runs the screen on which the current page's SAUCE switch, author, group and title are set. A key
 * loop moves a marker over a fixed table of rows; Enter flips the switch or opens a line input for
 * the text field, and the row is then redrawn from the page. Changes go straight into the page's
 * record as each item is confirmed, so Esc on the menu leaves the screen without undoing them.
 */
#include <algorithm>
#include <array>

#include "core/dialog_scope.h"
#include "core/refresh.h"
#include "core/widgets.h"
#include "platform/key_codes.h"
#include "save/save.h"
#include "screens/screen_images.h"

namespace vx {

namespace {

// The four items of the screen: the switch, then author, group and title.
struct SauceItem {
  int row;
  int offset;  // of the text field in the record; 0 for the switch
  int size;
};
// The index here is the `selected` value of the key loop. Offset 0 can mark the switch because a
// SAUCE record starts with its ID, so no text field lies there.
constexpr std::array<SauceItem, 4> kItems = {
    SauceItem{12, 0, 0},
    SauceItem{14, sauce::kAuthor, sauce::kAuthorSize},
    SauceItem{16, sauce::kGroup, sauce::kGroupSize},
    SauceItem{18, sauce::kTitle, sauce::kTitleSize},
};
constexpr int kMarkerColumn = 15, kSwitchColumn = 53, kFieldColumn = 30;
constexpr int kFieldRoom = sauce::kTitleSize;

void DrawMarkers(Editor& editor, int selected) {
  for (int item = 0; item < static_cast<int>(kItems.size()); ++item) {
    editor.Screen().At(kMarkerColumn, kItems[item].row) = Cell{static_cast<uint8_t>(item == selected ? 0x10 : 0), 0x04};
  }
}

void DrawValue(Editor& editor, int item) {
  TextScreen& screen = editor.Screen();
  const SauceItem& at = kItems[item];
  if (at.offset == 0) {
    // The blank after NO wipes the S of an earlier YES.
    screen.WriteText(kSwitchColumn, at.row, 0x0F, editor.CurrentPageInfo().useSauce != 0 ? "YES" : "NO ");
    return;
  }
  const auto& bytes = editor.CurrentPageInfo().sauce.bytes;
  screen.FillCells(kFieldColumn, at.row, kFieldRoom, Cell{' ', 0x07});
  // Zero bytes pad fields set from the settings; they show as blanks.
  for (int i = 0; i < at.size; ++i) screen.At(kFieldColumn + i, at.row) = Cell{bytes[at.offset + i], 0x07};
}

void ActOn(Editor& editor, int item) {
  PageInfo& page = editor.CurrentPageInfo();
  const SauceItem& at = kItems[item];
  if (at.offset == 0) {
    page.useSauce = page.useSauce != 0 ? 0 : 1;
  } else {
    const FieldEntry entry = EditSauceField(editor, at.size, kFieldColumn, at.row);
    if (entry.confirmed) {
      // A typed field is padded with spaces.
      auto field = page.sauce.bytes.begin() + at.offset;
      // Filling first clears the old text's tail; Enter on an empty line therefore blanks the
      // whole field.
      std::fill_n(field, at.size, static_cast<uint8_t>(' '));
      std::copy_n(entry.text.begin(), std::min<size_t>(entry.text.size(), at.size), field);
    }
  }
  // Needed after Esc too: the input blanked the row, and this brings the stored value back.
  DrawValue(editor, item);
}

}  // namespace

FieldEntry EditSauceField(Editor& editor, int maxLength, int column, int row) {
  TextScreen& screen = editor.Screen();
  screen.FillCells(column, row, TextScreen::kColumns - column, Cell{' ', 0x0F});
  const auto typed =
      ReadLineInput(editor, column, row, LineInputRules{static_cast<size_t>(maxLength), 0x20, 0xFF, 0x0F});
  // Comes before the Esc test so that the cursor is hidden again on both ways out.
  screen.SetCursorShape(TextScreen::kCursorHidden);
  if (!typed) return FieldEntry{};
  return FieldEntry{*typed, true};
}

void SauceSetup(Editor& editor) {
  // The screen is drawn for 25 lines; the 50-line choice is kept for afterwards.
  DialogScope dialog(editor, {.lines = DialogFrame::Lines::TwentyFive});
  if (!dialog.Open()) return;
  editor.Screen().SetCursorShape(TextScreen::kCursorHidden);
  ShowScreen(editor.Screen(), ScreenImageId::SauceSetup);
  int selected = 0;
  DrawMarkers(editor, selected);
  for (int item = 0; item < static_cast<int>(kItems.size()); ++item) DrawValue(editor, item);
  const int count = static_cast<int>(kItems.size());
  for (;;) {
    const uint16_t key = NextKey(editor);
    const uint8_t character = keys::CharacterCode(key);
    if (keys::IsExtendedKey(key)) {
      if (key == keys::kDown || key == keys::kPadDown) selected = (selected + 1) % count;
      // Adding `count` keeps the remainder from going negative: from item 0, (0 + 4 - 1) % 4 gives
      // 3, the title.
      if (key == keys::kUp || key == keys::kPadUp) selected = (selected + count - 1) % count;
      DrawMarkers(editor, selected);
    } else if (character == keys::kEnterCharacter) {
      ActOn(editor, selected);
    } else if (character == keys::kEscapeCharacter) {
      break;
    }
  }
}

}  // namespace vx
