#include "app/mouse_bindings.h"

#include "blocks/blocks.h"
#include "tools/pixels.h"
#include "tools/quick_palette.h"
#include "tools/shapes.h"

namespace vx {

namespace {

// A press in Normal mode begins a block that the drag marks; in pixel mode the
// left button paints the foreground colour while it is held.
AfterPress BeginDraggedBlock(Editor& editor) {
  if (PixelKeysActive(editor.state)) {
    StrokeToCursor(editor, static_cast<uint8_t>(editor.state.foreground));
    return AfterPress::Nothing;
  }
  BeginBlock(editor);
  editor.state.mouseMarked = true;
  // Beginning a block may move the picture down under the status line.
  return AfterPress::PointerToCursor;
}

// A left click while a copy or move floats: one stamp, and the mode ends (as a
// copy, so that a move's source is not put back).
AfterPress StampAndEnd(Editor& editor) {
  MarkModified(editor);
  StampFloatingBlock(editor);
  editor.state.editMode = EditMode::BlockCopy;
  CancelBlockMode(editor);
  return AfterPress::WaitLeftRelease;
}

// A click cancels a block marked by keys; a dragged one goes on being marked.
AfterPress CancelKeyMarkedBlock(Editor& editor) {
  if (editor.state.mouseMarked) return AfterPress::Nothing;
  CancelBlockMode(editor);
  return AfterPress::WaitLeftRelease;
}

// A dragged block waits for its menu key with the pointer on its corner; one
// dragged to nothing is given up.
AfterPress KeepDraggedBlock(Editor& editor) {
  if (BlockIsValid(editor.state)) return AfterPress::PointerToCursor;
  CancelBlockMode(editor);
  return AfterPress::Nothing;
}

// The right button opens the quick palette; in pixel mode it paints the
// background colour while it is held.
AfterPress OpenQuickPalette(Editor& editor) {
  if (PixelKeysActive(editor.state)) {
    StrokeToCursor(editor, static_cast<uint8_t>(editor.state.background));
    return AfterPress::Nothing;
  }
  QuickPalette(editor);
  return AfterPress::Nothing;
}

AfterPress PaintBackgroundWhileHeld(Editor& editor) {
  if (PixelKeysActive(editor.state)) StrokeToCursor(editor, static_cast<uint8_t>(editor.state.background));
  return AfterPress::Nothing;
}

constexpr MouseBinding kMouseTable[] = {
    {EditMode::Normal, BeginDraggedBlock, OpenQuickPalette, nullptr, PaintBackgroundWhileHeld},
    {EditMode::BlockMark, CancelKeyMarkedBlock, nullptr, KeepDraggedBlock},
    {EditMode::BlockCopy, StampAndEnd, nullptr, nullptr},
    {EditMode::BlockMove, StampAndEnd, nullptr, nullptr},
    // A loaded block is placed by its keys only.
    {EditMode::BlockLoad, nullptr, nullptr, nullptr},
    // A drag draws a shape from the press to the release.
    {EditMode::Shape, ShapeButtonHeld, nullptr, nullptr},
};

}  // namespace

std::span<const MouseBinding> MouseTable() { return kMouseTable; }

void MouseStep(Editor& editor, const InputEvent& event) {
  TrackMouse(editor, event, MouseTable());
  FinishShapeDrag(editor, event);
}

}  // namespace vx
