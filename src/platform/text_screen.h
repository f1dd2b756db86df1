#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/cell.h"
#include "platform/vga_palette.h"

namespace vx {

// The PC's text-mode video memory: 80 x 50 cells, of which Rows() (25 or 50) are
// shown, the hardware cursor and the blink switch. Every drawing operation writes
// here; a backend presents it. Writing never moves the cursor.
class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kMaxRows = 50;
  static constexpr int kCells = kColumns * kMaxRows;

  static constexpr uint16_t kCursorNormal = 0x0607;
  static constexpr uint16_t kCursorInsert = 0x0407;
  static constexpr uint16_t kCursorHidden = 0x2000;

  TextScreen();

  int Rows() const { return rows_; }
  // A BIOS text mode set: 25 or 50 rows, every cell cleared, blinking on again.
  void SetTextMode(int rows);
  void ClearScreen();

  Cell& At(int column, int row) { return cells_[Index(column, row)]; }
  const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
  std::span<Cell, kCells> Cells() { return cells_; }
  std::span<const Cell, kCells> Cells() const { return cells_; }
  // The cells of one row, 0-based.
  std::span<Cell, kColumns> Row(int row) { return std::span<Cell, kColumns>(&cells_[Index(0, row)], kColumns); }
  std::span<const Cell, kColumns> Row(int row) const {
    return std::span<const Cell, kColumns>(&cells_[Index(0, row)], kColumns);
  }

  // Writes at most the first 80 characters from (column, row), both 0-based; a
  // run past the end of a row continues on the next one and stops at the end of
  // video memory.
  void WriteText(int column, int row, uint8_t attribute, std::string_view text);
  // Stores `cell` into `count` consecutive cells from (column, row).
  void FillCells(int column, int row, int count, Cell cell);

  // The hardware cursor, counted from 1 as the BIOS positioning call takes it.
  void MoveCursor(int column, int row);
  int CursorColumn() const { return cursorColumn_; }
  int CursorRow() const { return cursorRow_; }
  void SetCursorShape(uint16_t shape) { cursorShape_ = shape; }
  uint16_t CursorShape() const { return cursorShape_; }

  // On: attribute bit 7 blinks the foreground. Off: it selects a bright background.
  void SetBlink(bool on) { blink_ = on; }
  bool Blink() const { return blink_; }

  // The colours the sixteen attribute colours show as: the VGA's, or those of
  // the picture shown (its own palette, as the DAC would be loaded with it).
  void SetColours(const std::array<Rgb, 16>& colours) { colours_ = colours; }
  const std::array<Rgb, 16>& Colours() const { return colours_; }

  // Glyph overrides for redefined characters (the load hourglass); 0 means the
  // character shows its own code page 437 glyph.
  void SetGlyph(uint8_t character, char32_t glyph) { glyphs_[character] = glyph; }
  char32_t Glyph(uint8_t character) const { return glyphs_[character]; }
  void ResetGlyphs() { glyphs_.fill(0); }

 private:
  static int Index(int column, int row) { return row * kColumns + column; }

  std::array<Cell, kCells> cells_;
  std::array<char32_t, 256> glyphs_{};
  std::array<Rgb, 16> colours_ = kVgaColours;
  int rows_ = 25;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  uint16_t cursorShape_ = kCursorNormal;
  bool blink_ = true;
};

}  // namespace vx
