#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/bars.h"
#include "core/refresh.h"
#include "core/widgets.h"
#include "platform/file_errors.h"
#include "platform/key_codes.h"
#include "save/file_naming.h"
#include "save/save.h"

namespace vx {

namespace {

constexpr uint8_t kTyped = 0x0F;
constexpr size_t kIdentifierLength = 20;
// A save name is a path: spaces and every character but NUL, as long as the
// system takes. It fills the bottom row and scrolls there.
constexpr LineInputRules kFileNameRules{kMaxPathLength, 0x01, 0xFF, kTyped, TextScreen::kColumns, kMaxNameLength,
                                       TypedText::Utf8};

uint8_t ReadCharacter(Editor& editor) { return CharacterOf(NextKey(editor)); }

bool AskOverwrite(Editor& editor) {
  ClearBottomRow(editor);
  editor.Screen().WriteText(0, editor.state.screenRows - 1, kTyped, "File Exists, Overwrite (Y/N)?");
  return ReadYesNo(editor);
}

std::nullopt_t RefuseName(Editor& editor, const std::string& name, int error) {
  ReportSaveFailure(editor, name, error);
  return std::nullopt;
}

// The first free name of PIC.000 to PIC.999; the old file keeps its name. When
// all thousand exist, PIC.000 is replaced.
std::optional<SaveTarget> SequentialTarget(Editor& editor, const std::string& name) {
  for (int number = 0; number <= 999; ++number) {
    std::string candidate = SequentialFileName(name, number);
    int error = 0;
    switch (LookUpName(candidate, &error)) {
      case NameLookup::NotFound:
        return SaveTarget{std::move(candidate), {}};
      case NameLookup::Failed:
        return RefuseName(editor, candidate, error);
      case NameLookup::File:
      case NameLookup::Folder:
      case NameLookup::Other:
        break;
    }
  }
  return SaveTarget{SequentialFileName(name, 0), {}};
}

// The typed name, asked again while it names no file: Enter on nothing would
// write a hidden file made of the extension alone.
std::optional<std::string> AskTypedName(Editor& editor, std::string typed) {
  const int row = editor.state.screenRows - 1;
  for (;;) {
    const auto line = ReadLineInput(editor, 0, row, kFileNameRules, std::move(typed));
    if (!line) return std::nullopt;
    std::string name = TypedSaveName(*line);
    if (!name.empty()) return name;
    ErrorBeep(editor.platform.speaker);
    typed = *line;
  }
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
      case keys::kEnterCharacter: {
        const uint8_t setting = editor.config.defaultSavePreparation;
        return setting <= 2 ? static_cast<VideoPreparation>(setting) : VideoPreparation::None;
      }
      case keys::kEscapeCharacter:
        return std::nullopt;
      default:
        break;
    }
  }
}

std::optional<uint16_t> AskCharactersPerLine(Editor& editor) {
  TextScreen& screen = editor.Screen();
  // Three digits; the writer makes any length a usable one.
  NumberField field(screen, 45, editor.state.screenRows - 2, {3, 0, 999, kTyped});
  screen.SetCursorShape(TextScreen::kCursorNormal);
  field.PlaceCursor();
  PaintBar(editor, BarId::CharsPerLineBar, editor.state.screenRows);
  for (;;) {
    const uint16_t key = NextKey(editor);
    const uint8_t character = CharacterOf(key);
    if (character == keys::kEscapeCharacter) return std::nullopt;
    if (character == 'N' || character == 'n') return 0;
    if (character == keys::kEnterCharacter) {
      // The setting is read by value: the packed record's field is not aligned.
      const unsigned setting = editor.config.defaultCharsPerLine;
      return NormaliseLineLength(field.Value().value_or(setting));
    }
    field.Take(key);
  }
}

}  // namespace

std::optional<SaveTarget> AskSaveFileName(Editor& editor, const formats::FileFormat& format) {
  const int rows = editor.state.screenRows;
  PaintBar(editor, BarId::FileNameBar, rows);
  const std::string extension = FormatExtension(editor.config, format);
  std::string guess;
  if (editor.config.guessFileName != 0 && !editor.state.currentFileName.empty()) {
    guess = GuessFileName(editor.state.currentFileName, extension);
  }
  const auto typed = AskTypedName(editor, std::move(guess));
  if (!typed) return std::nullopt;
  const std::string name = AddDefaultExtension(*typed, extension);
  int error = 0;
  switch (LookUpName(name, &error)) {
    case NameLookup::NotFound:
      return SaveTarget{name, {}};
    // Folders, FIFOs and devices are never moved away or written over.
    case NameLookup::Folder:
      return RefuseName(editor, name, EISDIR);
    case NameLookup::Other:
      return RefuseName(editor, name, kNotRegularFile);
    case NameLookup::Failed:
      return RefuseName(editor, name, error);
    case NameLookup::File:
      break;
  }
  switch (static_cast<BackupMode>(editor.config.backupFormat)) {
    case BackupMode::OverWrite:
      if (!AskOverwrite(editor)) return std::nullopt;
      return SaveTarget{name, {}};
    case BackupMode::SequentialBackup:
      return SequentialTarget(editor, name);
    case BackupMode::BackupFile:
    default:
      return SaveTarget{name, BackupFileName(name)};
  }
}

std::string SaveErrorText(const std::string& name, int error) {
  // A save creates its file beside the name: a missing file is no reason, its
  // folder is.
  if (error == ENOENT) return "no such folder";
  if (error == EACCES || error == EPERM) {
    const std::string folder = SplitFileName(name).directory;
    if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) return "the folder is not writable";
  }
  return FileErrorText(error);
}

void ReportSaveFailure(Editor& editor, const std::string& name, int error) {
  ShowFileMessage(editor, name, " not saved: " + SaveErrorText(name, error) + ".");
}

std::optional<AnsiOptions> AskAnsiOptions(Editor& editor) {
  const auto preparation = AskVideoPreparation(editor);
  if (!preparation) return std::nullopt;
  const auto lineLength = AskCharactersPerLine(editor);
  if (!lineLength) return std::nullopt;
  AnsiOptions options;
  options.preparation = *preparation;
  options.maxLineLength = *lineLength;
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
