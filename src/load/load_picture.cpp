#include "load/load_picture.h"

#include "core/commands.h"
#include "core/editor.h"
#include "core/refresh.h"
#include "load/ansi_loader.h"
#include "load/byte_source.h"
#include "load/file_list.h"
#include "load/file_selector.h"
#include "load/hourglass.h"
#include "load/sauce_reading.h"
#include "platform/key_codes.h"
#include "save/file_naming.h"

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
    return keyboard.KeyPressed() && keyboard.ReadKey() == keys::kEscape;
  }
  void IceColoursSelected() override { iceColours = true; }

  bool iceColours = false;  // the text asked for bright backgrounds

 private:
  Editor& editor_;
  int counter_ = 0;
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

}  // namespace

LoadFormat ChooseLoader(std::string_view path, LoadFormat choice) {
  if (choice != LoadFormat::Auto) return choice;
  const std::string extension = SplitFileName(path).extension;
  if (SameFolded(extension, "BIN")) return LoadFormat::Binary;
  if (SameFolded(extension, "PCB")) return LoadFormat::PcBoard;
  return LoadFormat::Ansi;
}

LoadResult LoadFile(Editor& editor, const std::string& path, LoadFormat choice) {
  FileSource source(path);
  if (!source.IsOpen()) return LoadResult::NotLoaded;
  EditorLoadMonitor monitor(editor);
  const LoadResult result = LoadWithFormat(ChooseLoader(path, choice), source, WorkingPage(editor), monitor);
  if (result == LoadResult::Loaded) {
    ReadSauce(editor, source);
    TakeIceColours(editor, monitor.iceColours);
  }
  return result;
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

LoadResult LoadPicture(Editor& editor) {
  const FileChoice choice = SelectFile(editor, editor.config.fileMask.View());
  if (choice.path.empty()) return LoadResult::NotLoaded;
  // The name keeps its case; only the extension is compared without it.
  editor.state.currentFileName = choice.path;

  ShowHourglassGlyphs(editor);
  SetCursorShape(editor, TextScreen::kCursorHidden);
  const LoadResult result = LoadFile(editor, choice.path, choice.format);
  RestoreHourglassGlyphs(editor);
  SetCursorShape(editor, TextScreen::kCursorNormal);
  editor.Keys().FlushKeys();
  return result;
}

bool RunLoad(Editor& editor) { return LoadPicture(editor) == LoadResult::Loaded; }

}  // namespace vx
