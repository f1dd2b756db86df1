/*
 * Handles the typed and asked parts of a dialog: lines of text, numbers, yes/no answers, a single
 * character, and the message that waits for a key. Input comes in one way: NextInput waits for an
 * event, NextKey keeps only the keys, and the loops here hand each key to a field or match it
 * against the answers. A field holds its own text and position and redraws itself after a key, so
 * a caller only passes keys and reads the result. Positions given to WriteText and FillCells count
 * from 0 while MoveCursor counts from 1, hence the added ones.
 */
#include "core/widgets.h"

#include <algorithm>

#include "core/character_sets.h"
#include "core/drawing.h"
#include "core/refresh.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace vx {

namespace {

constexpr uint8_t kUnshownMark = '?';
constexpr uint8_t kMessageAttribute = 0x04;

// The byte where the last character of `text` begins.
size_t LastCharacterStart(std::string_view text) {
  // Walks from the front because a character's length is known only from where it starts. For "a"
  // followed by a two-byte character, last goes 0, 1 and at goes 1, 3, so 1 is returned; an empty
  // text gives 0.
  size_t at = 0, last = 0;
  while (at < text.size()) {
    last = at;
    at += Utf8CharacterAt(text, at).length;
  }
  return last;
}

// A control key (Ctrl+letter, Tab) carries the scan code of its key; the glyphs
// of characters 01h-1Fh typed as text (a pasted smiley) carry none.
// Ctrl+letter: a control character with a key's scan code. A glyph typed as
// itself is a character like any other.
bool IsControlKey(uint16_t key) {
  // With the scan code in the high byte, 1E01h (Ctrl+A) is a control key, while 0001h (a bare
  // glyph) is not.
  return (key & 0xFF) < 0x20 && (key >> 8) != 0 && keys::ScanCode(key) != keys::kTypedGlyphScan;
}

}  // namespace

InputEvent NextInput(Editor& editor) {
  for (;;) {
    const InputEvent event = editor.Keys().WaitForInput(Keyboard::kWaitWithoutLimit);
    if (event.kind != InputEvent::Kind::Timeout) return event;
  }
}

uint16_t NextKey(Editor& editor) {
  for (;;) {
    const InputEvent event = NextInput(editor);
    // A mouse event read here is consumed, so a dialog that needs the mouse has to call NextInput
    // itself.
    if (event.IsKey()) return event.key;
  }
}

TextField::TextField(TextScreen& screen, int column, int row, const LineInputRules& rules, std::string text)
    : screen_(screen), column_(column), row_(row), rules_(rules), text_(std::move(text)) {
  // A longer text is cut after its last whole character that fits.
  size_t end = 0;
  while (end < text_.size()) {
    const size_t next = end + (IsUtf8() ? Utf8CharacterAt(text_, end).length : 1);
    // With maxLength 4, "abc" plus a two-byte character stops at 3: the character is dropped
    // whole, not split into a broken sequence.
    if (next > rules_.maxLength) break;
    end = next;
  }
  text_.resize(end);
}

bool TextField::Fits(std::string_view added) const {
  if (text_.size() + added.size() > rules_.maxLength) return false;
  // A "/" ends the current name instead of lengthening it, so it is held only to the total length
  // checked above.
  if (rules_.maxNameLength == 0 || added == "/") return true;
  const size_t slash = text_.rfind('/');
  // For "dir/abc" the slash is at 3 and the size is 7, so the name being typed has 7 - 3 - 1 = 3
  // bytes.
  const size_t nameLength = slash == std::string::npos ? text_.size() : text_.size() - slash - 1;
  return nameLength + added.size() <= rules_.maxNameLength;
}

void TextField::Take(uint16_t key) {
  const uint8_t character = CharacterOf(key);
  // Ctrl+H, which many terminals send for Backspace, takes a character back too.
  if (character == keys::kBackspaceCharacter && keys::ScanCode(key) != keys::kTypedGlyphScan) {
    // In code page 437 a character is one byte; in UTF-8 it may be several, and all of them have
    // to go together.
    if (!text_.empty()) text_.resize(IsUtf8() ? LastCharacterStart(text_) : text_.size() - 1);
  } else if (character != 0 && !IsControlKey(key) && character >= rules_.lowest && character <= rules_.highest) {
    const std::string typed(1, static_cast<char>(character));
    const std::string added = IsUtf8() ? Cp437ToUtf8(typed) : typed;
    // The limits are checked on the converted bytes, so a character that needs three bytes is
    // refused whole when only two are left.
    if (Fits(added)) text_ += added;
  }
  Draw();
}

void TextField::Clear() {
  text_.clear();
  Draw();
}

void TextField::Draw() {
  std::string shown;
  size_t cells = 0;
  if (rules_.width > 0) {
    // One cell stays free for the cursor after the text; the rest is blanked.
    cells = static_cast<size_t>(rules_.width);
    // A width of 20 leaves 19 cells for text: a 25-byte code page 437 text is shown from byte 25 -
    // 19 = 6. Only the UTF-8 form gets the scrolled mark.
    shown = IsUtf8() ? ShownTail(text_, cells - 1) : text_.substr(text_.size() - std::min(text_.size(), cells - 1));
  } else {
    // Only the cells the text takes, and those it took before, are written.
    shown = IsUtf8() ? Utf8ToCp437(text_, kUnshownMark) : text_;
    // After Backspace shortens the text from 5 cells to 4, five cells are still written, and the
    // last one blanks the character taken back.
    cells = std::max(shown.size(), shownCells_);
  }
  const size_t cursor = shown.size();
  // Kept before the padding is added, so the next Draw compares text lengths and not blanked
  // widths.
  shownCells_ = cursor;
  shown.resize(cells, ' ');
  screen_.WriteText(column_, row_, rules_.attribute, shown);
  screen_.MoveCursor(column_ + static_cast<int>(cursor) + 1, row_ + 1);
}

std::optional<std::string> ReadLineInput(Editor& editor, int column, int row, const LineInputRules& rules,
                                         std::string initial) {
  TextField field(editor.Screen(), column, row, rules, std::move(initial));
  editor.Screen().SetCursorShape(TextScreen::kCursorNormal);
  field.Draw();
  for (;;) {
    const uint16_t key = NextKey(editor);
    const uint8_t character = CharacterOf(key);
    // Esc and Enter are caught before Take, so neither can end up in the text even when the rules
    // would admit low characters.
    if (character == keys::kEscapeCharacter) return std::nullopt;
    if (character == keys::kEnterCharacter) return field.Text();
    field.Take(key);
  }
}

std::string ShownTail(std::string_view text, size_t cells) {
  // Converted first, so that the sizes compared below count screen cells and not UTF-8 bytes.
  const std::string shown = Utf8ToCp437(text, kUnshownMark);
  if (shown.size() <= cells) return shown;
  if (cells == 0) return {};
  // With 5 cells, "PICTURE" becomes the mark followed by "TURE". The zero case has returned above,
  // so cells - 1 cannot wrap round.
  return static_cast<char>(kScrolledMark) + shown.substr(shown.size() - (cells - 1));
}

std::string FileMessage(std::string_view name, std::string_view after) {
  // The text after the name has priority: 20 cells of it leave 60 for the name. If it fills the
  // row by itself the name gets no room, and the final substr cuts the rest.
  const size_t room = after.size() < TextScreen::kColumns ? TextScreen::kColumns - after.size() : 0;
  return (ShownTail(name, room) + std::string(after)).substr(0, TextScreen::kColumns);
}

void ShowFileMessage(Editor& editor, std::string_view name, std::string_view after) {
  TextScreen& screen = editor.Screen();
  const int row = screen.Rows() - 1;
  screen.SetCursorShape(TextScreen::kCursorHidden);
  screen.FillCells(0, row, TextScreen::kColumns, kBlankCell);
  screen.WriteText(0, row, kMessageAttribute, FileMessage(name, after));
  // The key only dismisses the message and is dropped; the row and the hidden cursor are left for
  // the caller to restore.
  NextKey(editor);
}

NumberField::NumberField(TextScreen& screen, int column, int row, const Rules& rules)
    : screen_(screen), column_(column), row_(row), rules_(rules) {}

bool NumberField::Take(uint16_t key) {
  const uint8_t character = CharacterOf(key);
  if (character >= '0' && character <= '9' && digits_.size() < rules_.maxDigits) {
    // Written before the digit is stored, while the number of digits is still the offset of the
    // next free cell.
    screen_.WriteText(column_ + static_cast<int>(digits_.size()), row_, rules_.attribute,
                      std::string(1, static_cast<char>(character)));
    digits_.push_back(static_cast<char>(character));
  } else if (character == keys::kBackspaceCharacter && !digits_.empty()) {
    // Removed first, so that the new size is the offset of the cell to blank: "12" at column 10
    // shrinks to one digit and column 11 is cleared.
    digits_.pop_back();
    screen_.WriteText(column_ + static_cast<int>(digits_.size()), row_, rules_.attribute, " ");
  } else {
    // A digit typed into a full field also ends here.
    return false;
  }
  PlaceCursor();
  return true;
}

std::optional<unsigned> NumberField::Value() const {
  if (digits_.empty()) return std::nullopt;
  // Take stores nothing but digits, so stoul always has a number to read. The clamp affects the
  // result only: with a range of 1 to 50, a typed 75 stays on the screen and yields 50.
  return std::clamp(static_cast<unsigned>(std::stoul(digits_)), rules_.lowest, rules_.highest);
}

void NumberField::PlaceCursor() { screen_.MoveCursor(column_ + static_cast<int>(digits_.size()) + 1, row_ + 1); }

Answer ReadAnswer(Editor& editor, Answer onEnter) {
  for (;;) {
    switch (CharacterOf(NextKey(editor))) {
      case 'Y':
      case 'y':
        return Answer::Yes;
      case 'N':
      case 'n':
        return Answer::No;
      case keys::kEnterCharacter:
        return onEnter;
      case keys::kEscapeCharacter:
        return Answer::Cancel;
      default:
        break;
    }
  }
}

// Cancel and No both come back as false, so a caller that must tell them apart uses ReadAnswer.
bool ReadYesNo(Editor& editor) { return ReadAnswer(editor, Answer::Yes) == Answer::Yes; }

bool AskYesNo(Editor& editor, std::string_view text, int yesColumn) {
  TextScreen& screen = editor.Screen();
  ClearTopRow(editor);
  screen.WriteText(0, 0, 0x07, text);
  screen.WriteText(yesColumn, 0, 0x0F, "Y");
  screen.WriteText(yesColumn + 2, 0, 0x0F, "N");
  // With yesColumn 15 the letters stand in columns 15 and 17 counted from 0, and the cursor in
  // column 20 counted from 1.
  screen.MoveCursor(yesColumn + 5, 1);
  return ReadYesNo(editor);
}

uint8_t AskCharacter(Editor& editor) {
  ClearTopRow(editor);
  DrawSetBar(editor);
  editor.Screen().WriteText(0, 0, 0x07, "Enter Character To Use ..");
  for (;;) {
    const uint16_t code = NextKey(editor);
    // A key that switched the set is not an answer, so the prompt goes on waiting.
    if (SelectSet(editor, code)) continue;
    if (code >= keys::F(1) && code <= keys::F(10) && keys::CharacterCode(code) == 0) {
      // The distance from F1's scan code is the index into the set: F1 gives 0 and F10 gives 9,
      // which relies on the ten scan codes being consecutive.
      return kCharacterSets[editor.state.currentSet][keys::ScanCode(code) - keys::ScanCode(keys::F(1))];
    }
    if (code == keys::kEscape) return keys::kEscapeCharacter;
    if (keys::CharacterCode(code) != 0) return keys::CharacterCode(code);
  }
}

}  // namespace vx
