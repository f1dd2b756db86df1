#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "config/config_record.h"
#include "config/program_settings.h"
#include "core/editor_state.h"
#include "core/page_info.h"
#include "core/undo_history.h"
#include "platform/page_memory.h"
#include "platform/recovery_plan.h"
#include "platform/services.h"

namespace vx {

// The picture rows composed before they go to the screen: row i is what screen
// row statusRows + i will show.
using CompositionBuffer = std::array<Cell, TextScreen::kCells>;

struct Editor;
// Something a feature draws over the composed picture rows in every refresh
// (registered through core/refresh.h): `draw`, given the `context` it was
// registered with.
struct Overlay {
  void (*draw)(Editor& editor, CompositionBuffer& buffer, void* context) = nullptr;
  void* context = nullptr;
  friend bool operator==(const Overlay&, const Overlay&) = default;
};

// One editor: its state, its pages, its settings and the services it runs on.
// Every operation of the editor is a free function over it.
struct Editor {
  explicit Editor(Platform services) : platform(services) {}
  // The recovery plan never outlives the pages it reads.
  ~Editor() { platform.recovery.Watch(nullptr, nullptr); }
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Platform platform;
  EditorState state;
  PageStore pages;
  std::array<PageInfo, PageStore::kMaxPages> pageInfo;
  ConfigRecord config{};
  ConfigFile configFile;
  // The settings of vellumax.conf beside the settings file, read at start-up.
  ProgramSettings settings;
  // Every page's changes, for Alt+R and Alt+N.
  UndoHistory history;
  // Total free extended memory in KB, asked for by the start-up report.
  uint32_t xmsFreeKb = 0;
  // The folder the start-up report named recovered files in: the next file
  // selector opens there, on them. Empty once it has.
  std::string recoveredWorkFolder;
  // Bytes of memory that set-up found missing for the line tables.
  uint64_t missingMemory = 0;
  // The features' overlays in the order they draw: the block modes' marks,
  // installed by the program (app/features.h) since the core links no
  // feature, and a tool's own while it is open. Without them the picture shows
  // the bare page in every mode.
  std::array<Overlay, 6> overlays{};
  int overlayCount = 0;

  TextScreen& Screen() { return platform.screen; }
  Keyboard& Keys() { return platform.keyboard; }
  PageInfo& CurrentPageInfo() { return pageInfo[pages.currentPage - 1]; }
};

// The block modes: marking, and the floating copy, move and loaded block.
inline bool InBlockMode(const Editor& editor) { return IsBlockMode(editor.state.editMode); }
// The block modes and the shapes: a bar holds the status line.
inline bool InModeWithBar(const Editor& editor) { return HasModeBar(editor.state.editMode); }

// The cells of line `line` (0..lastLine) of the working page / the undo snapshot.
inline Cell* LineAt(Editor& editor, int line) { return editor.pages.workingLines[line]; }
inline Cell* UndoLineAt(Editor& editor, int line) { return editor.pages.undoLines[line]; }
inline Cell& CellAt(Editor& editor, int column, int line) { return editor.pages.workingLines[line][column]; }

// Moves cells [from, width) of a line one place left; the last cell becomes blank.
inline void ShiftLeft(Cell* line, int from, int width) {
  if (from < width) std::copy(line + from, line + width, line + from - 1);
  line[width - 1] = kBlankCell;
}

// Moves cells [at, width - 1) one place right, losing the last; `at` becomes blank.
inline void ShiftRight(Cell* line, int at, int width) {
  std::copy_backward(line + at, line + width - 1, line + width);
  line[at] = kBlankCell;
}

void TakeSnapshot(Editor& editor);
void RestoreSnapshot(Editor& editor);
void MarkModified(Editor& editor);
// Fills every line of a table with the blank cell.
void ClearLines(Editor& editor, LineTable& table);

// Reads the settings, derives the geometry, allocates page memory and starts an
// empty canvas on the screen. False when page memory cannot be had; then
// `missingMemory` tells whether the memory check failed.
bool SetUp(Editor& editor);

}  // namespace vx
