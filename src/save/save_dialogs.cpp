#include <string>

#include "core/bars.h"
#include "core/refresh.h"
#include "platform/key_codes.h"
#include "save/file_naming.h"
#include "save/line_input.h"
#include "save/save.h"

namespace vx {

namespace {

constexpr uint8_t kTyped = 0x0F;
constexpr size_t kFileNameLength = 79;
constexpr size_t kIdentifierLength = 20;

uint8_t ReadCharacter(Editor& editor) { return CharacterOf(editor.Keys().ReadKeyEnhanced()); }

bool AskOverwrite(Editor& editor) {
  ClearBottomRow(editor);
  editor.Screen().WriteText(0, editor.state.screenRows - 1, kTyped, "File Exists, Overwrite (Y/N)?");
  return ReadYesNo(editor);
}

// The first free name of PIC.000 to PIC.999; the old file keeps its name. When
// all thousand exist, PIC.000 is replaced.
std::optional<SaveTarget> SequentialTarget(const std::string& name) {
  for (int number = 0; number <= 999; ++number) {
    std::string candidate = SequentialFileName(name, number);
    switch (LookUpName(candidate)) {
      case NameLookup::NotFound:
        return SaveTarget{std::move(candidate), {}};
      case NameLookup::Failed:
        return std::nullopt;
      case NameLookup::File:
      case NameLookup::Folder:
        break;
    }
  }
  return SaveTarget{SequentialFileName(name, 0), {}};
}

std::optional<VideoPreparation> AskVideoPreparation(Editor& editor) {
  PaintBar(editor, BarId::VideoPreparationBar, editor.state.screenRows);
  for (;;) {
    switch (ReadCharacter(editor)) {
      case 'C':
      case 'c':
        return VideoPreparation::ClearScreen;
      case 'H':
      case 'h':
        return VideoPreparation::HomeCursor;
      case 'N':
      case 'n':
        return VideoPreparation::None;
      case 13: {
        const uint8_t setting = editor.config.defaultSavePreparation;
        return setting <= 2 ? static_cast<VideoPreparation>(setting) : VideoPreparation::None;
      }
      case 27:
        return std::nullopt;
      default:
        break;
    }
  }
}

std::optional<uint16_t> AskCharactersPerLine(Editor& editor) {
  TextScreen& screen = editor.Screen();
  const int row = editor.state.screenRows - 2;
  constexpr int kColumn = 45;
  screen.SetCursorShape(TextScreen::kCursorNormal);
  screen.MoveCursor(kColumn + 1, row + 1);
  PaintBar(editor, BarId::CharsPerLineBar, editor.state.screenRows);
  std::string digits;
  for (;;) {
    const uint8_t character = ReadCharacter(editor);
    if (character == 27) return std::nullopt;
    if (character == 'N' || character == 'n') return 0;
    if (character == 13) {
      const unsigned typed = digits.empty() ? editor.config.defaultCharsPerLine : std::stoul(digits);
      return NormaliseLineLength(typed);
    }
    if (character >= '0' && character <= '9' && digits.size() < 3) {
      screen.WriteText(kColumn + static_cast<int>(digits.size()), row, kTyped, std::string(1, static_cast<char>(character)));
      digits.push_back(static_cast<char>(character));
    } else if (character == 8 && !digits.empty()) {
      digits.pop_back();
      screen.WriteText(kColumn + static_cast<int>(digits.size()), row, kTyped, " ");
    } else {
      continue;
    }
    screen.MoveCursor(kColumn + static_cast<int>(digits.size()) + 1, row + 1);
  }
}

}  // namespace

std::optional<std::string> ReadLineInput(Editor& editor, int column, int row, const LineInputRules& rules,
                                         std::string initial) {
  TextScreen& screen = editor.Screen();
  std::string text = std::move(initial);
  if (text.size() > rules.maxLength) text.resize(rules.maxLength);
  screen.WriteText(column, row, rules.attribute, text);
  screen.SetCursorShape(TextScreen::kCursorNormal);
  auto placeCursor = [&] { screen.MoveCursor(column + static_cast<int>(text.size()) + 1, row + 1); };
  placeCursor();
  for (;;) {
    const uint8_t character = ReadCharacter(editor);
    if (character == 27) return std::nullopt;
    if (character == 13) return text;
    if (character == 8) {
      if (text.empty()) continue;
      text.pop_back();
      screen.WriteText(column + static_cast<int>(text.size()), row, rules.attribute, " ");
    } else if (character >= rules.lowest && character <= rules.highest && text.size() < rules.maxLength) {
      screen.WriteText(column + static_cast<int>(text.size()), row, rules.attribute,
                       std::string(1, static_cast<char>(character)));
      text.push_back(static_cast<char>(character));
    } else {
      continue;
    }
    placeCursor();
  }
}

std::optional<SaveTarget> AskSaveFileName(Editor& editor, SaveFormat format) {
  const int rows = editor.state.screenRows;
  PaintBar(editor, BarId::FileNameBar, rows);
  const std::string extension = FormatExtension(editor.config, format);
  std::string guess;
  if (editor.config.guessFileName != 0 && !editor.state.currentFileName.empty()) {
    guess = GuessFileName(editor.state.currentFileName, extension);
  }
  const auto typed = ReadLineInput(editor, 0, rows - 1, LineInputRules{kFileNameLength, 0x21, 0xFF, kTyped}, guess);
  if (!typed) return std::nullopt;
  const std::string name = AddDefaultExtension(*typed, extension);
  switch (LookUpName(name)) {
    case NameLookup::NotFound:
      return SaveTarget{name, {}};
    case NameLookup::Folder:  // never renamed away or written over
    case NameLookup::Failed:
      return std::nullopt;
    case NameLookup::File:
      break;
  }
  switch (static_cast<BackupMode>(editor.config.backupFormat)) {
    case BackupMode::OverWrite:
      if (!AskOverwrite(editor)) return std::nullopt;
      return SaveTarget{name, {}};
    case BackupMode::SequentialBackup:
      return SequentialTarget(name);
    case BackupMode::BackupFile:
    default:
      return SaveTarget{name, BackupFileName(name)};
  }
}

std::optional<AnsiOptions> AskAnsiOptions(Editor& editor) {
  const auto preparation = AskVideoPreparation(editor);
  if (!preparation) return std::nullopt;
  const auto lineLength = AskCharactersPerLine(editor);
  if (!lineLength) return std::nullopt;
  const ConfigRecord& config = editor.config;
  AnsiOptions options;
  options.preparation = *preparation;
  options.maxLineLength = *lineLength;
  options.startWithDefaultColour = config.startAnsiWithDefaultColor != 0;
  options.endWithDefaultColour = config.endAnsiWithDefaultColor != 0;
  options.eof = EofSetting(config);
  return options;
}

std::optional<std::string> AskImageIdentifier(Editor& editor) {
  TextScreen& screen = editor.Screen();
  const int rows = editor.state.screenRows;
  screen.FillCells(0, rows - 2, 2 * TextScreen::kColumns, Cell{' ', 0x07});
  // The prompt's spelling is the program's own.
  screen.WriteText(0, rows - 2, 0x07, "Enter Image Idetifier (Default : VELLUMAX_IMAGE)");
  auto typed = ReadLineInput(editor, 0, rows - 1, LineInputRules{kIdentifierLength, 0x21, 0x7A, kTyped});
  if (!typed) return std::nullopt;
  if (typed->empty()) return std::string(kDefaultImageIdentifier);
  return typed;
}

}  // namespace vx
