#include "core/widgets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "headless_editor.h"

namespace vx {
namespace {

using testing::ScreenRowText;

constexpr LineInputRules kPathRules{kMaxPathLength, 0x01, 0xFF, 0x0F, 80, kMaxNameLength, TypedText::Utf8};

void TypeInto(TextField& field, std::string_view characters) {
  for (const char character : characters) field.Take(keys::CharacterKey(static_cast<uint8_t>(character)));
}

// What a name field takes: spaces and every character a key types, each stored
// in UTF-8; control keys and extended keys are not text.
TEST(TextField, TakesTypedCharactersAsUtf8) {
  struct Case {
    std::vector<uint16_t> keys;
    std::string text;
  };
  const Case cases[] = {
      {{keys::CharacterKey('a'), keys::kSpace, keys::CharacterKey('b')}, "a b"},
      {{keys::CharacterKey(0x82)}, "\xC3\xA9"},                          // é
      {{keys::CharacterKey(0x01), keys::CharacterKey(0xFF)}, "\xE2\x98\xBA\xC2\xA0"},  // typed glyphs
      {{keys::TypedGlyph(0x08), keys::TypedGlyph(0x07)}, "\xE2\x97\x98\xE2\x80\xA2"},  // ◘ is no Backspace
      {{keys::Ctrl('a'), keys::kTab, keys::kLeft, keys::kF1, keys::kDelete, keys::CharacterKey('x')}, "x"},
      {{keys::CharacterKey(0x82), keys::kBackspace}, ""},                 // one character, two bytes
      {{keys::CharacterKey('a'), keys::CharacterKey('b'), keys::Ctrl('h')}, "a"},
      {{keys::kBackspace, keys::CharacterKey('/')}, "/"},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    TextField field(screen, 0, 24, kPathRules);
    for (uint16_t key : c.keys) field.Take(key);
    EXPECT_EQ(field.Text(), c.text);
  }
}

TEST(TextField, NamesAndPathsKeepToTheSystemsLimits) {
  TextScreen screen;
  TextField field(screen, 0, 24, kPathRules);
  TypeInto(field, std::string(300, 'n'));
  EXPECT_EQ(field.Text(), std::string(255, 'n')) << "a name has at most 255 bytes";
  field.Take(keys::kBackspace);
  TypeInto(field, "\x82");
  EXPECT_EQ(field.Text().size(), 254u) << "a two-byte character that does not fit is not taken in half";
  TypeInto(field, "x");
  EXPECT_EQ(field.Text().size(), 255u);

  // Past the limit of a name, a "/" begins the next one, up to the limit of a path.
  for (int name = 0; name < 20; ++name) TypeInto(field, "/" + std::string(255, 'p'));
  EXPECT_EQ(field.Text().size(), kMaxPathLength);
  EXPECT_EQ(field.Text().substr(field.Text().size() - 3), "ppp");
}

TEST(TextField, ALongTextShowsItsEndWithTheCursorAfterIt) {
  TextScreen screen;
  TextField field(screen, 0, 24, kPathRules);
  TypeInto(field, "start" + std::string(95, 'n') + "\x82");
  EXPECT_EQ(ScreenRowText(screen, 24), "\x11" + std::string(77, 'n') + "\x82 ");
  EXPECT_EQ(screen.At(0, 24), (Cell{0x11, 0x0F}));
  EXPECT_EQ(screen.CursorColumn(), 80);
  EXPECT_EQ(screen.CursorRow(), 25);

  for (int i = 0; i < 30; ++i) field.Take(keys::kBackspace);
  EXPECT_EQ(ScreenRowText(screen, 24), "start" + std::string(66, 'n') + std::string(9, ' '));
  EXPECT_EQ(screen.CursorColumn(), 72);

  // In a narrower place (the file selector's input line) the same.
  TextField narrow(screen, 9, 16, LineInputRules{kMaxPathLength, 0x01, 0xFF, 0x08, 63, kMaxNameLength, TypedText::Utf8});
  TypeInto(narrow, std::string(70, 'x') + "end");
  EXPECT_EQ(ScreenRowText(screen, 16, 9, 63), "\x11" + std::string(58, 'x') + "end ");
  EXPECT_EQ(ScreenRowText(screen, 16, 72, 8), std::string(8, ' ')) << "nothing past its place";
}

TEST(TextField, AGivenTextShowsAndIsEditedByCharacter) {
  TextScreen screen;
  // A Latin-1 name from the disk: its byte E9h is no UTF-8.
  TextField field(screen, 0, 24, kPathRules, "caf\xE9.ans");
  field.Draw();
  EXPECT_EQ(ScreenRowText(screen, 24, 0, 9), "caf?.ans ");
  for (int i = 0; i < 4; ++i) field.Take(keys::kBackspace);
  EXPECT_EQ(field.Text(), "caf\xE9");
  field.Take(keys::kBackspace);
  EXPECT_EQ(field.Text(), "caf");
}

// The text of a file (a SAUCE field, an identifier) stays in code page 437,
// byte for byte, and is drawn only where it is.
TEST(TextField, TheTextOfAFileKeepsItsBytes) {
  TextScreen screen;
  screen.FillCells(0, 14, 160, Cell{'.', 0x07});
  TextField field(screen, 30, 14, LineInputRules{20, 0x20, 0xFF, 0x0F});
  field.Draw();
  TypeInto(field, "caf\x82 \xDB");
  EXPECT_EQ(field.Text(), "caf\x82 \xDB");
  field.Take(keys::kBackspace);
  TypeInto(field, std::string(30, 'x'));
  EXPECT_EQ(field.Text(), "caf\x82 " + std::string(15, 'x'));
  field.Take(keys::kBackspace);
  EXPECT_EQ(ScreenRowText(screen, 14, 28, 24), "..caf\x82 " + std::string(14, 'x') + " ..");
  EXPECT_EQ(ScreenRowText(screen, 15, 0, 4), "....") << "nothing past the field";
  EXPECT_EQ(screen.CursorColumn(), 50);
}

TEST(FileMessage, KeepsTheEndOfALongName) {
  EXPECT_EQ(FileMessage("pic.ANS", " saved, with 3 lines."), "pic.ANS saved, with 3 lines.");
  const std::string name = "/" + std::string(100, 'd') + "/pic.ANS";
  const std::string message = FileMessage(name, " not saved: the disk is full.");
  EXPECT_EQ(message.size(), 80u);
  EXPECT_EQ(message, "\x11" + std::string(42, 'd') + "/pic.ANS not saved: the disk is full.");
  EXPECT_EQ(FileMessage("caf\xC3\xA9", " loaded."), "caf\x82 loaded.");
}

// A number field takes digits up to its length, Backspace takes one back, and
// its value keeps within the range.
TEST(NumberField, TakesDigitsWithinItsLengthAndClampsItsValue) {
  struct Case {
    std::vector<uint16_t> keys;
    std::string shown;
    std::optional<unsigned> value;
  };
  const uint16_t backspace = keys::kBackspace;
  const Case cases[] = {
      {{}, "   ", std::nullopt},
      {{keys::CharacterKey('4'), keys::CharacterKey('x'), keys::kLeft, keys::CharacterKey('2')}, "42 ", 42},
      {{keys::CharacterKey('1'), keys::CharacterKey('2'), keys::CharacterKey('3'), keys::CharacterKey('4')}, "123", 123},
      {{keys::CharacterKey('9'), backspace, backspace, keys::CharacterKey('7')}, "7  ", 10},
      {{keys::CharacterKey('9'), keys::CharacterKey('9'), keys::CharacterKey('9')}, "999", 200},
      {{keys::CharacterKey('5'), backspace}, "   ", std::nullopt},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    NumberField field(screen, 10, 3, {.maxDigits = 3, .lowest = 10, .highest = 200});
    field.PlaceCursor();
    for (uint16_t key : c.keys) field.Take(key);
    EXPECT_EQ(ScreenRowText(screen, 3).substr(10, 3), c.shown);
    EXPECT_EQ(field.Value(), c.value);
    EXPECT_EQ(screen.CursorColumn(), 11 + static_cast<int>(c.shown.find_last_not_of(' ') + 1));
  }
}

// The answer keys of a question; a mouse change before the key passes by and
// still moves the mouse.
TEST(ReadAnswer, TakesTheAnswerKeysAndPassesMouseChangesBy) {
  struct Case {
    uint16_t key;
    Answer onEnter;
    Answer answer;
  };
  const Case cases[] = {
      {keys::CharacterKey('Y'), Answer::No, Answer::Yes},  {keys::CharacterKey('y'), Answer::No, Answer::Yes},
      {keys::CharacterKey('N'), Answer::Yes, Answer::No},  {keys::CharacterKey('n'), Answer::Yes, Answer::No},
      {keys::kEnter, Answer::Yes, Answer::Yes},            {keys::kEnter, Answer::No, Answer::No},
      {keys::kEscape, Answer::Yes, Answer::Cancel},
  };
  const MouseReading clicked{.column = 3, .row = 4, .left = true};
  for (const Case& c : cases) {
    testing::HeadlessEditor test;
    test.platform.keyboard.Push(clicked);
    test.platform.keyboard.Push({keys::CharacterKey('q'), keys::kDown, c.key});
    EXPECT_EQ(ReadAnswer(test.editor, c.onEnter), c.answer);
    EXPECT_EQ(test.platform.mouse.State(), clicked);
    EXPECT_EQ(test.platform.keyboard.Pending(), 0u);
  }
}

}  // namespace
}  // namespace vx
