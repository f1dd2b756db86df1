// The floating block of a copy or move: its drawing over or under the picture,
// stamping, the four flips with their mirror tables, and its keys.
#include <algorithm>
#include <array>
#include <utility>

#include "blocks/blocks.h"
#include "core/refresh.h"
#include "core/view.h"

namespace vx {

namespace {

using MirrorPair = std::pair<uint8_t, uint8_t>;

// Code page 437 characters and their images in a vertical mirror (the V flip):
// left and right halves of the frame pieces, arrows and half blocks trade.
constexpr std::array<MirrorPair, 15> kHorizontalMirrors = {{
    {0xA9, 0xAA}, {0xAE, 0xAF}, {0xB4, 0xC3}, {0xB5, 0xC6}, {0xB6, 0xC7},
    {0xB7, 0xD6}, {0xB8, 0xD5}, {0xB9, 0xCC}, {0xBB, 0xC9}, {0xBC, 0xC8},
    {0xBD, 0xD3}, {0xBE, 0xD4}, {0xBF, 0xDA}, {0xC0, 0xD9}, {0xDD, 0xDE},
}};

// Their images in a horizontal mirror (the W flip): top and bottom trade.
constexpr std::array<MirrorPair, 13> kVerticalMirrors = {{
    {0xB7, 0xBD}, {0xB8, 0xBE}, {0xBB, 0xBC}, {0xBF, 0xD9}, {0xC0, 0xDA},
    {0xC1, 0xC2}, {0xC8, 0xC9}, {0xCA, 0xCB}, {0xCF, 0xD1}, {0xD0, 0xD2},
    {0xD3, 0xD6}, {0xD4, 0xD5}, {0xDC, 0xDF},
}};

template <size_t N>
constexpr std::array<uint8_t, 256> MirrorTable(const std::array<MirrorPair, N>& pairs) {
  std::array<uint8_t, 256> table{};
  for (int code = 0; code < 256; ++code) table[code] = static_cast<uint8_t>(code);
  for (const auto& [one, other] : pairs) {
    table[one] = other;
    table[other] = one;
  }
  return table;
}

constexpr auto kHorizontalMirror = MirrorTable(kHorizontalMirrors);
constexpr auto kVerticalMirror = MirrorTable(kVerticalMirrors);

// The floating block's source cells: its rows in the snapshot.
Cell* SourceRow(Editor& editor, int row) {
  return UndoLineAt(editor, editor.state.blockTop + row) + editor.state.blockLeft;
}

void ReverseColumns(Editor& editor) {
  for (int row = 0; row < editor.state.floatHeight; ++row) {
    Cell* cells = SourceRow(editor, row);
    std::reverse(cells, cells + editor.state.floatWidth);
  }
}

void ReverseRows(Editor& editor) {
  const int height = editor.state.floatHeight, width = editor.state.floatWidth;
  for (int row = 0; row < height / 2; ++row) {
    std::swap_ranges(SourceRow(editor, row), SourceRow(editor, row) + width, SourceRow(editor, height - 1 - row));
  }
}

void MirrorCharacters(Editor& editor, const std::array<uint8_t, 256>& mirror) {
  for (int row = 0; row < editor.state.floatHeight; ++row) {
    Cell* cells = SourceRow(editor, row);
    for (int column = 0; column < editor.state.floatWidth; ++column) {
      cells[column].character = mirror[cells[column].character];
    }
  }
}

void AfterFlip(Editor& editor) {
  if (editor.state.editMode != EditMode::Normal) RefreshPicture(editor);
}

void SetUnder(Editor& editor, bool under) {
  if (editor.state.blockFlags.under == under) return;
  editor.state.blockFlags.under = under;
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

}  // namespace

uint8_t MirrorHorizontally(uint8_t character) { return kHorizontalMirror[character]; }
uint8_t MirrorVertically(uint8_t character) { return kVerticalMirror[character]; }

bool IsEmptyForUnder(Cell cell) {
  return cell.character == 0 || cell.character == 255 || (cell.character == ' ' && (cell.attribute & 0x70) == 0);
}

void DrawFloatingBlock(Editor& editor, CompositionBuffer& buffer) {
  const EditorState& state = editor.state;
  if (!BlockIsValid(state)) return;
  const int y0 = state.screenRow - state.statusRows - 1, x0 = state.screenColumn - 1;
  const int rows = std::min<int>(state.floatHeight, state.pictureRows - y0);
  const int width = std::max(1, std::min<int>(state.floatWidth, TextScreen::kColumns - x0));
  const bool under = state.blockFlags.under;
  for (int row = 0; row < rows; ++row) {
    const Cell* source = SourceRow(editor, row);
    Cell* out = &buffer[(y0 + row) * TextScreen::kColumns + x0];
    const Cell* page = LineAt(editor, state.cursorLine + row) + state.cursorColumn;
    for (int column = 0; column < width; ++column) {
      if (!under || IsEmptyForUnder(page[column])) out[column] = source[column];
    }
  }
}

void StampFloatingBlock(Editor& editor) {
  const EditorState& state = editor.state;
  if (!BlockIsValid(state)) return;
  const int rows = std::min<int>(state.floatHeight, state.lastLine - state.cursorLine + 1);
  const int width = std::min<int>(state.floatWidth, state.canvasWidth - state.cursorColumn);
  const bool under = state.blockFlags.under;
  for (int row = 0; row < rows; ++row) {
    const Cell* source = SourceRow(editor, row);
    Cell* page = LineAt(editor, state.cursorLine + row) + state.cursorColumn;
    for (int column = 0; column < width; ++column) {
      if (!under || IsEmptyForUnder(page[column])) page[column] = source[column];
    }
  }
}

void FlipX(Editor& editor) {
  ReverseColumns(editor);
  editor.state.blockFlags.flippedX = !editor.state.blockFlags.flippedX;
  AfterFlip(editor);
}

void FlipY(Editor& editor) {
  if (editor.state.floatHeight == 1) return;
  ReverseRows(editor);
  editor.state.blockFlags.flippedY = !editor.state.blockFlags.flippedY;
  AfterFlip(editor);
}

void FlipXMirrored(Editor& editor) {
  ReverseColumns(editor);
  MirrorCharacters(editor, kHorizontalMirror);
  editor.state.blockFlags.mirroredX = !editor.state.blockFlags.mirroredX;
  AfterFlip(editor);
}

void FlipYMirrored(Editor& editor) {
  if (editor.state.floatHeight == 1) return;
  ReverseRows(editor);
  MirrorCharacters(editor, kVerticalMirror);
  editor.state.blockFlags.mirroredY = !editor.state.blockFlags.mirroredY;
  AfterFlip(editor);
}

void RestoreFloatingOrientation(Editor& editor) {
  const BlockFlags flags = editor.state.blockFlags;
  if (flags.flippedX) FlipX(editor);
  if (flags.flippedY) FlipY(editor);
  if (flags.mirroredX) FlipXMirrored(editor);
  if (flags.mirroredY) FlipYMirrored(editor);
}

void FloatKey(Editor& editor, uint8_t character) {
  EditorState& state = editor.state;
  switch (LowerCase(character)) {
    case 's':
      StampFloatingBlock(editor);
      MarkModified(editor);
      if (state.editMode == EditMode::BlockMove) {
        // The move ends with its stamp: the page keeps it, only the flips are
        // undone on the source.
        state.editMode = EditMode::BlockCopy;
        CancelBlockMode(editor);
      } else {
        RefreshPicture(editor);
      }
      break;
    case 'x':
      FlipX(editor);
      break;
    case 'y':
      FlipY(editor);
      break;
    case 'v':
      FlipXMirrored(editor);
      break;
    case 'w':
      FlipYMirrored(editor);
      break;
    case 'u':
      SetUnder(editor, true);
      break;
    case 'o':
      SetUnder(editor, false);
      break;
    case 'p':
      SwitchPage(editor);
      break;
    default:
      break;
  }
}

}  // namespace vx
