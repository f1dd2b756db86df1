#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/editor.h"
#include "platform/key_codes.h"

// The pieces every dialog is made of: the next input, the line of typed text,
// the number field, the yes/no question and the character prompt. Each dialog
// is a small loop over the input with them.
namespace vx {

// The next input of a dialog: a key or a mouse change (a dialog waits without
// a time limit, so there is no timeout).
InputEvent NextInput(Editor& editor);
// The next key of a dialog; the mouse changes before it pass by.
uint16_t NextKey(Editor& editor);

// How a typed line keeps its characters: as the code page 437 bytes typed (the
// text of a file, such as a SAUCE field or an identifier), or in UTF-8 (a file
// name, as the system and other programs show it).
enum class TypedText : uint8_t { Cp437, Utf8 };

// The rules of one typed line: which characters it takes, how long it may grow
// and how wide its place on the screen is.
struct LineInputRules {
  size_t maxLength = 79;  // bytes of text
  uint8_t lowest = 0x21;  // the code page 437 characters taken, lowest to highest
  uint8_t highest = 0xFF;
  uint8_t attribute = 0x0F;
  // Cells of its place on the screen, the cursor's included: a longer text
  // scrolls. 0: as many as the text takes, which never scrolls.
  int width = 0;
  // When not 0, the bytes of each name between two "/" of a path.
  size_t maxNameLength = 0;
  TypedText text = TypedText::Cp437;
};

// A path may hold up to 4,095 bytes and each name in it up to 255 (PATH_MAX and
// NAME_MAX of Linux, PATH_MAX counting the closing NUL).
inline constexpr size_t kMaxPathLength = 4095;
inline constexpr size_t kMaxNameLength = 255;

// The mark in the first cell of a line whose start is scrolled out of view.
inline constexpr uint8_t kScrolledMark = 0x11;  // a left-pointing triangle

// A line of text typed into its place on the screen. A UTF-8 text keeps each
// typed code page 437 character as the Unicode character of its glyph, and the
// screen shows it in code page 437 again. In a place of a given width the end of
// the text and the cursor after it stay in view. Characters are added and taken
// back at the end only.
class TextField {
 public:
  // `text` (shown, and edited like typed text) may hold any bytes; in a UTF-8
  // text, bytes that are not UTF-8 show as "?" and Backspace takes them back one
  // at a time.
  TextField(TextScreen& screen, int column, int row, const LineInputRules& rules, std::string text = {});

  // Takes a typed key: a character within the rules is added while the text has
  // room for it, Backspace takes the last character back. Control keys (a
  // character below 20h with a scan code), extended keys and everything else are
  // ignored. The field is drawn again.
  void Take(uint16_t key);
  const std::string& Text() const { return text_; }
  void Clear();
  // Shows the end of the text and puts the cursor after it.
  void Draw();

 private:
  bool Fits(std::string_view added) const;
  bool IsUtf8() const { return rules_.text == TypedText::Utf8; }

  TextScreen& screen_;
  int column_;
  int row_;
  LineInputRules rules_;
  std::string text_;
  size_t shownCells_ = 0;  // cells the text took at the last Draw
};

// Reads a line typed at (column, row), both 0-based, echoing it there with the
// underline cursor: Backspace takes the last character back, Enter ends the
// line, Esc gives nothing. Keys of the cursor pad and other extended keys are
// ignored. `initial` is shown and can be edited like typed text.
std::optional<std::string> ReadLineInput(Editor& editor, int column, int row, const LineInputRules& rules,
                                         std::string initial = {});

// A key's character byte, 0 for the keys of the cursor pad (which carry E0h) and
// the other extended keys.
inline uint8_t CharacterOf(uint16_t key) { return keys::IsExtendedKey(key) ? 0 : keys::CharacterCode(key); }

// A number typed into its place on the screen: digits only, at most
// `maxDigits` of them, Backspace takes the last back. The value is clamped to
// [lowest, highest]; with no digits typed there is none.
class NumberField {
 public:
  struct Rules {
    size_t maxDigits = 3;
    unsigned lowest = 0;
    unsigned highest = 999;
    uint8_t attribute = 0x0F;
  };
  NumberField(TextScreen& screen, int column, int row, const Rules& rules);

  // Takes a typed key: a digit while there is room, Backspace; the rest is
  // ignored. The field and the cursor after it are drawn again; false when the
  // key changed nothing.
  bool Take(uint16_t key);
  bool Empty() const { return digits_.empty(); }
  // The typed number within the rules' range; nothing when no digit was typed.
  std::optional<unsigned> Value() const;
  // Puts the cursor after the digits.
  void PlaceCursor();

 private:
  TextScreen& screen_;
  int column_;
  int row_;
  Rules rules_;
  std::string digits_;
};

// The answer to a question that can also be cancelled.
enum class Answer : uint8_t { Yes, No, Cancel };
// Waits for an answer: Y and y answer yes, N and n no, ESC cancels, Enter
// gives `onEnter`; other keys are ignored.
Answer ReadAnswer(Editor& editor, Answer onEnter);
// Waits for a yes or no: Enter, Y and y answer yes; ESC, N and n answer no.
bool ReadYesNo(Editor& editor);
// A yes/no question on the top row: the text in grey with its "Y" and "N" in
// white at `yesColumn` and two columns on, the cursor after the closing ") ",
// then the answer by ReadYesNo. The caller restores the top row.
bool AskYesNo(Editor& editor, std::string_view text, int yesColumn);
// Asks for a character on the top row: F-keys give the current set's
// characters, set keys switch sets, ESC gives 27.
uint8_t AskCharacter(Editor& editor);

// UTF-8 text (a file name) as the screen shows it in at most `cells` cells: its
// end, after the scrolled mark, when the whole does not fit.
std::string ShownTail(std::string_view text, size_t cells);

// A message about a file for the bottom row: the name, then `after` (" saved,
// with 3 lines."), at most 80 cells, the name cut at its start when both do not
// fit.
std::string FileMessage(std::string_view name, std::string_view after);
// Shows FileMessage on the bottom row in red, with the cursor hidden, and waits
// for a key. The beep that goes with it is the caller's.
void ShowFileMessage(Editor& editor, std::string_view name, std::string_view after);

}  // namespace vx
