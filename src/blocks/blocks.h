#pragma once

#include <cstdint>
#include <optional>

#include "core/editor.h"
#include "formats/region.h"

// Blocks: marking and the block menu, the floating copy and move, the block
// loaded from a file, the block operations and the global commands. The mouse
// begins blocks, moves the floating block (it moves the cursor) and stamps it
// through the same functions as the keys.
namespace vx {

// The block modes' letters count in either case.
inline uint8_t LowerCase(uint8_t character) {
  return character >= 'A' && character <= 'Z' ? static_cast<uint8_t>(character | 0x20) : character;
}

// Marking and the block menu (marking.cpp).
// Alt+B: anchors a block at the cursor; nothing outside Normal.
void BeginBlock(Editor& editor);
// The anchor is the top-left corner: the cursor is not left of or above it.
bool BlockIsValid(const EditorState& state);
// The marked rectangle: anchor to opposite corner.
Region BlockRegion(const EditorState& state);
// A typed character while marking: the block menu.
void BlockMenuKey(Editor& editor, uint8_t character);
// The ESC action in the marking and floating modes: the status line follows the
// full-screen choice again, flips are undone on the source, a move is put back.
void CancelBlockMode(Editor& editor);

// The floating block (floating_block.cpp).
// A typed character while a copy or move floats.
void FloatKey(Editor& editor, uint8_t character);
// Writes the floating block into the page at the cursor, clipped at the page's
// right and bottom edges.
void StampFloatingBlock(Editor& editor);
// The four flips of the floating block's source cells.
void FlipX(Editor& editor);
void FlipY(Editor& editor);
void FlipXMirrored(Editor& editor);
void FlipYMirrored(Editor& editor);
// Turns a floating block's source back to the orientation it was lifted in.
void RestoreFloatingOrientation(Editor& editor);
// Whether the under mode may lay a block cell on this page cell.
bool IsEmptyForUnder(Cell cell);

// The block operations (block_operations.cpp).
// The fill's answer: what each cell of the area gets. Cancelled: a character
// fill whose character question was given up; it changes nothing.
enum class FillKind : uint8_t { None, Attribute, Fore, Back, Character, Both, Cancelled };
struct FillChoice {
  FillKind kind = FillKind::None;
  uint8_t character = 0;
  uint8_t attribute = 7;
  uint8_t foregroundMask = 0x8F;
  uint8_t backgroundMask = 0x70;
};
// Reads the kind of fill from the keys (the fill bar shows) and, for a
// character fill, the character; nothing when ESC gives the fill up.
std::optional<FillChoice> AskFill(Editor& editor);
// One cell as the fill leaves it.
Cell ApplyFill(const FillChoice& choice, Cell cell);
// Asks for the kind of fill and applies it to `area`.
void FillArea(Editor& editor, Region area);
void EraseBlock(Editor& editor);
void DeleteBlock(Editor& editor);
void OutlineBlock(Editor& editor);
void AlignText(Editor& editor);
void SaveBlock(Editor& editor);
void LoadBlock(Editor& editor);
// A typed character (ESC as 27) while a loaded block is placed.
void LoadKey(Editor& editor, uint8_t character);

// Alt+G: the global commands (global_commands.cpp).
void GlobalCommands(Editor& editor);

// The marks of the current block mode, into the composed picture only (none
// in Normal mode): the overlay the program registers for every refresh.
void DecorateBlockModes(Editor& editor, CompositionBuffer& buffer, void* context);
void HighlightBlock(Editor& editor, CompositionBuffer& buffer);
void HighlightLoadedBlock(Editor& editor, CompositionBuffer& buffer);
void DrawFloatingBlock(Editor& editor, CompositionBuffer& buffer);

}  // namespace vx
