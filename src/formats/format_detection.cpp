#include "formats/format_detection.h"

#include <algorithm>

namespace vx {

namespace {

// Names are POSIX names: only the letters A-Z are taken as a-z, so that an
// accented name is never folded into another one.
bool SameFolded(std::string_view name, std::string_view lowerCase) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(name, lowerCase, {}, fold);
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
    if (format->readsAnyExtension) anyOther = format;
  }
  return anyOther != nullptr ? *anyOther : formats::kAnsiFormat;
}

}  // namespace vx
