// The setup screen: four pages of settings over one background, edited in the
// settings record in memory.
#include "dialogs/setup_screen.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>
#include <string_view>

#include "formats/format_table.h"
#include "platform/key_codes.h"
#include "screens/screen_images.h"

namespace vx {

namespace {

// Decides how a setting is edited and where its text lives. List and YesNo step in place on Enter,
// the others open a typed answer. Text is kept in the record's string members, Characters in fixed
// arrays padded with zeros, and Extension in the record's extensions table.
enum class Kind : uint8_t { List, YesNo, Number, Text, Characters, Extension };

// The settings the form edits, each read and written through one switch.
enum class Field : uint8_t {
  // A new numeric setting needs a case in both ValueOf and SetValue: a missing one compiles, but
  // reads as 0 and drops what is written.
  ScreenWidth, ScreenResolution, StartFullScreen, UseXms, MaxPages, FileMask, SortFileNames,
  DefaultForeground, DefaultBackground, FlashingCursor, SaveMethod, SavePreparation, CharsPerLine,
  AnsiLength, GuessFileName, BackupFormat, AutoSauce, SauceAuthor, SauceGroup,
  ExtensionAnsi, ExtensionAscii, ExtensionPcBoard, ExtensionBinary, ExtensionPascal, ExtensionC,
  ExtensionPipe, ExtensionObj, ExtensionAsm, StartAnsiDefault, EndAnsiDefault, AsciiSaveMethod,
  AnsiEof, WriteTabSetup, VgaResolution, SwapPath,
};

// One line of the form. Column and row count from 1, so code that writes text subtracts one.
// Members that don't belong to the option's kind keep their empty defaults.
struct SetupOption {
  int column;
  int row;
  std::string_view label;
  Field field;
  Kind kind;
  // Only a view: the names must live as long as the option does, which is why they come from
  // constants and a function's static.
  std::span<const std::string_view> names = {};  // a list's values
  int firstValue = 0;                            // the value of a list's first name
  int digits = 0;                                // a number's digits and range
  int low = 0;
  int high = 0;
  size_t maximum = 0;  // a text's length
};

// In this and the following lists a name's position, plus the option's firstValue, is the number
// stored in the record: "CLEAR SCREEN" is stored as 2. Reordering or inserting names changes what
// existing records mean.
constexpr std::string_view kWidths[] = {"80", "160"};
constexpr std::string_view kResolutions[] = {"80x25", "80x50"};
constexpr std::string_view kPreparations[] = {"NONE", "HOME CURSOR", "CLEAR SCREEN"};
constexpr std::string_view kAnsiLengths[] = {"ENTIRE PAGE", "AUTO DETECT", "CURSOR POSITION"};
constexpr std::string_view kBackups[] = {"OVER WRITE", "BACKUP FILE", "SEQUENTIAL BACKUP"};
constexpr std::string_view kAsciiMethods[] = {"OPTIMIZE", "FULL"};
constexpr std::string_view kEofChoices[] = {"ALL FILES", "NO FILES", "JUST ANSI & ASCII"};
constexpr std::string_view kVgaResolutions[] = {"320x200", "640x400", "1024x768"};

// This and the helpers below fill SetupOption by member position, so a member inserted in the
// middle of the struct would shift their values.
SetupOption List(int column, int row, std::string_view label, Field field, std::span<const std::string_view> names,
                 int firstValue = 0) {
  return {column, row, label, field, Kind::List, names, firstValue};
}
SetupOption YesNo(int column, int row, std::string_view label, Field field) {
  return {column, row, label, field, Kind::YesNo};
}
SetupOption Number(int column, int row, std::string_view label, Field field, int digits, int low, int high) {
  return {column, row, label, field, Kind::Number, {}, 0, digits, low, high};
}
// The empty and zero values skip the list and number members so that the last argument lands in
// maximum.
SetupOption Text(int column, int row, std::string_view label, Field field, Kind kind, size_t maximum) {
  return {column, row, label, field, kind, {}, 0, 0, 0, 0, maximum};
}
SetupOption Extension(int column, int row, std::string_view label, Field field) {
  return Text(column, row, label, field, Kind::Extension, 3);
}

const std::array<std::vector<SetupOption>, kSetupPages>& Pages() {
  // Static and declared before the table because the Save Method option keeps a span into this
  // vector; a local vector would leave that span dangling.
  static const std::vector<std::string_view> saveMethods = formats::SettingsNames();
  // Built on the first call. The order within a page is the order in which Up and Down visit the
  // options, and an option's item number is its place here, counted from 1.
  static const std::array<std::vector<SetupOption>, kSetupPages> pages = {{
      {
          List(12, 11, "Screen Width                   :", Field::ScreenWidth, kWidths),
          List(12, 12, "Screen Resolution              :", Field::ScreenResolution, kResolutions),
          YesNo(12, 13, "Start in Full Screen           :", Field::StartFullScreen),
          YesNo(12, 15, "Use XMS Memory                 :", Field::UseXms),
          Number(12, 16, "Maximum Number of Pages(1-2)   :", Field::MaxPages, 1, 1, 2),
          Text(12, 18, "Filemask                       :", Field::FileMask, Kind::Text, 20),
          YesNo(12, 19, "Sort Filenames                 :", Field::SortFileNames),
          Number(12, 21, "Default Foreground (0-31)      :", Field::DefaultForeground, 2, 0, 31),
          Number(12, 22, "Default Background (0-7)       :", Field::DefaultBackground, 1, 0, 7),
          YesNo(12, 23, "Flashing Cursor                :", Field::FlashingCursor),
      },
      {
          List(12, 11, "Default Save Method            :", Field::SaveMethod, saveMethods),
          List(12, 12, "Default Save Preparation       :", Field::SavePreparation, kPreparations),
          Number(12, 13, "Default Characters Per Line    :", Field::CharsPerLine, 3, 32, 255),
          List(12, 14, "Length of Ansi                 :", Field::AnsiLength, kAnsiLengths, 1),
          YesNo(12, 16, "Guess Filename For Save        :", Field::GuessFileName),
          List(12, 17, "Backup File Format             :", Field::BackupFormat, kBackups),
          YesNo(12, 19, "Automatically Save Sauce       :", Field::AutoSauce),
          Text(12, 20, "Default Sauce Author           :", Field::SauceAuthor, Kind::Characters, 20),
          Text(12, 21, "Default Sauce Group            :", Field::SauceGroup, Kind::Characters, 20),
      },
      {
          Extension(16, 12, "Ansi   :", Field::ExtensionAnsi),
          Extension(16, 13, "Ascii  :", Field::ExtensionAscii),
          Extension(16, 14, "PcBoard:", Field::ExtensionPcBoard),
          Extension(31, 12, "Binary :", Field::ExtensionBinary),
          Extension(31, 13, "Pascal :", Field::ExtensionPascal),
          Extension(31, 14, "C      :", Field::ExtensionC),
          Extension(49, 12, "Pipe   :", Field::ExtensionPipe),
          Extension(49, 13, "OBJ    :", Field::ExtensionObj),
          Extension(49, 14, "ASM    :", Field::ExtensionAsm),
          YesNo(12, 17, "Start Ansi With Default Color  :", Field::StartAnsiDefault),
          YesNo(12, 18, "End Ansi With Default Color    :", Field::EndAnsiDefault),
          List(12, 20, "Ascii Save Method              :", Field::AsciiSaveMethod, kAsciiMethods),
          List(12, 21, "End Ansi With Eof Character    :", Field::AnsiEof, kEofChoices),
      },
      {
          YesNo(12, 11, "Write Tab Setup To Disk        :", Field::WriteTabSetup),
          List(12, 12, "Default VGA Viewing Resolution :", Field::VgaResolution, kVgaResolutions),
          Text(12, 13, "Path For Swap File             :", Field::SwapPath, Kind::Text, 20),
      },
  }};
  return pages;
}

// Both numbers count from 1 and are not checked; TakeSetupKey keeps the place within the table.
const SetupOption& Option(int page, int item) { return Pages()[page - 1][item - 1]; }

// A template so that one lookup serves both sides: a const record gives a reference for reading, a
// mutable one a reference for writing.
template <typename Record>
auto& ExtensionOf(Record& record, Field field) {
  // Ansi is also the fallback: ExtensionAnsi has no case of its own, and a field that is no
  // extension would land here too.
  ExtensionIndex index = ExtensionIndex::Ansi;
  switch (field) {
    case Field::ExtensionAscii: index = ExtensionIndex::Ascii; break;
    case Field::ExtensionPcBoard: index = ExtensionIndex::PcBoard; break;
    case Field::ExtensionBinary: index = ExtensionIndex::Binary; break;
    case Field::ExtensionPascal: index = ExtensionIndex::Pascal; break;
    case Field::ExtensionC: index = ExtensionIndex::C; break;
    case Field::ExtensionPipe: index = ExtensionIndex::Pipe; break;
    case Field::ExtensionObj: index = ExtensionIndex::Obj; break;
    case Field::ExtensionAsm: index = ExtensionIndex::Asm; break;
    default: break;
  }
  return record.extensions[static_cast<size_t>(index)];
}

// The numeric settings, whatever their size in the record.
int ValueOf(const ConfigRecord& r, Field field) {
  switch (field) {
    case Field::ScreenWidth: return r.screenWidth;
    case Field::ScreenResolution: return r.screenResolution;
    case Field::StartFullScreen: return r.startFullScreen;
    case Field::UseXms: return r.useXms;
    case Field::MaxPages: return r.maxPages;
    case Field::SortFileNames: return r.sortFileNames;
    case Field::DefaultForeground: return r.defaultForeground;
    case Field::DefaultBackground: return r.defaultBackground;
    case Field::FlashingCursor: return r.flashingCursor;
    case Field::SaveMethod: return r.defaultSaveMethod;
    case Field::SavePreparation: return r.defaultSavePreparation;
    case Field::CharsPerLine: return r.defaultCharsPerLine;
    case Field::AnsiLength: return r.ansiLength;
    case Field::GuessFileName: return r.guessFileName;
    case Field::BackupFormat: return r.backupFormat;
    case Field::AutoSauce: return r.autoSauce;
    case Field::StartAnsiDefault: return r.startAnsiWithDefaultColor;
    case Field::EndAnsiDefault: return r.endAnsiWithDefaultColor;
    case Field::AsciiSaveMethod: return r.asciiSaveMethod;
    case Field::AnsiEof: return r.ansiEofCharacter;
    case Field::WriteTabSetup: return r.writeTabSetup;
    case Field::VgaResolution: return r.vgaResolution;
    // Reached in normal use: StepSetupValue asks for the value before it looks at the kind, so
    // text settings pass through here and their 0 goes unused.
    default: return 0;
  }
}

void SetValue(ConfigRecord& r, Field field, int value) {
  // Settings stored through byte keep only the low eight bits, so a list or range that grows past
  // 255 has to use word instead.
  const auto byte = static_cast<uint8_t>(value);
  const auto word = static_cast<uint16_t>(value);
  switch (field) {
    case Field::ScreenWidth: r.screenWidth = byte; break;
    case Field::ScreenResolution: r.screenResolution = byte; break;
    case Field::StartFullScreen: r.startFullScreen = byte; break;
    case Field::UseXms: r.useXms = byte; break;
    case Field::MaxPages: r.maxPages = word; break;
    case Field::SortFileNames: r.sortFileNames = byte; break;
    case Field::DefaultForeground: r.defaultForeground = word; break;
    case Field::DefaultBackground: r.defaultBackground = word; break;
    case Field::FlashingCursor: r.flashingCursor = byte; break;
    case Field::SaveMethod: r.defaultSaveMethod = byte; break;
    case Field::SavePreparation: r.defaultSavePreparation = byte; break;
    case Field::CharsPerLine: r.defaultCharsPerLine = word; break;
    case Field::AnsiLength: r.ansiLength = byte; break;
    case Field::GuessFileName: r.guessFileName = byte; break;
    case Field::BackupFormat: r.backupFormat = byte; break;
    case Field::AutoSauce: r.autoSauce = byte; break;
    case Field::StartAnsiDefault: r.startAnsiWithDefaultColor = byte; break;
    case Field::EndAnsiDefault: r.endAnsiWithDefaultColor = byte; break;
    case Field::AsciiSaveMethod: r.asciiSaveMethod = byte; break;
    case Field::AnsiEof: r.ansiEofCharacter = byte; break;
    case Field::WriteTabSetup: r.writeTabSetup = byte; break;
    case Field::VgaResolution: r.vgaResolution = byte; break;
    default: break;
  }
}

template <typename Record>
auto& CharactersOf(Record& r, Field field) {
  // Any field but the author is taken as the group, so this is meant only for options of kind
  // Characters.
  return field == Field::SauceAuthor ? r.defaultSauceAuthor : r.defaultSauceGroup;
}
template <typename Record>
auto& StringOf(Record& r, Field field) {
  // The same two-way choice for kind Text: whatever is not the file mask is the swap path.
  return field == Field::FileMask ? r.fileMask : r.swapPath;
}

// The text a text option starts from: a 20-character field up to its first zero.
std::string StoredText(const ConfigRecord& r, const SetupOption& option) {
  switch (option.kind) {
    case Kind::Characters: {
      const auto& characters = CharactersOf(r, option.field);
      // Without a zero, find returns the end and the whole array is taken, so a completely filled
      // field needs no terminator.
      const auto end = std::find(characters.begin(), characters.end(), 0);
      return std::string(characters.begin(), end);
    }
    case Kind::Extension:
      return std::string(ExtensionOf(r, option.field).View());
    default:
      return std::string(StringOf(r, option.field).View());
  }
}

void StoreText(ConfigRecord& r, const SetupOption& option, const std::string& text) {
  switch (option.kind) {
    case Kind::Characters: {
      auto& characters = CharactersOf(r, option.field);
      // Clears the old text first: storing "AB" over "ALPHA" without this would read back as
      // "ABPHA".
      characters.fill(0);
      std::copy_n(text.begin(), std::min(text.size(), characters.size()), characters.begin());
      break;
    }
    case Kind::Extension:
      ExtensionOf(r, option.field).Assign(text);
      break;
    default:
      StringOf(r, option.field).Assign(text);
      break;
  }
}

std::string PadTo(std::string text, size_t width) {
  // Text already at or over the width is returned as it is, not cut.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The raw name or number of a value, before the field's layout.
std::string ValueName(const ConfigRecord& record, const SetupOption& option) {
  switch (option.kind) {
    case Kind::List: {
      // The lengths of Ansi start at 1, so a stored 2 gives index 1, "AUTO DETECT".
      const int index = ValueOf(record, option.field) - option.firstValue;
      // A record may hold a number outside the list; it then shows as blanks instead of reading
      // past the names.
      if (index < 0 || index >= static_cast<int>(option.names.size())) return "";
      return std::string(option.names[index]);
    }
    case Kind::YesNo:
      return ValueOf(record, option.field) != 0 ? "YES" : "NO";
    case Kind::Number:
      return std::to_string(ValueOf(record, option.field));
    case Kind::Characters: {
      const auto& characters = CharactersOf(record, option.field);
      // Takes the whole array, zeros included, unlike StoredText: the result always has the
      // field's full length and so covers a longer text shown before.
      return std::string(characters.begin(), characters.end());
    }
    default:
      return StoredText(record, option);
  }
}

// Where the value is drawn, counted from 1. An extension label is 8 characters long and its value
// starts 9 columns on; the other labels are 32 long with the value 34 on.
int FieldColumn(const SetupOption& option) { return option.column + (option.kind == Kind::Extension ? 9 : 34); }
// For the 32-character labels this equals FieldColumn: 12 + 32 + 2 = 46. For an extension at
// column 16 it gives 26, one past the value's start at 25, so the cursor stands after the dot and
// typing leaves the dot alone.
int CursorColumn(const SetupOption& option) { return option.column + static_cast<int>(option.label.size()) + 2; }

void ShowSetupValue(Editor& editor, int page, int item) {
  const SetupOption& option = Option(page, item);
  const std::string text = SetupValueText(editor.config, page, item);
  editor.Screen().WriteText(FieldColumn(option) - 1, option.row - 1, 0x0F, text);
}

void PlaceSetupCursor(Editor& editor, const SetupPlace& place) {
  const SetupOption& option = Option(place.page, place.item);
  editor.Screen().MoveCursor(CursorColumn(option), option.row);
}

void DrawSetupPage(Editor& editor, int page) {
  // The background goes first, since the labels and values are written over it.
  ShowScreen(editor.Screen(), ScreenImageId::Setup);
  for (int item = 1; item <= SetupItemCount(page); ++item) {
    const SetupOption& option = Option(page, item);
    editor.Screen().WriteText(option.column - 1, option.row - 1, 0x07, option.label);
    ShowSetupValue(editor, page, item);
  }
  // The two numbers fill the blanks of the brackets, giving "[2/4]" on page 2. The 4 is a literal
  // and has to follow kSetupPages if the number of pages changes.
  editor.Screen().WriteText(62, 24, 0x08, "[ / ]");
  editor.Screen().WriteText(63, 24, 0x07, std::to_string(page));
  editor.Screen().WriteText(65, 24, 0x07, "4");
}

// Reads a typed answer at the cursor over `width` cells of white on blue.
TypedLine AskLine(Editor& editor, std::string initial, size_t width, void (*take)(TypedLine&, uint16_t, size_t),
                  size_t limit) {
  TextScreen& screen = editor.Screen();
  // The answer opens wherever the cursor stands, so PlaceSetupCursor must have run for the item.
  // The position is saved once because the loop moves the cursor along with the text.
  const int column = screen.CursorColumn(), row = screen.CursorRow();
  TypedLine line{std::move(initial)};
  while (!line.done) {
    // The whole width is blanked on each pass, which is what removes a character taken back. Width
    // and limit are separate: a number gets 5 cells even if it takes one digit.
    screen.FillCells(column - 1, row - 1, static_cast<int>(width), Cell{' ', 0x17});
    screen.WriteText(column - 1, row - 1, 0x17, line.typed);
    screen.MoveCursor(column + static_cast<int>(line.typed.size()), row);
    take(line, editor.Keys().ReadKey(), limit);
  }
  // A cancelled line still carries what was typed, so callers have to look at cancelled before
  // using it.
  return line;
}

void EditSetupItem(Editor& editor, int page, int item) {
  const SetupOption& option = Option(page, item);
  ConfigRecord& record = editor.config;
  // Lists and yes/no settings are already changed by this call; only a false result leads to a
  // typed answer.
  if (!StepSetupValue(record, page, item)) {
    if (option.kind == Kind::Number) {
      // A number starts from an empty line instead of the old value, and Enter on that empty line
      // keeps the old value.
      const TypedLine line = AskLine(editor, {}, 5, TakeNumberKey, static_cast<size_t>(option.digits));
      const int value = ValueOf(record, option.field);
      SetValue(record, option.field, line.cancelled ? value : SetupNumberValue(line, value, option.low, option.high));
    } else {
      const TypedLine line = AskLine(editor, StoredText(record, option), option.maximum, TakeTextKey, option.maximum);
      // Here an empty line is a real answer: Enter after deleting everything stores an empty text.
      if (!line.cancelled) StoreText(record, option, line.typed);
    }
  }
  // The question's cells may reach past the value's field: the page is drawn again.
  DrawSetupPage(editor, page);
}

}  // namespace

int SetupItemCount(int page) { return static_cast<int>(Pages()[page - 1].size()); }

// Turns a key into a move or a request. It changes only the place and draws nothing; the result
// tells the caller what to redraw or run.
SetupKey TakeSetupKey(SetupPlace& place, uint16_t key) {
  if (key == keys::kEscape) return SetupKey::Leave;
  const auto character = static_cast<uint8_t>(key & 0xFF);
  const auto scan = static_cast<uint8_t>(key >> 8);
  if (!keys::IsExtendedKey(key) && (character == 'S' || character == 's')) return SetupKey::Store;
  // Has to come before the test below, which turns away ordinary keys, and Enter is one of them.
  if (key == keys::kEnter || key == keys::kPadEnter) return SetupKey::Edit;
  // From here on only the scan code is compared, so the cursor keys of the keypad and the grey
  // ones both work. Without this test, a keypad 8 typed with Num Lock, which shares its scan code
  // with Up, would move the cursor.
  if (!keys::IsExtendedKey(key)) return SetupKey::Nothing;
  const int items = SetupItemCount(place.page);
  if (scan == (keys::kUp >> 8)) {
    // Wraps round: Up on the first item goes to the last one.
    place.item = place.item == 1 ? items : place.item - 1;
    return SetupKey::Move;
  }
  if (scan == (keys::kDown >> 8)) {
    place.item = place.item == items ? 1 : place.item + 1;
    return SetupKey::Move;
  }
  if (scan == (keys::kPageUp >> 8) || scan == (keys::kPageDown >> 8)) {
    const int step = scan == (keys::kPageUp >> 8) ? -1 : 1;
    // Adding kSetupPages keeps the dividend from going negative, as % would keep the sign. PgUp on
    // page 1 gives (0 - 1 + 4) % 4 + 1 = 4, and PgDn on page 4 gives (3 + 1 + 4) % 4 + 1 = 1.
    place.page = (place.page - 1 + step + kSetupPages) % kSetupPages + 1;
    // Pages differ in length, so item 10 of page 1 would not exist on page 4, which has 3.
    place.item = 1;
    return SetupKey::Page;
  }
  return SetupKey::Nothing;
}

// Lays a value out for its field, with enough blanks to cover a longer value drawn there before.
std::string SetupValueText(const ConfigRecord& record, int page, int item) {
  const SetupOption& option = Option(page, item);
  const std::string name = ValueName(record, option);
  // The trailing blanks wipe what is left of a longer extension: "C" is shown as ".C" and three
  // blanks.
  if (option.kind == Kind::Extension) return "." + name + "   ";
  // Lists on page 1 hold short values and take the right-aligned layout below; those on the other
  // pages start at the left.
  if (option.kind == Kind::List && page != 1) return PadTo(name, 20);
  if (option.kind == Kind::Characters) return name;
  // Right-aligned in five cells, so "NO" gets three blanks in front and "80x25" none; longer
  // values start at the left edge.
  std::string shown = name.size() < 5 ? std::string(5 - name.size(), ' ') + name : name;
  return PadTo(shown, 20);
}

bool StepSetupValue(ConfigRecord& record, int page, int item) {
  const SetupOption& option = Option(page, item);
  const int value = ValueOf(record, option.field);
  if (option.kind == Kind::YesNo) {
    // Any value other than 0 counts as YES and steps to 0, so a stored 5 becomes 0 and then 1.
    SetValue(record, option.field, value != 0 ? 0 : 1);
    return true;
  }
  if (option.kind != Kind::List) return false;
  const int count = static_cast<int>(option.names.size());
  const int index = value - option.firstValue;
  // A value outside the list goes to its first name.
  const int next = index >= 0 && index < count - 1 ? index + 1 : 0;
  // For the lengths of Ansi, a stored 3 has index 2, the last of three, so next is 0 and 1 is
  // stored; a stored 1 moves on to 2.
  SetValue(record, option.field, next + option.firstValue);
  return true;
}

namespace {

// The keys every typed field takes alike: ESC cancels, Enter ends, Backspace
// takes the last character back, and an extended key is ignored. True when
// `key` was one of them.
bool TakeFieldKey(TypedLine& line, uint16_t key) {
  if (key == keys::kEscape) {
    // Sets done as well, because AskLine's loop ends on done alone.
    line.done = line.cancelled = true;
  } else if (key == keys::kEnter || key == keys::kPadEnter) {
    line.done = true;
  } else if (keys::IsExtendedKey(key)) {
    // Reported as handled so that it goes no further: a grey cursor key carries E0h as its
    // character, which TakeTextKey would otherwise type as text.
    return true;
  } else if ((key & 0xFF) == (keys::kBackspace & 0xFF)) {
    // The check is needed because pop_back on an empty string is undefined. One byte is one
    // character here.
    if (!line.typed.empty()) line.typed.pop_back();
  } else {
    // Not an editing key: the caller decides whether the character is allowed.
    return false;
  }
  return true;
}

}  // namespace

void TakeNumberKey(TypedLine& line, uint16_t key, size_t digits) {
  if (TakeFieldKey(line, key)) return;
  const auto character = static_cast<uint8_t>(key & 0xFF);
  // Digits beyond the limit are ignored. The options allow three at most, which also keeps the
  // later conversion within an int.
  if (character >= '0' && character <= '9' && line.typed.size() < digits) line.typed.push_back(static_cast<char>(character));
}

int SetupNumberValue(const TypedLine& line, int value, int low, int high) {
  // The old value comes back as it was, without being clamped, so merely opening and leaving the
  // question doesn't alter it.
  if (line.cancelled || line.typed.empty()) return value;
  // For Characters Per Line, 32 to 255, a typed 8 becomes 32 and 999 becomes 255.
  return std::clamp(std::stoi(line.typed), low, high);
}

void TakeTextKey(TypedLine& line, uint16_t key, size_t maximum) {
  if (TakeFieldKey(line, key)) return;
  const auto character = static_cast<uint8_t>(key & 0xFF);
  // Blanks and characters above 127 are taken as they are; maximum counts bytes.
  if (character >= 32 && line.typed.size() < maximum) line.typed.push_back(static_cast<char>(character));
}

// Edits go straight into editor.config, so they are in memory whichever way the screen is left;
// the result only tells S from ESC.
bool RunSetupScreen(Editor& editor) {
  // The form uses fixed rows down to the 25th, so it is drawn in the 25-line mode whatever mode
  // was set before.
  editor.Screen().SetTextMode(25);
  editor.Screen().SetCursorShape(TextScreen::kCursorNormal);
  SetupPlace place;
  DrawSetupPage(editor, place.page);
  for (;;) {
    // Repeated before each key, since drawing a page or asking a question moves the cursor, and
    // AskLine starts from where it stands.
    PlaceSetupCursor(editor, place);
    switch (TakeSetupKey(place, editor.Keys().ReadKey())) {
      case SetupKey::Store:
        return true;
      case SetupKey::Leave:
        return false;
      case SetupKey::Page:
        DrawSetupPage(editor, place.page);
        break;
      case SetupKey::Edit:
        EditSetupItem(editor, place.page, place.item);
        break;
      // A move between items needs no drawing: the next pass puts the cursor on the new item.
      default:
        break;
    }
  }
}

}  // namespace vx
