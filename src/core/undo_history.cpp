#include "core/undo_history.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/cursor.h"
#include "core/editor.h"
#include "core/refresh.h"

namespace vx {

namespace {

// What a heap block of `bytes` takes: its header, rounded up to 16 bytes, at
// least 32; large blocks come in whole pages.
size_t HeapBytes(size_t bytes) {
  if (bytes == 0) return 0;
  if (bytes >= (size_t{128} << 10)) return (bytes + 16 + 4095) / 4096 * 4096;
  return std::max<size_t>(32, (bytes + 8 + 15) / 16 * 16);
}

// The step itself sits in the history's deque.
size_t StepBytes(const UndoStep& step) {
  return sizeof(UndoStep) + HeapBytes(step.runs.capacity() * sizeof(UndoRun)) +
         HeapBytes(step.cells.capacity() * sizeof(Cell));
}

}  // namespace

void UndoHistory::Reset(CanvasGeometry geometry, int pageCount) {
  width_ = geometry.canvasWidth;
  lines_ = geometry.Lines();
  bytes_ = 0;
  page = 1;
  start = {};
  for (int index = 0; index < PageStore::kMaxPages; ++index) {
    Page& history = pages_[index];
    history.steps.clear();
    history.next = 0;
    if (index < pageCount) {
      history.shadow.assign(static_cast<size_t>(width_) * lines_, kBlankCell);
    } else {
      history.shadow = {};
    }
  }
}

void UndoHistory::StartPage(int pageNumber, const LineTable& working) {
  Page& history = pages_[pageNumber - 1];
  for (const UndoStep& step : history.steps) bytes_ -= step.bytes;
  history.steps.clear();
  history.next = 0;
  history.shadow.resize(static_cast<size_t>(width_) * lines_);
  for (int line = 0; line < lines_; ++line) std::copy_n(working[line], width_, ShadowLine(history, line));
}

void UndoHistory::Adopt(int pageNumber, const LineTable& working) {
  Page& history = pages_[pageNumber - 1];
  if (history.shadow.empty()) return StartPage(pageNumber, working);
  const size_t lineBytes = static_cast<size_t>(width_) * sizeof(Cell);
  for (int line = 0; line < lines_; ++line) {
    Cell* was = ShadowLine(history, line);
    if (std::memcmp(working[line], was, lineBytes) != 0) std::memcpy(was, working[line], lineBytes);
  }
}

bool UndoHistory::Record(int pageNumber, const LineTable& working, CanvasPoint before, CanvasPoint after) {
  Page& history = pages_[pageNumber - 1];
  if (history.shadow.empty()) StartPage(pageNumber, working);
  runs_.clear();
  cells_.clear();
  const size_t lineBytes = static_cast<size_t>(width_) * sizeof(Cell);
  for (int line = 0; line < lines_; ++line) {
    const Cell* now = working[line];
    Cell* was = ShadowLine(history, line);
    if (std::memcmp(now, was, lineBytes) == 0) continue;
    int column = 0;
    while (column < width_) {
      if (now[column] == was[column]) {
        ++column;
        continue;
      }
      const int first = column;
      int end = column + 1;  // past the last cell that differs
      for (int scan = end; scan < width_ && scan - end < kJoinedGap; ++scan) {
        if (now[scan] != was[scan]) end = scan + 1;
      }
      const int count = end - first;
      runs_.push_back({static_cast<uint16_t>(line), static_cast<uint16_t>(first), static_cast<uint16_t>(count)});
      cells_.insert(cells_.end(), was + first, was + end);
      cells_.insert(cells_.end(), now + first, now + end);
      column = end;
    }
    std::memcpy(was, now, lineBytes);
  }
  if (runs_.empty()) return false;
  DropRedoSteps(history);
  UndoStep& step = history.steps.emplace_back();
  step.runs.assign(runs_.begin(), runs_.end());
  step.cells.assign(cells_.begin(), cells_.end());
  step.before = before;
  step.after = after;
  step.order = ++order_;
  step.bytes = StepBytes(step);
  bytes_ += step.bytes;
  history.next = history.steps.size();
  KeepWithinLimit(history);
  // A page of many changes leaves the scratch large: it is not kept for ever.
  if (cells_.capacity() > (size_t{1} << 20)) {
    cells_ = {};
    runs_ = {};
  }
  return true;
}

const UndoStep* UndoHistory::Undo(int pageNumber, LineTable& working) {
  Page& history = pages_[pageNumber - 1];
  if (history.next == 0) return nullptr;
  const UndoStep& step = history.steps[--history.next];
  const Cell* cells = step.cells.data();
  for (const UndoRun& run : step.runs) {
    std::copy_n(cells, run.count, working[run.line] + run.column);
    std::copy_n(cells, run.count, ShadowLine(history, run.line) + run.column);
    cells += 2 * run.count;
  }
  return &step;
}

const UndoStep* UndoHistory::Redo(int pageNumber, LineTable& working) {
  Page& history = pages_[pageNumber - 1];
  if (history.next == history.steps.size()) return nullptr;
  const UndoStep& step = history.steps[history.next++];
  const Cell* cells = step.cells.data();
  for (const UndoRun& run : step.runs) {
    std::copy_n(cells + run.count, run.count, working[run.line] + run.column);
    std::copy_n(cells + run.count, run.count, ShadowLine(history, run.line) + run.column);
    cells += 2 * run.count;
  }
  return &step;
}

void UndoHistory::SetLimit(size_t bytes) {
  limit_ = bytes;
  for (const Page& history : pages_) {
    if (!history.steps.empty()) KeepWithinLimit(history);
  }
}

void UndoHistory::DropRedoSteps(Page& history) {
  while (history.steps.size() > history.next) Forget(history, false);
}

void UndoHistory::Forget(Page& history, bool oldest) {
  if (oldest) {
    bytes_ -= history.steps.front().bytes;
    history.steps.pop_front();
    --history.next;
  } else {
    bytes_ -= history.steps.back().bytes;
    history.steps.pop_back();
  }
}

// Drops the oldest step that can be undone, of either page, until the steps
// fit; a page's steps that can only be redone go last, farthest first. The
// newest step of `newest` stays, however large.
void UndoHistory::KeepWithinLimit(const Page& newest) {
  const UndoStep* kept = newest.steps.empty() ? nullptr : &newest.steps.back();
  while (bytes_ > limit_) {
    Page* oldest = nullptr;
    for (Page& history : pages_) {
      if (history.next == 0 || &history.steps.front() == kept) continue;
      if (oldest == nullptr || history.steps.front().order < oldest->steps.front().order) oldest = &history;
    }
    if (oldest != nullptr) {
      Forget(*oldest, true);
      continue;
    }
    Page* redo = nullptr;
    for (Page& history : pages_) {
      if (history.steps.size() > history.next && &history.steps.back() != kept) redo = &history;
    }
    if (redo == nullptr) return;
    Forget(*redo, false);
  }
}

namespace {

CanvasPoint CursorOf(const EditorState& state) { return {state.cursorColumn, state.cursorLine}; }

// The page shown is not the user's own while a moved block is lifted out of it
// or a loaded picture stands in for it until it is placed.
bool PageIsLent(EditMode mode) { return mode == EditMode::BlockMove || mode == EditMode::BlockLoad; }

bool Recording(const Editor& editor) {
  return !editor.settings.classicUndo && editor.history.Ready() && !PageIsLent(editor.state.editMode);
}

// Records what the passes since the last step changed, a held button or not.
void CloseStep(Editor& editor) {
  UndoHistory& history = editor.history;
  const int current = editor.pages.currentPage;
  // Another page may have come in: what changed on it while it was away (a
  // page copied onto it, a block lifted out of it) is compared with its own
  // shadow, and is a step of its own.
  history.page = current;
  history.Record(current, editor.pages.workingLines, history.start, CursorOf(editor.state));
  history.start = CursorOf(editor.state);
}

// Puts the cursor on `point`, the view following when it is off the screen.
void ShowCursorAt(Editor& editor, CanvasPoint point) {
  EditorState& state = editor.state;
  state.cursorColumn = std::min<uint16_t>(point.column, static_cast<uint16_t>(state.canvasWidth - 1));
  state.cursorLine = std::min<uint16_t>(point.line, state.lastLine);
  if (state.cursorLine < state.topLine || state.cursorLine >= state.topLine + state.pictureRows) {
    const int top = std::clamp(state.cursorLine - state.pictureRows / 2, 0, state.lastLine + 1 - state.pictureRows);
    state.topLine = static_cast<uint16_t>(top);
  }
  if (state.cursorColumn < state.leftColumn || state.cursorColumn >= state.leftColumn + TextScreen::kColumns) {
    state.leftColumn = state.cursorColumn >= TextScreen::kColumns ? static_cast<uint16_t>(state.canvasWidth - 80) : 0;
  }
  UpdateScreenPosition(state);
}

void AfterStep(Editor& editor, CanvasPoint cursor) {
  MarkModified(editor);
  ShowCursorAt(editor, cursor);
  editor.history.start = CursorOf(editor.state);
  RefreshPicture(editor);
  DrawStatusLine(editor);
}

// The history's own keys act wherever the page is the user's: not while a
// block is marked or floats.
bool HistoryKeysAct(const Editor& editor) {
  return !InBlockMode(editor) && editor.history.Ready();
}

}  // namespace

void ResetUndoHistory(Editor& editor) {
  editor.history.Reset(editor.pages.geometry, editor.pages.pageCount);
  editor.history.page = editor.pages.currentPage;
  editor.history.start = CursorOf(editor.state);
}

void StartPageHistoryAfresh(Editor& editor) {
  if (!editor.history.Ready()) return;
  editor.history.page = editor.pages.currentPage;
  editor.history.StartPage(editor.pages.currentPage, editor.pages.workingLines);
  editor.history.start = CursorOf(editor.state);
}

void RecordChanges(Editor& editor) {
  if (!Recording(editor)) return;
  if (editor.state.leftButton || editor.state.rightButton) return;
  CloseStep(editor);
}

void AdoptOutsideChanges(Editor& editor) {
  if (!Recording(editor) || editor.state.leftButton || editor.state.rightButton) return;
  // A page that came in since is compared with its own shadow by the next
  // recording: what changed on it while it was away is a step.
  if (editor.history.page != editor.pages.currentPage) return;
  editor.history.Adopt(editor.pages.currentPage, editor.pages.workingLines);
  editor.history.start = CursorOf(editor.state);
}

void UndoCommand(Editor& editor) {
  if (editor.settings.classicUndo) {
    if (editor.state.editMode == EditMode::Normal) Undo(editor);
    return;
  }
  if (!HistoryKeysAct(editor)) return;
  // A stroke still held ends here.
  CloseStep(editor);
  const UndoStep* step = editor.history.Undo(editor.pages.currentPage, editor.pages.workingLines);
  if (step == nullptr) {
    ErrorBeep(editor.platform.speaker);
    return;
  }
  AfterStep(editor, step->before);
}

void RedoCommand(Editor& editor) {
  if (editor.settings.classicUndo) {
    ErrorBeep(editor.platform.speaker);
    return;
  }
  if (!HistoryKeysAct(editor)) return;
  CloseStep(editor);
  const UndoStep* step = editor.history.Redo(editor.pages.currentPage, editor.pages.workingLines);
  if (step == nullptr) {
    ErrorBeep(editor.platform.speaker);
    return;
  }
  AfterStep(editor, step->after);
}

}  // namespace vx
