/*
 * Picks the terminal's graphics answers out of its input and settles on an output from them. Feed
 * appends each chunk to pending_ and walks it: at an ESC, TakeAnswer measures a whole answer and
 * has TakeApc or TakeCsi record it in replies_, while other bytes go back to the caller in order.
 * An answer cut short stays in pending_ until a later Feed completes it or Flush gives it up.
 */
#include "platform/terminal/graphics_queries.h"

#include <charconv>

namespace vx {

namespace {

constexpr char kEscape = '\x1b';
// Longer than any answer asked for; anything longer is no answer.
constexpr size_t kLongestAnswer = 256;

// The numbers of "a;b;c" in order; a part that is not a number reads as -1.
template <typename Each>
void ForEachNumber(std::string_view parameters, Each each) {
  // Empty parts count too: "" calls `each` once with -1, and "6;" calls it with 6, then -1.
  while (true) {
    const size_t separator = parameters.find(';');
    const std::string_view part = parameters.substr(0, separator);
    int value = -1;
    const auto result = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars stops at the first character that does not fit, so without the end check "4x"
    // would read as 4.
    if (result.ec != std::errc() || result.ptr != part.data() + part.size()) value = -1;
    each(value);
    if (separator == std::string_view::npos) return;
    parameters.remove_prefix(separator + 1);
  }
}

}  // namespace

std::optional<GraphicsOutput> GraphicsOutputFromEnvironment(const char* value) {
  if (value == nullptr) return std::nullopt;
  const std::string_view name(value);
  if (name == "kitty") return GraphicsOutput::Kitty;
  if (name == "sixel") return GraphicsOutput::Sixel;
  if (name == "symbols") return GraphicsOutput::Symbols;
  return std::nullopt;
}

void ReplyReader::TakeApc(std::string_view content) {
  // The kitty answer: "Gi=31;OK", or an error in place of OK.
  if (content.substr(0, 1) != "G") return;
  const size_t separator = content.find(';');
  if (separator != std::string_view::npos && content.substr(separator + 1) == "OK" &&
      content.substr(1, separator - 1).find("i=31") != std::string_view::npos) {
    replies_.kitty = true;
  }
}

void ReplyReader::TakeCsi(std::string_view parameters, char final) {
  if (final == 'c') {
    replies_.attributes = true;
    bool first = true;
    // TakeAnswer has checked for the leading "?", which is dropped here: "?62;4" gives class 62
    // and sixel.
    ForEachNumber(parameters.substr(1), [&](int feature) {
      if (first) replies_.terminalClass = feature;
      first = false;
      replies_.sixel = replies_.sixel || feature == 4;
    });
    return;
  }
  // "6;height;width t".
  int index = 0;
  int height = 0;
  int width = 0;
  ForEachNumber(parameters, [&](int value) {
    if (index == 1) height = value;
    if (index == 2) width = value;
    ++index;
  });
  // "6;20;10" gives a height of 20 and a width of 10; a missing, extra, zero or unreadable part
  // leaves the size as it was.
  if (index == 3 && height > 0 && width > 0) {
    replies_.cellHeight = height;
    replies_.cellWidth = width;
  }
}

long ReplyReader::TakeAnswer(size_t start) {
  if (start + 1 >= pending_.size()) return -1;
  const char introducer = pending_[start + 1];
  if (introducer == '_') {
    // An APC string up to ST (ESC \).
    const size_t end = pending_.find("\x1b\\", start + 2);
    // The limit keeps an APC that never ends from holding back the input behind it for good.
    if (end == std::string::npos) return pending_.size() - start > kLongestAnswer ? 0 : -1;
    TakeApc(std::string_view(pending_).substr(start + 2, end - start - 2));
    return static_cast<long>(end + 2 - start);
  }
  if (introducer != '[') return 0;
  size_t end = start + 2;
  // Bytes from 0x80 up fail this range whether char is signed or not, and the cast below keeps
  // them from passing for control bytes.
  while (end < pending_.size() && (pending_[end] < 0x40 || pending_[end] > 0x7E)) {
    // A control byte or ESC cuts the sequence short: it is no answer.
    if (static_cast<unsigned char>(pending_[end]) < 0x20) return 0;
    ++end;
  }
  if (end == pending_.size()) return end - start > kLongestAnswer ? 0 : -1;
  const std::string_view parameters = std::string_view(pending_).substr(start + 2, end - start - 2);
  const char final = pending_[end];
  const bool attributes = final == 'c' && parameters.substr(0, 1) == "?";
  const bool cellSize = final == 't' && parameters.substr(0, 2) == "6;";
  if (!attributes && !cellSize) return 0;
  TakeCsi(parameters, final);
  return static_cast<long>(end + 1 - start);
}

std::string ReplyReader::Feed(std::string_view input) {
  pending_.append(input);
  std::string rest;
  size_t position = 0;
  while (position < pending_.size()) {
    if (pending_[position] != kEscape) {
      rest.push_back(pending_[position++]);
      continue;
    }
    const long taken = TakeAnswer(position);
    // `position` stays on the ESC, so it and all that follows wait together and keep their order.
    if (taken < 0) break;
    // Only the ESC is let through; the bytes after it are looked at afresh, so an answer that
    // begins inside a broken sequence is still found.
    if (taken == 0) {
      rest.push_back(pending_[position++]);
      continue;
    }
    position += static_cast<size_t>(taken);
  }
  pending_.erase(0, position);
  return rest;
}

std::string ReplyReader::Flush() {
  std::string rest;
  rest.swap(pending_);
  return rest;
}

GraphicsOutput ChooseGraphicsOutput(const GraphicsReplies& replies) {
  if (replies.kitty) return GraphicsOutput::Kitty;
  if (replies.sixel) return GraphicsOutput::Sixel;
  return GraphicsOutput::Symbols;
}

}  // namespace vx
