/*
 * Picks the reader for a file from ever weaker evidence: the caller's choice, a signature in the
 * first bytes, the SAUCE types, then the extension. The overload taking a source gathers the clues
 * and hands them to the one taking clues, which falls back on the one taking a path alone. Rows
 * without a reader are passed over unless the caller chose one.
 */
#include "formats/format_detection.h"

#include <algorithm>
#include <array>

#include "formats/sauce_reading.h"

namespace vx {

namespace {

// Names are POSIX names: only the letters A-Z are taken as a-z, so that an
// accented name is never folded into another one.
bool SameFolded(std::string_view name, std::string_view lowerCase) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Only `name` is folded, so `lowerCase` must already be in lower case: "ANS" matches "ans", but
  // would not match "Ans".
  return std::ranges::equal(name, lowerCase, {}, fold);
}

// Binary text keeps its width in the file type.
constexpr uint8_t kBinaryTextType = 5;

bool FitsSauce(const formats::FileFormat& format, std::pair<uint8_t, uint8_t> types) {
  if (format.sauceDataType != types.first) return false;
  return types.first == kBinaryTextType || format.sauceFileType == types.second;
}

}  // namespace

std::string_view FileExtension(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view component = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = component.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : component.substr(dot + 1);
}

const formats::FileFormat& ChooseReader(std::string_view path, const formats::FileFormat* choice) {
  if (choice != nullptr) return *choice;
  const std::string_view extension = FileExtension(path);
  const formats::FileFormat* anyOther = nullptr;
  for (const formats::FileFormat* format : formats::FileFormats()) {
    if (format->read == nullptr) continue;
    const auto named = [extension](std::string_view own) { return SameFolded(extension, own); };
    if (std::ranges::any_of(format->extensions, named)) return *format;
    // Remembered, not returned, since a later row may still name the extension. "x.asc" ends up
    // here too: the ASCII row has no reader, so ANSI takes the file.
    if (format->readsAnyExtension) anyOther = format;
  }
  return anyOther != nullptr ? *anyOther : formats::kAnsiFormat;
}

const formats::FileFormat& ChooseReader(std::string_view path, const formats::FileFormat* choice,
                                        const FileClues& clues) {
  if (choice != nullptr) return *choice;
  const std::span<const uint8_t> head = clues.head.first(std::min(clues.head.size(), FileClues::kHeadSize));
  for (const formats::FileFormat* format : formats::FileFormats()) {
    if (format->read != nullptr && format->recognise != nullptr && format->recognise(head, clues.size)) {
      return *format;
    }
  }
  const formats::FileFormat& byName = ChooseReader(path, nullptr);
  // A record of data type 0 says nothing of what the file holds.
  if (!clues.sauceTypes || clues.sauceTypes->first == 0) return byName;
  // The name's row is tried first because rows share types: a ".pcb" file with types 1 and 1 stays
  // PCBoard, where the search below would stop at ANSI, the earlier row.
  if (FitsSauce(byName, *clues.sauceTypes)) return byName;
  for (const formats::FileFormat* format : formats::FileFormats()) {
    if (format->read != nullptr && FitsSauce(*format, *clues.sauceTypes)) return *format;
  }
  return byName;
}

const formats::FileFormat& ChooseReader(std::string_view path, const formats::FileFormat* choice,
                                        ByteSource& source) {
  if (choice != nullptr) return *choice;
  std::array<uint8_t, FileClues::kHeadSize> head{};
  const int64_t count = source.ReadAt(0, head);
  FileClues clues;
  // A failed read returns -1, which must not be cast to a huge size. The span points into the
  // local array, so these clues are good only within this call.
  clues.head = std::span<const uint8_t>(head.data(), count > 0 ? static_cast<size_t>(count) : 0);
  clues.size = source.Size();
  const SauceLayout layout = LocateSauce(source);
  if (layout.present) clues.sauceTypes.emplace(layout.record.bytes[sauce::kDataType], layout.record.bytes[sauce::kFileType]);
  return ChooseReader(path, nullptr, clues);
}

}  // namespace vx
