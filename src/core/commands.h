#pragma once

#include <cstdint>

#include "core/editor.h"

// Every command the key table can run. Each acts on the editor and returns
// nothing: a command that cannot act does nothing or gives the error beep.
namespace vx {

// Cursor movement and line editing.
void CursorUp(Editor& editor);
void CursorDown(Editor& editor);
void CursorLeft(Editor& editor);
void CursorRight(Editor& editor);
void PageUp(Editor& editor);
void PageDown(Editor& editor);
void LineStart(Editor& editor);
void LineEnd(Editor& editor);
void FirstNonBlank(Editor& editor);
void LastNonBlank(Editor& editor);
void NextTabStop(Editor& editor);
void PreviousTabStop(Editor& editor);
void NewLine(Editor& editor);
void ToggleInsertMode(Editor& editor);
void DeleteCharacter(Editor& editor);
void DeleteCharacterLeft(Editor& editor);
void DeleteLine(Editor& editor);
void InsertLine(Editor& editor);
void DeleteColumn(Editor& editor);
void InsertColumn(Editor& editor);
void Undo(Editor& editor);

// Character sets and drawing.
// Draws character `index` (0-9) of the current set.
void DrawSetCharacter(Editor& editor, int index);
// Selects set `set` (0-14).
void ChooseSet(Editor& editor, int set);
void PutCharacter(Editor& editor, uint8_t character);

// Colours.
void NextForeground(Editor& editor);
void PreviousForeground(Editor& editor);
void NextBackground(Editor& editor);
void PreviousBackground(Editor& editor);
// The drawing attribute becomes that of the cell under the cursor. Without a
// redraw: the main loop's Scroll Lock step takes it after every key.
void TakeColourUnderCursor(Editor& editor);
void PickUpColour(Editor& editor);
void ToggleBlinkMode(Editor& editor);

// Pages and views.
void SwitchPage(Editor& editor);
void ClearPageCommand(Editor& editor);
void ToggleLines50(Editor& editor);
void ToggleFullScreen(Editor& editor);

// Blocks, palettes, tabs.
void StartBlockMarking(Editor& editor);
void BlockMenuKey(Editor& editor, uint8_t character);
void FloatingBlockKey(Editor& editor, uint8_t character);
void BlockLoadKey(Editor& editor, uint8_t character);
void GlobalCommands(Editor& editor);
void TabSetup(Editor& editor);
void QuickPalette(Editor& editor);
// Runs the colour picker on the current colours.
void RunColourPicker(Editor& editor);
// The block modes' decorations of a refresh, into the composition buffer only.
void HighlightBlock(Editor& editor, CompositionBuffer& buffer);
void HighlightLoadedBlock(Editor& editor, CompositionBuffer& buffer);
void DrawFloatingBlock(Editor& editor, CompositionBuffer& buffer);
// Turns a floating block's source copy back to the orientation it was lifted in.
void RestoreFloatingOrientation(Editor& editor);
// Lets the mouse act: the main loop's step when a mouse is present.
void MouseStep(Editor& editor);

// Files.
void SaveCommand(Editor& editor);
void SauceSetup(Editor& editor);
// The unsaved-work question: true when the page may be given up.
bool ConfirmUnsavedPage(Editor& editor);
// The unsaved-work question for every modified page in turn, the current one
// first, each page shown while its question is asked. True when every page may
// be given up (the first page is shown again); false as soon as one question is
// cancelled or its save fails, that page then shown.
bool ConfirmUnsavedPages(Editor& editor);
// Runs the file selector and the chosen loader; true when a picture was loaded.
bool RunLoad(Editor& editor);

// Settings, viewer, help, shell.
// Runs the setup screen; true when it stored changed settings.
bool RunSetupScreen(Editor& editor);
void RunViewer(Editor& editor);
// The help pages, from page 1, until ESC.
void ShowHelpPages(Editor& editor);
void ShellCommand(Editor& editor);

}  // namespace vx
