#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/editor.h"
#include "core/refresh.h"
#include "platform/headless.h"
#include "platform/key_codes.h"
#include "test_support.h"

namespace vx::testing {

struct EditorOptions {
  bool xmsPresent = true;
  uint32_t xmsKb = XmsDriver::kDefaultCapacityKb;
  // Adjusts the factory settings before set-up reads them.
  void (*configure)(ConfigRecord&) = nullptr;
  bool vgaPresent = true;
  // False leaves the editor as the program finds it before start-up: no set-up
  // has run, no page memory is held.
  bool setUp = true;
};

// An editor on a headless platform, set up like at start-up, with its settings
// file in a temporary folder. `install` (the program's features, for the tests
// that run them) runs before set-up, as at start-up.
class HeadlessEditor {
 public:
  explicit HeadlessEditor(EditorOptions options = {}, void (*install)(Editor&) = nullptr)
      : platform(options.xmsPresent, options.xmsKb), editor(platform.Services()) {
    editor.configFile.programPath = (folder.Path() / "vellumax.cfg").string();
    if (options.configure != nullptr) {
      ConfigRecord record;
      ResetConfig(record);
      options.configure(record);
      ConfigFile file{editor.configFile.programPath};
      EXPECT_EQ(WriteConfig(record, file), 0);
    }
    if (install != nullptr) install(editor);
    editor.state.xmsPresent = platform.xms.Detect();
    editor.state.startMemory = platform.host.freeMemory;
    editor.state.vgaPresent = options.vgaPresent;
    if (options.setUp) {
      EXPECT_TRUE(SetUp(editor));
    }
  }

  // Puts the cursor and the view where a test wants them, keeping the screen
  // position consistent, and redraws.
  void Place(int column, int line, int leftColumn, int topLine);
  Cell PageCell(int column, int line) { return CellAt(editor, column, line); }
  Cell ScreenCell(int column, int row) { return platform.screen.At(column, row); }
  // The characters of a screen row, character 0 read as a space.
  std::string ScreenText(int row) { return ScreenRowText(platform.screen, row); }
  EditorState& State() { return editor.state; }

  TemporaryFolder folder;
  HeadlessPlatform platform;
  Editor editor;
};

// The canvas 160 columns wide.
inline void WideCanvas(ConfigRecord& record) { record.screenWidth = 1; }

// Checks the invariants every command keeps: the cursor on the canvas, the screen
// position matching it, the view inside the canvas.
::testing::AssertionResult InvariantsHold(const EditorState& state);

inline void HeadlessEditor::Place(int column, int line, int leftColumn, int topLine) {
  EditorState& state = editor.state;
  state.cursorColumn = static_cast<uint16_t>(column);
  state.cursorLine = static_cast<uint16_t>(line);
  state.leftColumn = static_cast<uint16_t>(leftColumn);
  state.topLine = static_cast<uint16_t>(topLine);
  UpdateScreenPosition(state);
  EXPECT_TRUE(InvariantsHold(state)) << "a test placed the cursor where no command can";
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

inline ::testing::AssertionResult InvariantsHold(const EditorState& s) {
  auto fail = [&](const char* what) {
    return ::testing::AssertionFailure() << what << ": cursor " << s.cursorColumn << "," << s.cursorLine << " screen "
                                         << s.screenColumn << "," << s.screenRow << " view " << s.leftColumn << ","
                                         << s.topLine << " rows " << s.screenRows << "/" << s.statusRows << "/"
                                         << s.pictureRows;
  };
  if (s.cursorColumn >= s.canvasWidth) return fail("cursor right of the canvas");
  if (s.cursorLine > s.lastLine) return fail("cursor below the canvas");
  if (s.screenColumn != s.cursorColumn - s.leftColumn + 1) return fail("screen column");
  if (s.screenColumn < 1 || s.screenColumn > 80) return fail("screen column off the screen");
  if (s.screenRow != s.cursorLine - s.topLine + s.statusRows + 1) return fail("screen row");
  if (s.screenRow < s.statusRows + 1 || s.screenRow > s.screenRows) return fail("screen row off the picture");
  if (s.pictureRows != s.screenRows - s.statusRows) return fail("picture rows");
  if (s.topLine > s.lastLine - s.pictureRows + 1) return fail("view past the last line");
  if (s.leftColumn + 80 > s.canvasWidth) return fail("view right of the canvas");
  return ::testing::AssertionSuccess();
}

// Runs `run` (a dialog over the queued keys) and calls `look` once, when the
// dialog has taken every queued key and waits for another; `closing` is then
// typed to end it. True when `look` ran, false when the dialog ended first.
inline bool LookWhenKeysAreUsedUp(HeadlessEditor& test, const std::function<void()>& run,
                                  const std::function<void()>& look, uint16_t closing = keys::kEscape) {
  bool looked = false;
  test.platform.keyboard.onWait = [&] {
    if (!looked && test.platform.keyboard.Pending() == 0) {
      look();
      looked = true;
      test.platform.keyboard.Push(closing);
    }
  };
  run();
  test.platform.keyboard.onWait = nullptr;
  return looked;
}

}  // namespace vx::testing
