#pragma once

#include <string>
#include <string_view>

#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx::testing {

inline constexpr RecordedTone kErrorTone{100, 200};

// Writes text into the working page, one cell a character.
inline void PutText(TestEditor& test, int column, int line, std::string_view text, uint8_t attribute = 0x07) {
  for (char c : text) CellAt(test.editor, column++, line) = Cell{static_cast<uint8_t>(c), attribute};
}

// The characters of `count` page cells, character 0 read as a space.
inline std::string PageText(TestEditor& test, int column, int line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const uint8_t c = test.PageCell(column + i, line).character;
    text += c == 0 ? ' ' : static_cast<char>(c);
  }
  return text;
}

inline uint16_t Letter(char c) { return keys::CharacterKey(static_cast<uint8_t>(c)); }

// Repeats a key.
inline std::vector<uint16_t> Times(int count, uint16_t key) { return std::vector<uint16_t>(count, key); }

// Every cell of both line tables of the working page, for before/after checks.
inline std::vector<Cell> PageCells(Editor& editor) {
  std::vector<Cell> cells;
  for (int line = 0; line <= editor.state.lastLine; ++line) {
    cells.insert(cells.end(), LineAt(editor, line), LineAt(editor, line) + editor.state.canvasWidth);
  }
  return cells;
}

}  // namespace vx::testing
