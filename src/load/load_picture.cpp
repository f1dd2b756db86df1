#include "load/load_picture.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "core/colours.h"
#include "core/editor.h"
#include "core/refresh.h"
#include "core/view.h"
#include "core/widgets.h"
#include "formats/byte_source.h"
#include "formats/format_detection.h"
#include "formats/picture.h"
#include "load/file_selector.h"
#include "load/hourglass.h"
#include "platform/file_errors.h"
#include "platform/key_codes.h"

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

 private:
  Editor& editor_;
  int counter_ = 0;
  bool stopped_ = false;
};

// The loaded cells become the working page's; the picture was loaded in the
// page's shape.
void PutOnPage(Editor& editor, const PageBuffer& cells) {
  for (int line = 0; line <= cells.LastLine(); ++line) {
    std::copy_n(cells.Line(line), cells.Width(), LineAt(editor, line));
  }
}

// A picture drawn for bright backgrounds opens in iCE mode. Nothing says a
// picture is not one (old files drawn for iCE often have no flag), so any other
// picture leaves the mode as the user set it.
void TakeIceColours(Editor& editor, bool iceColours) {
  if (editor.state.blinkMode && iceColours) ToggleBlinkMode(editor);
}

// The page is shown and saved in the colours and font the picture brought, or
// in the VGA's when it brought none.
void TakeLook(Editor& editor, const formats::LoadedPicture& picture) {
  PageInfo& page = editor.CurrentPageInfo();
  page.palette = picture.palette;
  page.font = picture.font;
}

// Reads an opened file into the working page with the reader ChooseReader
// names; see LoadFileWithReport.
LoadReport LoadFromSource(Editor& editor, FileSource& source, const std::string& path,
                          const formats::FileFormat* choice, LoadMonitor& monitor, PageLook look) {
  const formats::PageShape shape{editor.state.canvasWidth, editor.state.lastLine};
  const formats::FileFormat& reader = ChooseReader(path, choice, source);
  const formats::LoadedPicture picture = formats::ReadPicture(source, reader, shape, monitor);
  // A file whose first read failed, or whose header cannot be its format's,
  // leaves the page as it was; any other keeps what was read, in the colours
  // it was drawn in.
  const bool damaged = picture.ending == LoadEnding::Damaged;
  if (picture.ending != LoadEnding::NotStarted && !damaged) {
    PutOnPage(editor, picture.cells);
    if (look == PageLook::Take) TakeLook(editor, picture);
  }
  LoadReport report{picture.result, picture.cut, picture.cutAtRightEdge, 0, formats::NearestNote(picture)};
  if (report.result == LoadResult::NotLoaded) report.error = damaged ? kDamagedHeader : source.Error();
  if (report.result == LoadResult::Loaded) {
    ReadSauce(editor, picture);
    TakeIceColours(editor, picture.iceColours);
  }
  return report;
}

// The selector, the chosen file read into the page, and the bottom row's word
// when the file could not be read.
// The mask the selector starts on: the setting's, or once after a start-up
// report that named recovered files, those files in the settings folder (the
// current folder stays as it is, as for a typed mask).
std::string StartingMask(Editor& editor) {
  if (editor.recoveredWorkFolder.empty()) return std::string(editor.config.fileMask.View());
  const std::string mask = editor.recoveredWorkFolder + "/recovered-*";
  editor.recoveredWorkFolder.clear();
  return mask;
}

LoadReport LoadChosenFile(Editor& editor, PageLook look) {
  const FileChoice choice = SelectFile(editor, StartingMask(editor));
  if (choice.path.empty()) return {};
  // The name keeps its case; only the extension is compared without it.
  editor.state.currentFileName = choice.path;

  ShowHourglassGlyphs(editor);
  SetCursorShape(editor, TextScreen::kCursorHidden);
  const LoadReport report = LoadFileWithReport(editor, choice.path, choice.format, look);
  RestoreHourglassGlyphs(editor);
  SetCursorShape(editor, TextScreen::kCursorNormal);
  editor.Keys().FlushKeys();
  if (report.error != 0) {
    ErrorBeep(editor.platform.speaker);
    ShowFileMessage(editor, choice.path, " not loaded: " + LoadErrorText(report.error) + ".");
  }
  return report;
}

// A picture cut at the page's end or its right edge is shown from its top with
// a word about the cut on the bottom row ("cut at line 1000", "cut at column
// 80", "cut at column 80 and line 1000"), until a key is pressed.
void ShowCutPicture(Editor& editor, const LoadReport& report) {
  const EditorState& state = editor.state;
  ViewFromTop(editor);
  RefreshPicture(editor);
  DrawStatusLine(editor);
  Beep(editor.platform.speaker);
  const std::string line = "line " + std::to_string(state.lastLine + 1);
  const std::string column = "column " + std::to_string(state.canvasWidth);
  const std::string where = report.cut && report.cutAtRightEdge ? column + " and " + line
                            : report.cut                        ? line
                                                                : column;
  const std::string note = report.nearestNote.empty() ? "" : "; " + report.nearestNote;
  ShowFileMessage(editor, state.currentFileName, " loaded, cut at " + where + note + ".");
}

bool WasCut(const LoadReport& report) { return report.cut || report.cutAtRightEdge; }

// A picture drawn with colours or characters brought to the nearest is shown
// from its top with a word about them ("pic.ans loaded; 1,724 colours brought
// to the nearest of 16."), until a key is pressed.
void ShowNearestNote(Editor& editor, const LoadReport& report) {
  ViewFromTop(editor);
  RefreshPicture(editor);
  DrawStatusLine(editor);
  ShowFileMessage(editor, editor.state.currentFileName, " loaded; " + report.nearestNote + ".");
}

// What a load that read a picture tells on the bottom row, if anything.
void TellLoaded(Editor& editor, const LoadReport& report) {
  if (WasCut(report)) {
    ShowCutPicture(editor, report);
  } else if (report.result == LoadResult::Loaded && !report.nearestNote.empty()) {
    ShowNearestNote(editor, report);
  }
}

}  // namespace

std::string LoadErrorText(int error) { return error == ENOENT ? "no such file" : FileErrorText(error); }

LoadResult LoadFile(Editor& editor, const std::string& path, const formats::FileFormat* choice) {
  return LoadFileWithReport(editor, path, choice).result;
}

LoadReport LoadFileWithReport(Editor& editor, const std::string& path, const formats::FileFormat* choice,
                              PageLook look) {
  FileSource source(path);
  if (!source.IsOpen()) return {LoadResult::NotLoaded, false, false, source.Error(), {}};
  EditorLoadMonitor monitor(editor);
  return LoadFromSource(editor, source, path, choice, monitor, look);
}

void LoadStartFile(Editor& editor, FileSource& source, const std::string& path) {
  // No hourglass: there is no file selector frame for it to turn in.
  LoadMonitor monitor;
  const LoadReport report = LoadFromSource(editor, source, path, nullptr, monitor, PageLook::Take);
  ViewFromTop(editor);
  // As after Alt+L: only a picture read whole counts as unchanged.
  if (report.result == LoadResult::Loaded) editor.CurrentPageInfo().modified = 0;
  RefreshPicture(editor);
  DrawStatusLine(editor);
  if (report.error != 0) {
    ErrorBeep(editor.platform.speaker);
    ShowFileMessage(editor, path, " not loaded: " + LoadErrorText(report.error) + ".");
  } else {
    TellLoaded(editor, report);
  }
  // The key that answered a word on the bottom row gives the row back to the picture.
  RefreshPicture(editor);
}

// A file without a record leaves the page without one: no title, author or group.
void ReadSauce(Editor& editor, const formats::LoadedPicture& picture) {
  PageInfo& page = editor.CurrentPageInfo();
  page.sauce = picture.sauce;
  page.sauceComments = picture.sauceComments;
  // The record carries the author's and the group's credit: it goes with the picture.
  if (picture.hasSauce) page.useSauce = 1;
}

LoadResult LoadPictureCommand(Editor& editor) { return LoadChosenFile(editor, PageLook::Keep).result; }

bool RunLoad(Editor& editor) {
  const LoadReport report = LoadChosenFile(editor, PageLook::Take);
  TellLoaded(editor, report);
  return report.result == LoadResult::Loaded;
}

}  // namespace vx
