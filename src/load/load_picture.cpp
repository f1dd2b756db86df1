#include "load/load_picture.h"

#include <cerrno>
#include <string>

#include "core/colours.h"
#include "core/editor.h"
#include "core/refresh.h"
#include "load/ansi_loader.h"
#include "load/binary_loader.h"
#include "load/byte_source.h"
#include "load/file_list.h"
#include "load/file_selector.h"
#include "load/hourglass.h"
#include "load/sauce_reading.h"
#include "platform/file_errors.h"
#include "platform/key_codes.h"
#include "save/file_naming.h"
#include "save/line_input.h"

namespace vx {

namespace {

// The editor's side of a load: the hourglass in the selector's frame, and the
// keyboard asked between blocks; a waiting key other than Escape is discarded.
class EditorLoadMonitor final : public LoadMonitor {
 public:
  explicit EditorLoadMonitor(Editor& editor) : editor_(editor) {}
  void HourglassStep() override { StepHourglass(editor_, counter_); }
  bool StopRequested() override {
    Keyboard& keyboard = editor_.Keys();
    if (keyboard.KeyPressed() && keyboard.ReadKey() == keys::kEscape) stopped_ = true;
    return stopped_;
  }
  bool Stopped() const { return stopped_; }
  void IceColoursSelected() override { iceColours = true; }

  bool iceColours = false;  // the text asked for bright backgrounds

 private:
  Editor& editor_;
  int counter_ = 0;
  bool stopped_ = false;
};

CanvasView WorkingPage(Editor& editor) {
  return CanvasView(editor.pages.workingLines, editor.state.canvasWidth, editor.state.lastLine);
}

// Bit 0 of the flags of a character or binary-text record: the picture's
// attribute bit 7 is a bright background.
bool SauceSaysIce(const SauceRecord& record) {
  constexpr uint8_t kCharacter = 1, kBinaryText = 5;
  const uint8_t dataType = record.bytes[sauce::kDataType];
  return (dataType == kCharacter || dataType == kBinaryText) && (record.bytes[sauce::kTFlags] & 1) != 0;
}

// A picture drawn for bright backgrounds opens in iCE mode. Nothing says a
// picture is not one (old files drawn for iCE often have no flag), so any other
// picture leaves the mode as the user set it.
void TakeIceColours(Editor& editor, bool selectedInText) {
  if (editor.state.blinkMode && (selectedInText || SauceSaysIce(editor.CurrentPageInfo().sauce))) {
    ToggleBlinkMode(editor);
  }
}

// Whether the loader stopped at the page's last line with more of the picture
// to come. A text loader that read neither to the end nor into a read error nor
// into Escape stopped there; the binary loader reads the rows that fit and
// leaves the others.
bool PictureWasCut(LoadFormat loader, LoadResult result, FileSource& source, const EditorLoadMonitor& monitor,
                   CanvasView page) {
  if (loader == LoadFormat::Binary) {
    const uint64_t pageBytes = 2 * static_cast<uint64_t>(page.Width()) * static_cast<uint64_t>(page.LastLine() + 1);
    return result == LoadResult::Loaded && BinaryCellsEnd(source) > pageBytes;
  }
  return result == LoadResult::NotLoaded && !monitor.Stopped() && source.Error() == 0;
}

std::string LoadErrorText(int error) { return error == ENOENT ? "no such file" : FileErrorText(error); }

// The selector, the chosen file read into the page, and the bottom row's word
// when the file could not be read.
LoadReport LoadChosenFile(Editor& editor) {
  const FileChoice choice = SelectFile(editor, editor.config.fileMask.View());
  if (choice.path.empty()) return {};
  // The name keeps its case; only the extension is compared without it.
  editor.state.currentFileName = choice.path;

  ShowHourglassGlyphs(editor);
  SetCursorShape(editor, TextScreen::kCursorHidden);
  const LoadReport report = LoadFileWithReport(editor, choice.path, choice.format);
  RestoreHourglassGlyphs(editor);
  SetCursorShape(editor, TextScreen::kCursorNormal);
  editor.Keys().FlushKeys();
  if (report.error != 0) {
    ErrorBeep(editor.platform.speaker);
    ShowFileMessage(editor, choice.path, " not loaded: " + LoadErrorText(report.error) + ".");
  }
  return report;
}

// A picture cut at the page's end is shown from its top with a word about the
// cut on the bottom row, until a key is pressed.
void ShowCutPicture(Editor& editor) {
  EditorState& state = editor.state;
  state.topLine = state.leftColumn = state.cursorColumn = state.cursorLine = 0;
  state.screenColumn = 1;
  state.screenRow = static_cast<uint16_t>(state.statusRows + 1);
  RefreshPicture(editor);
  DrawStatusLine(editor);
  Beep(editor.platform.speaker);
  ShowFileMessage(editor, state.currentFileName, " loaded, cut at line " + std::to_string(state.lastLine + 1) + ".");
}

}  // namespace

LoadFormat ChooseLoader(std::string_view path, LoadFormat choice) {
  if (choice != LoadFormat::Auto) return choice;
  const std::string extension = SplitFileName(path).extension;
  if (SameFolded(extension, "BIN")) return LoadFormat::Binary;
  if (SameFolded(extension, "PCB")) return LoadFormat::PcBoard;
  return LoadFormat::Ansi;
}

LoadResult LoadFile(Editor& editor, const std::string& path, LoadFormat choice) {
  return LoadFileWithReport(editor, path, choice).result;
}

LoadReport LoadFileWithReport(Editor& editor, const std::string& path, LoadFormat choice) {
  FileSource source(path);
  if (!source.IsOpen()) return {LoadResult::NotLoaded, false, source.Error()};
  EditorLoadMonitor monitor(editor);
  const LoadFormat loader = ChooseLoader(path, choice);
  LoadReport report;
  report.result = LoadWithFormat(loader, source, WorkingPage(editor), monitor);
  report.cut = PictureWasCut(loader, report.result, source, monitor, WorkingPage(editor));
  if (report.cut) report.result = LoadResult::Loaded;
  if (report.result == LoadResult::NotLoaded) report.error = source.Error();
  if (report.result == LoadResult::Loaded) {
    ReadSauce(editor, source);
    TakeIceColours(editor, monitor.iceColours);
  }
  return report;
}

// A file without a record leaves the page without one: no title, author or group.
void ReadSauce(Editor& editor, ByteSource& file) {
  const SauceLayout layout = LocateSauce(file);
  PageInfo& page = editor.CurrentPageInfo();
  page.sauce = layout.record;
  page.sauceComments = ReadSauceComments(file, layout);
  // The record carries the author's and the group's credit: it goes with the picture.
  if (layout.present) page.useSauce = 1;
}

LoadResult LoadPicture(Editor& editor) { return LoadChosenFile(editor).result; }

bool RunLoad(Editor& editor) {
  const LoadReport report = LoadChosenFile(editor);
  if (report.cut) ShowCutPicture(editor);
  return report.result == LoadResult::Loaded;
}

}  // namespace vx
