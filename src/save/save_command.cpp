#include <algorithm>
#include <string>

#include "core/bars.h"
#include "core/dialog_scope.h"
#include "core/refresh.h"
#include "core/view.h"
#include "core/widgets.h"
#include "platform/key_codes.h"
#include "save/save.h"
#include "save/working_page.h"

namespace vx {

namespace {

// The format a key of the menu chooses. Enter chooses the "Default Save
// Method"; a key that is no letter counts only as the key the menu was made
// for ("@" as Shift+2 gives it).
const formats::FileFormat* FormatOfKey(const Editor& editor, uint16_t key) {
  const uint8_t character = CharacterOf(key);
  if (character == keys::kEnterCharacter) return formats::FormatWithSettingsNumber(editor.config.defaultSaveMethod);
  const bool letter = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
  if (!letter && key != keys::CharacterKey(static_cast<char>(character))) return nullptr;
  return formats::FormatWithSaveKey(static_cast<char>(character));
}

// The bytes of one save and where they go.
struct PreparedFile {
  SaveTarget target;
  std::string bytes;
  SaveRegion region;  // as the writer wrote it
};

// Says on the two bottom rows what the format cannot keep and asks whether to
// save all the same: Enter, Y or y go on; Esc, N or n stop.
bool AskSaveAnyway(Editor& editor, const UncarriedCells& cells) {
  const int rows = editor.state.screenRows;
  editor.Screen().FillCells(0, rows - 2, 2 * TextScreen::kColumns, kBlankCell);
  const std::string text = DescribeUncarried(cells) + " Save anyway? (Y/N)";
  // On the last row when it fits, like the other save questions; else broken
  // at a space onto the row above it too.
  size_t split = 0;
  if (text.size() > TextScreen::kColumns) {
    split = text.rfind(' ', TextScreen::kColumns);
    if (split == std::string::npos) split = TextScreen::kColumns;
    editor.Screen().WriteText(0, rows - 2, 0x0F, text.substr(0, split));
    if (split < text.size() && text[split] == ' ') ++split;
  }
  editor.Screen().WriteText(0, rows - 1, 0x0F, text.substr(split, TextScreen::kColumns));
  return ReadYesNo(editor);
}

// The format's own questions, answered into the options its writer takes;
// nothing on Esc.
std::optional<formats::WriteOptions> AskWriteOptions(Editor& editor, const formats::FileFormat& format) {
  formats::WriteOptions options = WriteOptionsFromSettings(editor);
  switch (format.questions) {
    case formats::SaveQuestions::AnsiOptions: {
      const auto ansi = AskAnsiOptions(editor);
      if (!ansi) return std::nullopt;
      options.ansi.preparation = ansi->preparation;
      options.ansi.maxLineLength = ansi->maxLineLength;
      break;
    }
    case formats::SaveQuestions::ImageIdentifier: {
      auto identifier = AskImageIdentifier(editor);
      if (!identifier) return std::nullopt;
      options.identifier = std::move(*identifier);
      break;
    }
    case formats::SaveQuestions::MenuBlanked:
      editor.Screen().FillCells(0, editor.state.screenRows - 2, 2 * TextScreen::kColumns, kBlankCell);
      break;
    case formats::SaveQuestions::None:
      break;
  }
  return options;
}

// Asks the format's questions and the file name, then has the format's writer
// write the region.
std::optional<PreparedFile> PrepareFile(Editor& editor, const formats::FileFormat& format, SaveRegion region) {
  const std::vector<Cell*> lines = WorkingPageLines(editor);
  const PageView page(lines, editor.state.canvasWidth);
  UncarriedCells uncarried = formats::UncarriedCellsOf(format, page, region);
  formats::AddUncarriedLook(uncarried, format, WriteOptionsFromSettings(editor));
  if (uncarried.Any() && !AskSaveAnyway(editor, uncarried)) return std::nullopt;
  auto options = AskWriteOptions(editor, format);
  if (!options) return std::nullopt;
  auto target = AskSaveFileName(editor, format);
  if (!target) return std::nullopt;

  uint16_t blinker = 0;
  options->onRow = [&] { SaveBlinker(editor, blinker); };
  auto written = formats::WritePicture(format, page, region, *options);
  if (!written) return std::nullopt;
  blinker = 0;
  SaveBlinker(editor, blinker);
  // Without the page's record after it, the file may end in bytes that read
  // back as one: known only now that it is written.
  if (editor.CurrentPageInfo().useSauce == 0) {
    const UncarriedCells withEnd = formats::UncarriedCellsOf(format, page, region, written->bytes);
    if (withEnd.recordEnd) {
      UncarriedCells end;
      end.count = withEnd.count - uncarried.count;
      end.recordEnd = true;
      if (!AskSaveAnyway(editor, end)) return std::nullopt;
    }
  }
  return PreparedFile{std::move(*target), std::move(written->bytes), written->region};
}

}  // namespace

SaveRegion RegionToSave(Editor& editor, SaveScope scope) {
  const EditorState& state = editor.state;
  if (scope == SaveScope::Block) {
    return Region::Spanning(state.blockLeft, state.blockTop, state.blockRight, state.blockBottom);
  }
  SaveRegion region{0, 0, static_cast<uint16_t>(state.canvasWidth - 1), state.lastLine};
  switch (static_cast<SaveExtent>(editor.config.ansiLength)) {
    case SaveExtent::EntirePage:
      break;
    case SaveExtent::CursorPosition:
      region.bottom = state.cursorLine;
      break;
    case SaveExtent::AutoDetect:
    default:
      region.bottom = static_cast<uint16_t>(FindLastUsedLine(editor));
      break;
  }
  return region;
}

formats::WriteOptions WriteOptionsFromSettings(const Editor& editor) {
  const ConfigRecord& config = editor.config;
  formats::WriteOptions options;
  options.asciiMethod = config.asciiSaveMethod == 1 ? AsciiSaveMethod::Full : AsciiSaveMethod::Optimize;
  options.eof = EofSetting(config);
  options.iceColours = !editor.state.blinkMode;
  options.ansi.startWithDefaultColour = config.startAnsiWithDefaultColor != 0;
  options.ansi.endWithDefaultColour = config.endAnsiWithDefaultColor != 0;
  options.ansi.eof = options.eof;
  options.ansi.iceColours = options.iceColours;
  options.ansi.explicitRowEnds = editor.settings.explicitRowEnds;
  // The page's own colours and font go with it where the format holds them.
  const PageInfo& info = editor.pageInfo[editor.pages.currentPage - 1];
  options.palette = info.palette ? &*info.palette : nullptr;
  options.font = info.font ? &*info.font : nullptr;
  return options;
}

EofCharacter EofSetting(const ConfigRecord& config) {
  return config.ansiEofCharacter <= 2 ? static_cast<EofCharacter>(config.ansiEofCharacter) : EofCharacter::AllFiles;
}

void ClearBottomRow(Editor& editor) {
  editor.Screen().FillCells(0, editor.state.screenRows - 1, TextScreen::kColumns, kBlankCell);
}

std::string FormatExtension(const ConfigRecord& config, const formats::FileFormat& format) {
  if (format.settingsExtension >= 0) {
    return std::string(config.Extension(static_cast<ExtensionIndex>(format.settingsExtension)).View());
  }
  std::string extension(format.extensions.empty() ? std::string_view() : format.extensions.front());
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  std::ranges::transform(extension, extension.begin(), upper);
  return extension;
}

const formats::FileFormat* ChooseSaveFormat(Editor& editor) {
  const int rows = editor.state.screenRows;
  PaintBar(editor, BarId::SaveFormatBar, rows);
  const formats::FileFormat* chosen = nullptr;
  while (chosen == nullptr) {
    const uint16_t key = NextKey(editor);
    if (CharacterOf(key) == keys::kEscapeCharacter) return nullptr;
    chosen = FormatOfKey(editor, key);
    // A default method without a writer (OBJ, PIPE) cannot be chosen: the
    // error beep says so and the menu waits for a format key.
    if (chosen != nullptr && chosen->write == nullptr) {
      ErrorBeep(editor.platform.speaker);
      chosen = nullptr;
    }
  }
  if (!chosen->TakesWidth(editor.state.canvasWidth)) {
    const std::string_view refusal = "Can't Save That Format With More Than 80 Columns.            ";
    editor.Screen().WriteText(0, rows - 1, 0x04, refusal);
    // The menu row is longer than the refusal: the rest of it is blanked as
    // the bar blanks its own end.
    const int covered = static_cast<int>(refusal.size());
    editor.Screen().FillCells(covered, rows - 1, TextScreen::kColumns - covered, Cell{' ', 0x0F});
    NextKey(editor);
    return nullptr;
  }
  return chosen;
}

int FindLastUsedLine(const PageView& page, int lastLine, Cell blank) {
  for (int line = lastLine; line >= 0; --line) {
    const Cell* cells = page.Line(line);
    if (!std::all_of(cells, cells + page.Width(), [blank](Cell cell) { return cell == blank; })) return line;
  }
  return lastLine;
}

int FindLastUsedLine(Editor& editor) {
  const std::vector<Cell*> lines = WorkingPageLines(editor);
  return FindLastUsedLine(PageView(lines, editor.state.canvasWidth), editor.state.lastLine,
                          Cell::FromWord(editor.state.blankCell));
}

void SaveBlinker(Editor& editor, uint16_t& counter) {
  const int row = editor.state.screenRows - 2;
  const char* glyph = counter == 0 ? " " : counter == 1 ? "\xF9" : counter == 20 ? "\xFA" : nullptr;
  if (glyph != nullptr) editor.Screen().WriteText(40, row, 0x0F, glyph);
  if (++counter == 40) counter = 1;
}

uint16_t SavePicture(Editor& editor, SaveScope scope) {
  editor.Screen().SetCursorShape(TextScreen::kCursorHidden);
  const formats::FileFormat* format = ChooseSaveFormat(editor);
  if (format == nullptr) return 0;
  auto prepared = PrepareFile(editor, *format, RegionToSave(editor, scope));
  if (!prepared) return 0;
  const uint16_t lines = static_cast<uint16_t>(prepared->region.Height());
  PageInfo& page = editor.CurrentPageInfo();
  SauceRecord record = page.sauce;
  if (page.useSauce != 0) {
    AppendSauce(prepared->bytes, record, *format, prepared->region, LocalDate(),
                SauceExtras{!editor.state.blinkMode, page.sauceComments});
  }
  if (const int error = WriteFileReplacing(prepared->target, prepared->bytes); error != 0) {
    ReportSaveFailure(editor, prepared->target.path, error);
    return 0;
  }
  if (page.useSauce != 0) page.sauce = record;
  editor.state.currentFileName = prepared->target.path;
  return lines;
}

// Saving acts in every mode, and ends any block mode.
void SaveCommand(Editor& editor) {
  DialogScope dialog(editor, {.normalModeOnly = false});
  const uint16_t lines = SavePicture(editor, SaveScope::WholePage);
  if (lines > 0) {
    TextScreen& screen = editor.Screen();
    const int row = editor.state.screenRows - 1;
    screen.SetCursorShape(TextScreen::kCursorHidden);
    ClearBottomRow(editor);
    screen.WriteText(0, row, 0x04,
                     FileMessage(editor.state.currentFileName, " saved, with " + std::to_string(lines) + " lines."));
    editor.CurrentPageInfo().modified = 0;
    Beep(editor.platform.speaker);
    NextKey(editor);
  } else {
    ErrorBeep(editor.platform.speaker);
  }
  editor.state.editMode = EditMode::Normal;
}

bool ConfirmUnsavedPage(Editor& editor) {
  if (editor.CurrentPageInfo().modified == 0) return true;
  TextScreen& screen = editor.Screen();
  ClearTopRow(editor);
  screen.WriteText(0, 0, 0x07, "Ansi Has Not Been Saved!  Save Now? ( / ) : ");
  screen.WriteText(37, 0, 0x0F, "Y");
  screen.WriteText(39, 0, 0x0F, "N");
  screen.MoveCursor(51, 1);
  // Enter keeps the page as it is, like N.
  switch (ReadAnswer(editor, Answer::No)) {
    case Answer::Yes:
      if (SavePicture(editor, SaveScope::WholePage) != 0) return true;
      ErrorBeep(editor.platform.speaker);
      DrawStatusLine(editor);
      RefreshPicture(editor);
      return false;
    case Answer::Cancel:
      RestoreTopRow(editor);
      return false;
    case Answer::No:
      break;
  }
  return true;
}

bool ConfirmUnsavedPages(Editor& editor) {
  PageStore& pages = editor.pages;
  const int first = pages.currentPage;
  for (int step = 0; step < pages.pageCount; ++step) {
    const int page = (first - 1 + step) % pages.pageCount + 1;
    if (editor.pageInfo[page - 1].modified == 0) continue;
    if (page != pages.currentPage) ShowPage(editor, page);
    if (!ConfirmUnsavedPage(editor)) return false;
  }
  if (pages.currentPage != first) ShowPage(editor, first);
  return true;
}

}  // namespace vx
