/*
 * Turns a key code into an action of the editor. DispatchKey looks the code up in a constant table
 * whose rows hold a command, its argument and the modes it may run in. A code without a row is
 * taken as a typed character and goes to the handler of the current edit mode. Small templates fit
 * commands that take only the editor to the signature of a row, and one of them first ends a
 * floating move or a block being loaded. The edit mode in the editor's state steers all of these
 * paths.
 */
#include "app/key_bindings.h"

#include <algorithm>
#include <array>

#include "app/command_wrappers.h"
#include "blocks/blocks.h"
#include "core/colours.h"
#include "core/cursor.h"
#include "core/drawing.h"
#include "app/session.h"
#include "core/undo_history.h"
#include "core/view.h"
#include "platform/key_codes.h"
#include "save/save.h"
#include "tools/flood_fill.h"
#include "tools/mirror.h"
#include "tools/pixels.h"
#include "tools/quick_palette.h"
#include "tools/shapes.h"
#include "tools/tab_setup.h"

namespace vx {

namespace {

// Adapts a command without argument to a table row.
template <void (*Command)(Editor&)>
void Run(Editor& editor, int) {
  // The command is a template argument, so each one gets a plain function of its own whose address
  // fits the function pointer in a row. The row's argument is dropped.
  Command(editor);
}

// While a move floats or a loaded block is placed, the page shown is not the
// user's whole page: the lifted block, or the page under a loaded picture,
// waits in the snapshot. Commands that save, replace or give up the page put it
// back first, as ESC does, so nothing is saved without it or lost.
template <void (*Command)(Editor&)>
void WithThePageBack(Editor& editor, int) {
  // Only a move and a load are ended here. Marking, copying and drawing a shape stay active, and
  // the command then runs in that mode.
  switch (editor.state.editMode) {
    case EditMode::BlockMove:
      CancelBlockMode(editor);
      break;
    case EditMode::BlockLoad:
      // 27 is the ESC character, so the load ends through the same call that EscapeKey makes.
      LoadKey(editor, 27);
      break;
    default:
      break;
  }
  // Has to follow the switch: run before it, a save would write the page while the lifted block is
  // still missing from it.
  Command(editor);
}

// What ESC ends depends on the edit mode, and one press does one step only. The row for this key
// allows every mode, so the cases here have to cover them all.
void EscapeKey(Editor& editor) {
  switch (editor.state.editMode) {
    case EditMode::Normal:
      // ESC leaves pixel mode before it opens the palette.
      if (editor.state.pixelMode) {
        // With pixel mode on, the first ESC only leaves it and a second one opens the palette.
        LeavePixelMode(editor);
      } else {
        QuickPalette(editor);
      }
      break;
    case EditMode::BlockLoad:
      LoadKey(editor, 27);
      break;
    case EditMode::Shape:
      CancelShape(editor);
      break;
    // Marking, copying and moving a block all arrive here, and so would a newly added mode until
    // it gets its own case.
    default:
      CancelBlockMode(editor);
      break;
  }
}

// Takes the argument last, so that rows without one can leave it out and get 0, although
// KeyBinding stores it before the modes. Being constexpr, it lets the whole table be built at
// compile time.
constexpr KeyBinding Bind(uint16_t code, void (*command)(Editor&, int), KeyModes modes, const char* name,
                          int argument = 0) {
  return KeyBinding{code, command, argument, modes, name};
}

// A row with Any runs in each edit mode. With NormalOnly the key is dropped without a message in
// the others, so a command that must react outside Normal needs Any and has to check the mode
// itself.
constexpr auto kAny = KeyModes::Any;
constexpr auto kNormal = KeyModes::NormalOnly;

// The exact-code table. Rows sharing a name run the same command.
constexpr std::array kBindings = {
    Bind(keys::kPadUp, Run<PixelCursorUp>, kAny, "cursor up"),
    Bind(keys::kUp, Run<PixelCursorUp>, kAny, "cursor up"),
    Bind(keys::kPadDown, Run<PixelCursorDown>, kAny, "cursor down"),
    Bind(keys::kDown, Run<PixelCursorDown>, kAny, "cursor down"),
    Bind(keys::kPadLeft, Run<CursorLeft>, kAny, "cursor left"),
    Bind(keys::kLeft, Run<CursorLeft>, kAny, "cursor left"),
    Bind(keys::kPadRight, Run<CursorRight>, kAny, "cursor right"),
    Bind(keys::kRight, Run<CursorRight>, kAny, "cursor right"),
    Bind(keys::kPadPageUp, Run<PageUp>, kAny, "page up"),
    Bind(keys::kPageUp, Run<PageUp>, kAny, "page up"),
    Bind(keys::kPadPageDown, Run<PageDown>, kAny, "page down"),
    Bind(keys::kPageDown, Run<PageDown>, kAny, "page down"),
    Bind(keys::kPadHome, Run<LineStart>, kAny, "line start"),
    Bind(keys::kHome, Run<LineStart>, kAny, "line start"),
    Bind(keys::kPadEnd, Run<LineEnd>, kAny, "line end"),
    Bind(keys::kEnd, Run<LineEnd>, kAny, "line end"),
    Bind(keys::kCtrlHome, Run<FirstNonBlank>, kNormal, "first non-blank cell"),
    Bind(keys::kCtrlEnd, Run<LastNonBlank>, kNormal, "last non-blank cell"),
    Bind(keys::kTab, Run<NextTabStop>, kAny, "next tab stop"),
    Bind(keys::kShiftTab, Run<PreviousTabStop>, kAny, "previous tab stop"),
    Bind(keys::kEnter, Run<NewLine>, kNormal, "new line"),
    Bind(keys::kPadEnter, Run<NewLine>, kNormal, "new line"),
    Bind(keys::kPadInsert, Run<ToggleInsertMode>, kNormal, "insert mode"),
    Bind(keys::kInsert, Run<ToggleInsertMode>, kNormal, "insert mode"),
    Bind(keys::kPadDelete, Run<DeleteOrPaintBackground>, kNormal, "delete character"),
    Bind(keys::kDelete, Run<DeleteOrPaintBackground>, kNormal, "delete character"),
    Bind(keys::kBackspace, Run<DeleteLeftOrPaintBackground>, kNormal, "delete character to the left"),
    Bind(keys::Alt('y'), Run<DeleteLine>, kNormal, "delete line"),
    Bind(keys::Alt('i'), Run<InsertLine>, kNormal, "insert line"),
    Bind(keys::kAltLeft, Run<DeleteColumn>, kNormal, "delete column"),
    Bind(keys::kAltPad4, Run<DeleteColumn>, kNormal, "delete column"),
    Bind(keys::kAltRight, Run<InsertColumn>, kNormal, "insert column"),
    Bind(keys::kAltPad6, Run<InsertColumn>, kNormal, "insert column"),
    // Outside the block modes; the classic undo only in Normal.
    Bind(keys::Alt('r'), Run<UndoCommand>, kAny, "undo"),
    Bind(keys::Alt('n'), Run<RedoCommand>, kAny, "redo"),
    Bind(keys::Alt('p'), Run<TogglePixelMode>, kNormal, "pixel mode"),
    Bind(keys::Alt('f'), Run<FloodFill>, kNormal, "flood fill"),
    Bind(keys::Alt('k'), Run<ToggleMirrorMode>, kNormal, "mirror mode"),
    Bind(keys::F(1), DrawSetCharacter, kNormal, "draw character 1", 0),
    Bind(keys::F(2), DrawSetCharacter, kNormal, "draw character 2", 1),
    Bind(keys::F(3), DrawSetCharacter, kNormal, "draw character 3", 2),
    Bind(keys::F(4), DrawSetCharacter, kNormal, "draw character 4", 3),
    Bind(keys::F(5), DrawSetCharacter, kNormal, "draw character 5", 4),
    Bind(keys::F(6), DrawSetCharacter, kNormal, "draw character 6", 5),
    Bind(keys::F(7), DrawSetCharacter, kNormal, "draw character 7", 6),
    Bind(keys::F(8), DrawSetCharacter, kNormal, "draw character 8", 7),
    Bind(keys::F(9), DrawSetCharacter, kNormal, "draw character 9", 8),
    Bind(keys::F(10), DrawSetCharacter, kNormal, "draw character 10", 9),
    Bind(keys::AltF(1), ChooseSet, kAny, "character set 1", 0),
    Bind(keys::AltF(2), ChooseSet, kAny, "character set 2", 1),
    Bind(keys::AltF(3), ChooseSet, kAny, "character set 3", 2),
    Bind(keys::AltF(4), ChooseSet, kAny, "character set 4", 3),
    Bind(keys::AltF(5), ChooseSet, kAny, "character set 5", 4),
    Bind(keys::AltF(6), ChooseSet, kAny, "character set 6", 5),
    Bind(keys::AltF(7), ChooseSet, kAny, "character set 7", 6),
    Bind(keys::AltF(8), ChooseSet, kAny, "character set 8", 7),
    Bind(keys::AltF(9), ChooseSet, kAny, "character set 9", 8),
    Bind(keys::AltF(10), ChooseSet, kAny, "character set 10", 9),
    Bind(keys::CtrlF(1), ChooseSet, kAny, "character set 11", 10),
    Bind(keys::CtrlF(2), ChooseSet, kAny, "character set 12", 11),
    Bind(keys::CtrlF(3), ChooseSet, kAny, "character set 13", 12),
    Bind(keys::CtrlF(4), ChooseSet, kAny, "character set 14", 13),
    Bind(keys::CtrlF(5), ChooseSet, kAny, "character set 15", 14),
    Bind(keys::kCtrlUp, Run<NextForeground>, kNormal, "next foreground"),
    Bind(keys::kGreyCtrlUp, Run<NextForeground>, kNormal, "next foreground"),
    Bind(keys::kCtrlDown, Run<PreviousForeground>, kNormal, "previous foreground"),
    Bind(keys::kGreyCtrlDown, Run<PreviousForeground>, kNormal, "previous foreground"),
    Bind(keys::kCtrlRight, Run<NextBackground>, kNormal, "next background"),
    Bind(keys::kGreyCtrlRight, Run<NextBackground>, kNormal, "next background"),
    Bind(keys::kCtrlLeft, Run<PreviousBackground>, kNormal, "previous background"),
    Bind(keys::kGreyCtrlLeft, Run<PreviousBackground>, kNormal, "previous background"),
    Bind(keys::Alt('u'), Run<PickUpColour>, kNormal, "pick up colour"),
    Bind(keys::Alt('z'), Run<ToggleBlinkMode>, kAny, "blink / iCE mode"),
    Bind(keys::Alt('a'), Run<ColourPickerWrapper>, kNormal, "colour picker"),
    Bind(keys::Alt('e'), Run<SwitchPage>, kAny, "switch page"),
    Bind(keys::Alt('c'), Run<ClearPageCommand>, kNormal, "clear screen"),
    Bind(keys::Alt('m'), Run<ToggleLines50>, kAny, "25 / 50 lines"),
    Bind(keys::kCtrlPrintScreen, Run<ToggleFullScreen>, kAny, "full screen"),
    Bind(keys::Alt('v'), Run<ViewerWrapper>, kNormal, "VGA view"),
    Bind(keys::Alt('q'), Run<PreviewCommand>, kNormal, "terminal preview"),
    Bind(keys::Alt('b'), Run<BeginBlock>, kNormal, "block marking"),
    Bind(keys::Alt('w'), Run<BeginShape>, kNormal, "lines and shapes"),
    Bind(keys::Alt('g'), Run<GlobalCommands>, kAny, "global commands"),
    Bind(keys::Alt('t'), Run<TabSetup>, kNormal, "tab setup"),
    Bind(keys::kEscape, Run<EscapeKey>, kAny, "escape"),
    Bind(keys::Alt('s'), WithThePageBack<SaveCommand>, kAny, "save"),
    Bind(keys::Alt('d'), Run<SauceSetup>, kNormal, "SAUCE setup"),
    // Load and setup ask the unsaved-work question in every mode, then act only in Normal.
    Bind(keys::Alt('l'), WithThePageBack<LoadWrapper>, kAny, "load"),
    Bind(keys::Alt('o'), WithThePageBack<SetupWrapper>, kAny, "setup screen"),
    Bind(keys::Alt('h'), Run<HelpWrapper>, kNormal, "help"),
    Bind(keys::Alt('j'), Run<ShellCommand>, kAny, "shell"),
    Bind(keys::Alt('x'), WithThePageBack<ExitKey>, kAny, "exit"),
};

// Typed characters the main loop ignores: NUL, and the codes of keys that act
// only through their own key codes (Backspace, Tab, Enter) or that a PC never
// draws from the keyboard. A glyph typed as itself is always drawn.
bool IgnoredCharacter(uint16_t code) {
  // Tested before the character, so that a glyph typed as itself passes even when its number is in
  // the list below. Glyph 13, for example, is drawn, while a 13 with another scan code is ignored.
  if (keys::ScanCode(code) == keys::kTypedGlyphScan) return false;
  switch (keys::CharacterCode(code)) {
    // Extended keys of a PC carry no character, so one that has no row in the table ends here and
    // puts nothing on the page.
    case 0:
    case 6:
    case 7:
    case 8:
    case 9:
    case 13:
      return true;
    default:
      return false;
  }
}

// Copying and moving share one handler, as both have a block floating over the page. There is no
// default: a mode added without a case would lose its characters, and compilers can warn about it.
void TypedCharacter(Editor& editor, uint8_t character) {
  switch (editor.state.editMode) {
    case EditMode::Normal:
      // Pixel mode is offered the character first. A true result means it has been used up; only
      // on false is it put on the page.
      if (!PixelTypedCharacter(editor, character)) PutCharacter(editor, character);
      break;
    case EditMode::BlockMark:
      BlockMenuKey(editor, character);
      break;
    case EditMode::BlockCopy:
    case EditMode::BlockMove:
      FloatKey(editor, character);
      break;
    case EditMode::BlockLoad:
      LoadKey(editor, character);
      break;
    case EditMode::Shape:
      ShapeKey(editor, character);
      break;
  }
}

}  // namespace

// The span points into a table that lasts as long as the program, so it may be kept.
std::span<const KeyBinding> KeyTable() { return kBindings; }

// Searches from the top for the whole code, scan part included, and returns the first match. A
// second row with the same code would never be reached, so a key that should act differently by
// mode needs one command that decides, as EscapeKey does. Null means that the code has no row.
const KeyBinding* FindBinding(uint16_t code) {
  const auto found =
      std::find_if(kBindings.begin(), kBindings.end(), [code](const KeyBinding& row) { return row.code == code; });
  return found == kBindings.end() ? nullptr : &*found;
}

void DispatchKey(Editor& editor, uint16_t code) {
  if (const KeyBinding* binding = FindBinding(code)) {
    // A key with a row never falls through to typing, even when its mode forbids the command.
    // Backspace during block marking therefore does nothing, and is not passed to the block menu
    // as a character.
    if (binding->modes == KeyModes::NormalOnly && editor.state.editMode != EditMode::Normal) return;
    binding->command(editor, binding->argument);
    return;
  }
  // The low byte is the character: 0x1E61 gives 0x61, the letter "a". IgnoredCharacter still gets
  // the whole code, because it needs the scan part to recognise a typed glyph.
  const auto character = static_cast<uint8_t>(code & 0xFF);
  if (!IgnoredCharacter(code)) TypedCharacter(editor, character);
}

}  // namespace vx
