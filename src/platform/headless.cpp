/*
 * Stands in for keyboard, display and host with plain members: tests queue events and later
 * inspect what was recorded. Waits and key reads call onWait first, so that hook can queue the
 * very input they then return; when nothing arrives, KeysExhausted ends the run.
 */
#include "platform/headless.h"

#include "platform/key_codes.h"

namespace vx {

void HeadlessKeyboard::Type(std::string_view text) {
  for (char character : text) {
    const auto code = static_cast<uint8_t>(character);
    if (code == '\r' || code == '\n') {
      Push(keys::kEnter);
    } else {
      Push(keys::CharacterKey(code));
    }
  }
}

InputEvent HeadlessKeyboard::WaitForInput(int milliseconds) {
  // Noted before onWait runs, so a wait counts as empty even when the hook then queues input.
  if (queue_.empty()) waits.push_back(milliseconds);
  if (onWait) onWait();
  if (!queue_.empty()) {
    emptyWaits_ = 0;
    return Take();
  }
  constexpr int kEmptyWaitsAllowed = 10000;
  // The count restarts whenever an event is taken; the 10001st empty wait in a row throws.
  if (++emptyWaits_ > kEmptyWaitsAllowed) throw KeysExhausted();
  return {};
}

InputEvent HeadlessKeyboard::Take() {
  const InputEvent event = queue_.front();
  queue_.pop_front();
  if (event.IsMouse()) mouse_.reading = event.mouse;
  return event;
}

void HeadlessKeyboard::PassMouseChanges() {
  while (!queue_.empty() && (queue_.front().IsMouse() || queue_.front().IsPaste())) Take();
}

uint16_t HeadlessKeyboard::ReadKey() {
  if (onWait) onWait();
  PassMouseChanges();
  if (queue_.empty()) throw KeysExhausted();
  return Take().key;
}

bool HeadlessKeyboard::KeyPressed() {
  PassMouseChanges();
  return !queue_.empty();
}

void HeadlessGraphics::Show(const GraphicsFrame& frame, std::string_view shownCaption) {
  showing = true;
  ++shows;
  width = frame.width;
  height = frame.height;
  pixels.assign(frame.pixels.begin(), frame.pixels.end());
  // Without a palette the one from an earlier frame stays.
  if (frame.palette != nullptr) palette = *frame.palette;
  caption = shownCaption;
}

void HeadlessHost::ConsoleWriteScreen(const TextScreen& screen, int rows) {
  for (int row = 0; row < rows; ++row) {
    for (const Cell& cell : screen.Row(row)) {
      console.push_back(cell.character == 0 ? ' ' : static_cast<char>(cell.character));
    }
    console.push_back('\n');
  }
}

}  // namespace vx
