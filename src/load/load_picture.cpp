#include "load/load_picture.h"

#include "core/commands.h"
#include "core/editor.h"
#include "core/refresh.h"
#include "load/ansi_loader.h"
#include "load/binary_loader.h"
#include "load/byte_source.h"
#include "load/file_selector.h"
#include "load/hourglass.h"
#include "load/pcboard_loader.h"
#include "platform/key_codes.h"
#include "save/sauce.h"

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

 private:
  Editor& editor_;
  int counter_ = 0;
};

// The extension is what follows the last dot of the file's own name.
std::string_view Extension(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool SameLetters(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
    if (c != upper[i]) return false;
  }
  return true;
}

CanvasView WorkingPage(Editor& editor) {
  return CanvasView(editor.pages.workingLines, editor.state.canvasWidth, editor.state.lastLine);
}

}  // namespace

LoadFormat ChooseLoader(std::string_view path, LoadFormat choice) {
  if (choice != LoadFormat::Auto) return choice;
  const std::string_view extension = Extension(path);
  if (SameLetters(extension, "BIN")) return LoadFormat::Binary;
  if (SameLetters(extension, "PCB")) return LoadFormat::PcBoard;
  return LoadFormat::Ansi;
}

LoadResult LoadFile(Editor& editor, const std::string& path, LoadFormat choice) {
  FileSource source(path);
  if (!source.IsOpen()) return LoadResult::NotLoaded;
  EditorLoadMonitor monitor(editor);
  LoadResult result = LoadResult::NotLoaded;
  switch (ChooseLoader(path, choice)) {
    case LoadFormat::Binary:
      result = LoadBinary(source, WorkingPage(editor));
      break;
    case LoadFormat::PcBoard:
      result = LoadPcBoard(source, WorkingPage(editor), monitor);
      break;
    case LoadFormat::Ansi:
    case LoadFormat::Auto:
      result = LoadAnsi(source, WorkingPage(editor), monitor);
      break;
  }
  if (result == LoadResult::Loaded) ReadSauce(editor, path);
  return result;
}

LoadResult LoadPicture(Editor& editor) {
  EditorState& state = editor.state;
  const std::string remembered = state.currentFileName;
  SetCursorShape(editor, TextScreen::kCursorHidden);
  const FileChoice choice = SelectFile(editor, editor.config.fileMask.View());
  if (choice.path.empty()) {
    state.currentFileName = remembered;
    return LoadResult::NotLoaded;
  }
  // The name keeps its case; only the extension is compared without it.
  state.currentFileName = choice.path;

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
