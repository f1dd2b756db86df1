#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/cell.h"
#include "platform/page_memory.h"

namespace vx {

// A canvas position, for where the cursor stood around a change.
struct CanvasPoint {
  uint16_t column = 0;
  uint16_t line = 0;
};

// Cells [column, column + count) of one line that a change rewrote.
struct UndoRun {
  uint16_t line;
  uint16_t column;
  uint16_t count;
};

// One change: the runs of cells it rewrote, each with its cells before and
// after, and where the cursor stood before and after it.
struct UndoStep {
  std::vector<UndoRun> runs;
  std::vector<Cell> cells;  // for each run in turn: its cells before, then after
  CanvasPoint before;
  CanvasPoint after;
  uint64_t order = 0;  // steps of both pages in the order they were made
  size_t bytes = 0;    // the memory the step holds
};

// The changes of every page, newest last, as cells rather than page copies.
// Each page has a shadow: the page as of its last recorded step. Recording
// compares the working page with it line by line, and whatever differs becomes
// one step; undo and redo write both the page and the shadow, so that they are
// never recorded themselves.
class UndoHistory {
 public:
  static constexpr size_t kDefaultLimitBytes = size_t{64} << 20;
  // Cells equal on both sides of a run's gap shorter than this are kept in the
  // run: a run's own record costs more than a few cells.
  static constexpr int kJoinedGap = 3;

  // Every page blank and without history.
  void Reset(CanvasGeometry geometry, int pageCount);
  // No pages: nothing is recorded until the next Reset.
  void Clear() { Reset({.canvasWidth = 0, .lastLine = -1}, 0); }
  bool Ready() const { return lines_ > 0; }
  // Page `page` (1-based) as the working page holds it now, without history.
  void StartPage(int page, const LineTable& working);
  // The shadow of `page` takes the working page as it is; the steps stay.
  void Adopt(int page, const LineTable& working);
  // Records the working page's differences from the shadow of `page` as one
  // step, dropping the steps that could have been redone. False when the page
  // did not change.
  bool Record(int page, const LineTable& working, CanvasPoint before, CanvasPoint after);
  // Puts the page back as it was before its last step / after the next step it
  // can redo; the step, or nullptr when there is none.
  const UndoStep* Undo(int page, LineTable& working);
  const UndoStep* Redo(int page, LineTable& working);

  size_t UndoCount(int page) const { return pages_[page - 1].next; }
  size_t RedoCount(int page) const { return pages_[page - 1].steps.size() - pages_[page - 1].next; }
  // The memory of every step of every page (the shadows not counted).
  size_t Bytes() const { return bytes_; }
  // The oldest steps are dropped while the steps hold more than this; the
  // newest step is always kept.
  void SetLimit(size_t bytes);
  size_t Limit() const { return limit_; }

  // The page the history last looked at, and the cursor as it stood then: the
  // start of the next step.
  int page = 1;
  CanvasPoint start;

 private:
  struct Page {
    std::vector<Cell> shadow;  // lines x width cells
    std::deque<UndoStep> steps;
    size_t next = 0;  // steps[0, next) can be undone, steps[next, end) redone
  };
  Cell* ShadowLine(Page& history, int line) { return history.shadow.data() + static_cast<size_t>(line) * width_; }
  void DropRedoSteps(Page& history);
  void KeepWithinLimit(const Page& newest);
  void Forget(Page& history, bool oldest);

  std::array<Page, PageStore::kMaxPages> pages_;
  int width_ = 0;
  int lines_ = 0;
  size_t bytes_ = 0;
  size_t limit_ = kDefaultLimitBytes;
  uint64_t order_ = 0;
  std::vector<UndoRun> runs_;  // scratch of Record
  std::vector<Cell> cells_;
};

struct Editor;

// At set-up: every page starts blank and without history.
void ResetUndoHistory(Editor& editor);
// The working page as it is now becomes the start of its history (a picture
// loaded at start-up is no step to undo).
void StartPageHistoryAfresh(Editor& editor);
// After every pass of the main loop: what the pass changed on the working page
// becomes one step. Nothing is recorded while the page shown is not the user's
// own (a move lifted out of it, a loaded picture being placed) or while a mouse
// button is held (a stroke is one step), nor with the classic undo.
void RecordChanges(Editor& editor);

// Before a pass: cells written since the last one, outside the editor's own
// commands, become part of the page's start rather than a step (not while a
// stroke is held: that is still going on).
void AdoptOutsideChanges(Editor& editor);

// Alt+R and Alt+N: undo the last step, redo the next. With the classic undo,
// Alt+R restores the one snapshot and Alt+N has nothing to redo.
void UndoCommand(Editor& editor);
void RedoCommand(Editor& editor);

}  // namespace vx
