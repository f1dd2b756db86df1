#include <algorithm>
#include <string>
#include <string_view>

#include "blocks/blocks.h"
#include "core/refresh.h"
#include "core/view.h"
#include "core/widgets.h"
#include "formats/picture.h"
#include "save/save.h"

namespace vx {

namespace {

// The columns the picture takes: up to its rightmost cell that is not blank.
int UsedColumns(const formats::LoadedPicture& picture, int lines) {
  int columns = 0;
  for (int line = 0; line < lines; ++line) {
    const Cell* row = picture.cells.Line(line);
    for (int column = picture.cells.Width() - 1; column >= columns; --column) {
      if (row[column] != kBlankCell) {
        columns = column + 1;
        break;
      }
    }
  }
  return columns;
}

// The pasted text with its line ends as a file has them. Terminals paste a
// line end as CR alone (tmux and xterm turn LF into CR), so text copied with
// CR LF comes as CR CR: where every CR of a text without LF stands in such a
// pair, each pair is one line end; else each CR not followed by LF is one.
std::string FileLineEnds(std::string_view text) {
  bool paired = text.find('\n') == std::string_view::npos;
  for (size_t at = text.find('\r'); paired && at != std::string_view::npos; at = text.find('\r', at)) {
    size_t run = text.find_first_not_of('\r', at);
    if (run == std::string_view::npos) run = text.size();
    paired = (run - at) % 2 == 0;
    at = run;
  }
  std::string file;
  file.reserve(text.size() + text.size() / 64);
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\r') {
      file += text[at];
    } else if (at + 1 < text.size() && text[at + 1] == '\n') {
      file += "\r\n";
      ++at;
    } else {
      file += "\r\n";
      if (paired) ++at;
    }
  }
  return file;
}

void Say(Editor& editor, const std::string& text) {
  TextScreen& screen = editor.Screen();
  ClearBottomRow(editor);
  screen.WriteText(0, editor.state.screenRows - 1, 0x0C, text);
  NextKey(editor);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

}  // namespace

void PastePicture(Editor& editor, std::string_view text) {
  EditorState& state = editor.state;
  if (state.editMode != EditMode::Normal) return;
  // Terminals paste UTF-8.
  const formats::FileFormat& format = formats::kUtf8AnsiFormat;
  const std::string file = FileLineEnds(text);
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  const formats::LoadedPicture picture = formats::ReadPicture(bytes, format, {state.canvasWidth, state.lastLine});
  const int lines = picture.UsedLines();
  const int columns = UsedColumns(picture, lines);
  if (picture.cut || picture.cutAtRightEdge) {
    Say(editor, "The pasted picture is larger than the page.");
    return;
  }
  if (lines == 0 || columns == 0) return;
  // The picture floats as a copied block does, its cells held where a copy's
  // source is: the snapshot, which the stamp and the flips read.
  TakeSnapshot(editor);
  for (int line = 0; line < lines; ++line) {
    std::copy_n(picture.cells.Line(line), columns, UndoLineAt(editor, line));
  }
  if (state.statusRows == 0) {
    state.statusRows = 1;
    FitViewToPicture(editor);
  }
  state.markLeftColumn = state.leftColumn;
  state.markTopLine = state.topLine;
  state.blockLeft = 0;
  state.blockTop = 0;
  state.blockRight = static_cast<uint16_t>(columns - 1);
  state.blockBottom = static_cast<uint16_t>(lines - 1);
  state.blockFlags = BlockFlags{};
  state.floatWidth = static_cast<uint16_t>(columns);
  state.floatHeight = static_cast<uint16_t>(lines);
  state.blockPage = static_cast<uint16_t>(editor.pages.currentPage);
  state.editMode = EditMode::BlockCopy;
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

}  // namespace vx
