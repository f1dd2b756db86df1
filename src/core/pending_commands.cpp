// Commands whose features have not been built yet: each does nothing, so the key
// table is complete and every key is safe to press.
#include "core/commands.h"

namespace vx {

// The parameter stays unnamed, here and below, because no body reads it; state, pages and screen
// are left as they were.
void CursorUp(Editor&) {}
void CursorDown(Editor&) {}
void CursorLeft(Editor&) {}
void CursorRight(Editor&) {}
void PageUp(Editor&) {}
void PageDown(Editor&) {}
void LineStart(Editor&) {}
void LineEnd(Editor&) {}
void FirstNonBlank(Editor&) {}
void LastNonBlank(Editor&) {}
void NextTabStop(Editor&) {}
void PreviousTabStop(Editor&) {}
void NewLine(Editor&) {}
void ToggleInsertMode(Editor&) {}
void DeleteCharacter(Editor&) {}
void DeleteCharacterLeft(Editor&) {}
void DeleteLine(Editor&) {}
void InsertLine(Editor&) {}
void DeleteColumn(Editor&) {}
void InsertColumn(Editor&) {}
void Undo(Editor&) {}
void DrawSetCharacter(Editor&, int) {}
void ChooseSet(Editor&, int) {}
void PutCharacter(Editor&, uint8_t) {}
void NextForeground(Editor&) {}
void PreviousForeground(Editor&) {}
void NextBackground(Editor&) {}
void PreviousBackground(Editor&) {}
void PickUpColour(Editor&) {}
void ToggleBlinkMode(Editor&) {}

void StartBlockMarking(Editor&) {}
// The key passed in is dropped, as in the next two.
void BlockMenuKey(Editor&, uint8_t) {}
void FloatingBlockKey(Editor&, uint8_t) {}
void BlockLoadKey(Editor&, uint8_t) {}
void GlobalCommands(Editor&) {}
void TabSetup(Editor&) {}
void QuickPalette(Editor&) {}
void RunColourPicker(Editor&) {}
// This and the next two match BlockDecoration, so each of them can stand in Editor::decorateBlock;
// RefreshPicture then shows the bare page as it composed it.
void HighlightBlock(Editor&, CompositionBuffer&) {}
void HighlightLoadedBlock(Editor&, CompositionBuffer&) {}
void DrawFloatingBlock(Editor&, CompositionBuffer&) {}
void RestoreFloatingOrientation(Editor&) {}
void MouseStep(Editor&) {}

void SaveCommand(Editor&) {}
void SauceSetup(Editor&) {}
// Answers true at once: no question is asked and the page's modified flag is not read.
bool ConfirmUnsavedPage(Editor&) { return true; }
// The caller gets false on every call, with no file read and the pages unchanged.
bool RunLoad(Editor&) { return false; }
bool RunSetupScreen(Editor&) { return false; }
void RunViewer(Editor&) {}
void ShowHelpPages(Editor&) {}

}  // namespace vx
