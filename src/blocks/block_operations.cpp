// The block menu's operations on the marked rectangle: fill (also of the whole
// page), erase, delete, outline, text alignment, save, and the block load with
// its keys.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "blocks/blocks.h"
#include "core/character_sets.h"
#include "core/dialog_scope.h"
#include "core/drawing.h"
#include "core/refresh.h"
#include "core/view.h"
#include "core/widgets.h"
#include "formats/utf8_ansi_writer.h"
#include "load/load_picture.h"
#include "platform/key_codes.h"
#include "save/save.h"
#include "save/working_page.h"

namespace vx {

namespace {

uint8_t ReadCharacter(Editor& editor) { return keys::CharacterCode(NextKey(editor)); }

// Both corners belong to the area, so columns 3 to 5 give three cells on each line. An area whose
// right or bottom lies before its left or top gives no cells.
template <typename Change>
void ForEachCell(Editor& editor, Region area, Change change) {
  for (int line = area.top; line <= area.bottom; ++line) {
    Cell* cells = LineAt(editor, line);
    for (int column = area.left; column <= area.right; ++column) change(cells[column]);
  }
}

// Keys that name no fill are dropped and the loop reads on, so ESC is the one way to get None.
// Cancelled never comes from here; AskFill sets it later.
FillKind ReadFillKind(Editor& editor) {
  for (;;) {
    switch (LowerCase(ReadCharacter(editor))) {
      case 'a':
        return FillKind::Attribute;
      case 'f':
        return FillKind::Fore;
      case 'k':
        return FillKind::Back;
      case 'c':
        return FillKind::Character;
      case 'b':
        return FillKind::Both;
      case keys::kEscapeCharacter:
        return FillKind::None;
      default:
        break;
    }
  }
}

// Printable ASCII without the space. Spaces, zero cells and the characters from 127 up end a run
// of text, so AlignLine leaves a line made only of box-drawing characters alone.
bool IsTextCharacter(uint8_t character) { return character >= 33 && character <= 126; }

enum class Alignment { Left, Right, Centre };

// The alignment is written only when the result is true; after ESC the caller's variable is still
// unset and must not be read.
bool ReadAlignment(Editor& editor, Alignment& alignment) {
  for (;;) {
    switch (LowerCase(ReadCharacter(editor))) {
      case 'c':
        alignment = Alignment::Centre;
        return true;
      case 'l':
        alignment = Alignment::Left;
        return true;
      case 'r':
        alignment = Alignment::Right;
        return true;
      case keys::kEscapeCharacter:
        return false;
      default:
        break;
    }
  }
}

// Moves one line's text inside the block as a single run, from its first to its last text
// character. Gaps and other characters between those two travel along, each with its own
// attribute.
void AlignLine(Editor& editor, Cell* cells, Alignment alignment) {
  const EditorState& state = editor.state;
  const int left = state.blockLeft, right = state.blockRight, width = right - left + 1;
  int first = left;
  while (first <= right && !IsTextCharacter(cells[first].character)) ++first;
  // A line without text stays as it is. The return also guarantees that the backward search below
  // meets a text character, at `first` at the latest.
  if (first > right) return;
  int last = right;
  while (!IsTextCharacter(cells[last].character)) --last;
  const int length = last - first + 1;
  int start = left;
  if (alignment == Alignment::Right) start = right - length + 1;
  // Each half is rounded down by itself: a run of 3 in a width of 10 starts at left + 5 - 1,
  // leaving 4 columns before it and 3 after. The run never passes the right edge, since it is no
  // longer than the width.
  if (alignment == Alignment::Centre) start = left + width / 2 - length / 2;
  // The old and new places may overlap, so the run is copied out before its cells are cleared.
  const std::vector<Cell> run(cells + first, cells + last + 1);
  // Only the run's old cells are cleared, to character 0 in the current attribute. Cells of the
  // block outside both places are not touched.
  std::fill(cells + first, cells + last + 1, Cell{0, static_cast<uint8_t>(state.attribute)});
  std::copy(run.begin(), run.end(), cells + start);
}

// Copies the cells over the full canvas width and leaves the entries of both line tables as they
// are.
void CopyPage(Editor& editor, LineTable& from, LineTable& to) {
  const CanvasGeometry geometry = editor.pages.geometry;
  for (int line = 0; line < geometry.Lines(); ++line) std::copy_n(from[line], geometry.canvasWidth, to[line]);
}

// The common end of a block load, whether it failed, was given up or was stamped. The undo lines
// become the page again, so whatever is to be kept of the loaded picture must be written into them
// before this call.
void EndBlockLoad(Editor& editor) {
  CopyPage(editor, editor.pages.undoLines, editor.pages.workingLines);
  editor.state.editMode = EditMode::Normal;
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

}  // namespace

std::optional<FillChoice> AskFill(Editor& editor) {
  const EditorState& state = editor.state;
  FillChoice choice;
  // Colour and masks go into the choice together with the kind, so ApplyFill can work on a cell
  // without the editor.
  choice.attribute = static_cast<uint8_t>(state.attribute);
  choice.foregroundMask = static_cast<uint8_t>(state.foregroundMask);
  choice.backgroundMask = static_cast<uint8_t>(state.backgroundMask);
  choice.kind = ReadFillKind(editor);
  switch (choice.kind) {
    case FillKind::None:
      return std::nullopt;
    case FillKind::Character:
    case FillKind::Both:
      choice.character = AskCharacter(editor);
      // A cancelled question fills nothing, but the fill has been chosen: the
      // page still counts as changed.
      if (choice.character == keys::kEscapeCharacter) choice.kind = FillKind::Cancelled;
      break;
    default:
      break;
  }
  return choice;
}

Cell ApplyFill(const FillChoice& choice, Cell cell) {
  switch (choice.kind) {
    case FillKind::None:
    case FillKind::Cancelled:
      break;
    case FillKind::Attribute:
      cell.attribute = choice.attribute;
      break;
    // With masks 0x8F and 0x70, attribute 0x1E over a cell of 0x47 gives 0x0E | 0x40 = 0x4E: new
    // foreground, old background. Bit 7 goes with the foreground under these masks.
    case FillKind::Fore:
      cell.attribute =
          static_cast<uint8_t>((choice.attribute & choice.foregroundMask) | (cell.attribute & choice.backgroundMask));
      break;
    // The masks change places: the same 0x1E over 0x47 gives 0x10 | 0x07 = 0x17.
    case FillKind::Back:
      cell.attribute =
          static_cast<uint8_t>((choice.attribute & choice.backgroundMask) | (cell.attribute & choice.foregroundMask));
      break;
    case FillKind::Character:
      cell.character = choice.character;
      break;
    case FillKind::Both:
      cell = Cell{choice.character, choice.attribute};
      break;
  }
  return cell;
}

void FillArea(Editor& editor, Region area) {
  const std::optional<FillChoice> choice = AskFill(editor);
  // Only ESC at the first question leaves the page unmarked.
  if (!choice) return;
  ForEachCell(editor, area, [&](Cell& cell) { cell = ApplyFill(*choice, cell); });
  MarkModified(editor);
}

// Takes no snapshot itself; BlockMenuKey does so before the call, as it does for delete, outline,
// fill and alignment.
void EraseBlock(Editor& editor) {
  ForEachCell(editor, BlockRegion(editor.state), [](Cell& cell) { cell = kBlankCell; });
  MarkModified(editor);
}

// Closes the gap sideways, on the block's lines only. On a canvas of 80, deleting columns 10 to 14
// moves columns 15 to 79 to 10 to 74 and blanks 75 to 79.
void DeleteBlock(Editor& editor) {
  const EditorState& state = editor.state;
  const int width = state.blockRight - state.blockLeft + 1, canvas = state.canvasWidth;
  for (int line = state.blockTop; line <= state.blockBottom; ++line) {
    Cell* cells = LineAt(editor, line);
    // The ranges overlap, but the target starts left of the source, so a forward copy reads each
    // cell before it is overwritten. A block at the right edge copies nothing.
    std::copy(cells + state.blockRight + 1, cells + canvas, cells + state.blockLeft);
    std::fill(cells + canvas - width, cells + canvas, kBlankCell);
  }
  MarkModified(editor);
}

void OutlineBlock(Editor& editor) {
  const EditorState& state = editor.state;
  const Region block = BlockRegion(state);
  // With a single row or column, opposite sides and corners would fall on the same cells, so
  // nothing is drawn or marked as changed.
  if (block.Width() < 2 || block.Height() < 2) return;
  const FrameCharacters& frame = FrameOfSet(state.currentSet);
  const auto attribute = static_cast<uint8_t>(state.attribute);
  auto put = [&](int column, int line, uint8_t character) { CellAt(editor, column, line) = Cell{character, attribute}; };
  // The sides stop short of the corners, which are put last; a block of 2 x 2 consists of corners
  // alone. Cells inside the frame keep their contents.
  for (int column = block.left + 1; column < block.right; ++column) {
    put(column, block.top, frame.horizontal);
    put(column, block.bottom, frame.horizontal);
  }
  for (int line = block.top + 1; line < block.bottom; ++line) {
    put(block.left, line, frame.vertical);
    put(block.right, line, frame.vertical);
  }
  put(block.left, block.top, frame.topLeft);
  put(block.right, block.top, frame.topRight);
  put(block.left, block.bottom, frame.bottomLeft);
  put(block.right, block.bottom, frame.bottomRight);
  MarkModified(editor);
}

void AlignText(Editor& editor) {
  Alignment alignment;
  if (!ReadAlignment(editor, alignment)) return;
  const EditorState& state = editor.state;
  // Each line is aligned by its own run, so lines of different length do not keep their offsets to
  // each other.
  for (int line = state.blockTop; line <= state.blockBottom; ++line) AlignLine(editor, LineAt(editor, line), alignment);
  MarkModified(editor);
}

void SaveBlock(Editor& editor) {
  const uint16_t lines = SavePicture(editor, SaveScope::Block);
  // Zero lines means nothing was saved: the modified flag stays as it was and no message is shown.
  if (lines == 0) {
    ErrorBeep(editor.platform.speaker);
    return;
  }
  TextScreen& screen = editor.Screen();
  screen.SetCursorShape(TextScreen::kCursorHidden);
  ClearBottomRow(editor);
  screen.WriteText(0, editor.state.screenRows - 1, 0x0C,
                   FileMessage(editor.state.currentFileName, " Saved, with " + std::to_string(lines) + " lines."));
  editor.CurrentPageInfo().modified = 0;
  Beep(editor.platform.speaker);
  // Holds the message until a key is pressed; that key is used up here and does not act as a
  // command.
  NextKey(editor);
}

void CopyBlockToClipboard(Editor& editor) {
  const std::vector<Cell*> lines = WorkingPageLines(editor);
  const PageView page(lines, editor.state.canvasWidth);
  Utf8AnsiOptions options;
  // Attribute bit 7 means either blinking or a bright background, so the writer is told the
  // opposite of the blink mode.
  options.iceColours = !editor.state.blinkMode;
  const std::string text = WriteUtf8Ansi(page, BlockRegion(editor.state), options);
  editor.platform.host.CopyToClipboard(text);
  TextScreen& screen = editor.Screen();
  screen.SetCursorShape(TextScreen::kCursorHidden);
  ClearBottomRow(editor);
  const Region region = BlockRegion(editor.state);
  screen.WriteText(0, editor.state.screenRows - 1, 0x0C,
                   "Block of " + std::to_string(region.Width()) + " x " + std::to_string(region.Height()) +
                       " copied to the clipboard.");
  NextKey(editor);
}

void LoadBlock(Editor& editor) {
  EditorState& state = editor.state;
  // The load replaces the working lines, so the page is set aside first; EndBlockLoad brings it
  // back.
  CopyPage(editor, editor.pages.workingLines, editor.pages.undoLines);
  LoadResult result = LoadResult::NotLoaded;
  {
    // The file selector is drawn for 25 lines; what follows the load redraws.
    DialogScope dialog(editor, {.normalModeOnly = false,
                                .lines = DialogFrame::Lines::TwentyFive,
                                .redraw = DialogFrame::Redraw::Nothing});
    result = LoadPictureCommand(editor);
  }
  if (result != LoadResult::Loaded) {
    EndBlockLoad(editor);
    return;
  }
  MarkModified(editor);
  // The size comes from the marked block, not from the loaded picture. The block's corner stays in
  // the state as the place the cells will go to.
  state.floatWidth = static_cast<uint16_t>(state.blockRight - state.blockLeft + 1);
  state.floatHeight = static_cast<uint16_t>(state.blockBottom - state.blockTop + 1);
  ViewFromTop(editor);
  // The mode must be set before the refresh, because DecorateBlockModes picks the highlight by it.
  state.editMode = EditMode::BlockLoad;
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

// The cursor chooses the source in the loaded picture, while the target is the block marked
// earlier, in the undo lines. Keys other than S and ESC are ignored.
void LoadKey(Editor& editor, uint8_t character) {
  EditorState& state = editor.state;
  if (character == keys::kEscapeCharacter) {
    EndBlockLoad(editor);
    return;
  }
  if (LowerCase(character) != 's') return;
  const int rows = std::min<int>(state.floatHeight, state.lastLine - state.cursorLine + 1);
  const int width = std::min<int>(state.floatWidth, state.canvasWidth - state.cursorColumn);
  for (int row = 0; row < rows; ++row) {
    std::copy_n(LineAt(editor, state.cursorLine + row) + state.cursorColumn, width,
                UndoLineAt(editor, state.blockTop + row) + state.blockLeft);
  }
  // The stamp is complete in the undo lines by now, so EndBlockLoad copies page and block back
  // together.
  MarkModified(editor);
  EndBlockLoad(editor);
}

}  // namespace vx
