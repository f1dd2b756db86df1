/*
 * Bytes enter through Feed, and libvterm parses them into its own cell grid. The cell, row and
 * cursor position queries ask the emulator afresh on each call. Cursor visibility, shape and
 * blinking instead arrive through SetTermProp, which keeps the latest values in members.
 */
#include "vterm_screen.h"

#include "platform/utf8.h"


namespace vx::testing {

// libvterm takes rows before columns, the reverse of this constructor.
VtermScreen::VtermScreen(int columns, int rows) : vterm_(vterm_new(rows, columns)) {
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  callbacks_.settermprop = &VtermScreen::SetTermProp;
  // Registered before the reset, so that the cursor properties the reset announces reach the
  // members. libvterm keeps both pointers, so the object must stay at its address.
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vterm_); }

void VtermScreen::Feed(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

int VtermScreen::SetTermProp(VTermProp property, VTermValue* value, void* user) {
  auto* self = static_cast<VtermScreen*>(user);
  switch (property) {
    case VTERM_PROP_CURSORVISIBLE: self->cursorVisible_ = value->boolean != 0; break;
    case VTERM_PROP_CURSORSHAPE: self->cursorShape_ = value->number; break;
    case VTERM_PROP_CURSORBLINK: self->cursorBlink_ = value->boolean != 0; break;
    default: break;
  }
  // Nonzero accepts the change; on 0 libvterm would not store the new property value.
  return 1;
}

VTermScreenCell VtermScreen::CellAt(int column, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return cell;
}

char32_t VtermScreen::Character(int column, int row) const {
  const VTermScreenCell cell = CellAt(column, row);
  // Only the cell's first code point counts; combining marks after it are dropped.
  return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
}

VTermColor VtermScreen::Foreground(int column, int row) const { return CellAt(column, row).fg; }
VTermColor VtermScreen::Background(int column, int row) const { return CellAt(column, row).bg; }
bool VtermScreen::Blinks(int column, int row) const { return CellAt(column, row).attrs.blink != 0; }

Rgb VtermScreen::ToRgb(VTermColor colour) const {
  // Converts in place, on the by-value copy.
  vterm_screen_convert_color_to_rgb(screen_, &colour);
  return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
}

std::string VtermScreen::RowText(int row) const {
  int columns = 0, rows = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::u32string text;
  // Gaps stay as spaces: A, an unwritten cell, B and blanks to the edge give "A B".
  for (int column = 0; column < columns; ++column) text.push_back(Character(column, row));
  while (!text.empty() && text.back() == U' ') text.pop_back();
  std::string utf8;
  for (const char32_t c : text) AppendUtf8(utf8, c);
  return utf8;
}

int VtermScreen::CursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col;
}

int VtermScreen::CursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row;
}

}  // namespace vx::testing
