#include "formats/format_detection.h"

#include <algorithm>

namespace vx {

namespace {

// Names are POSIX names: only the letters a-z are taken as A-Z, so that an
// accented name is never folded into another one.
bool SameFolded(std::string_view name, std::string_view upperCase) {
  const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return std::ranges::equal(name, upperCase, {}, fold);
}

}  // namespace

std::string_view FileExtension(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view component = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = component.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : component.substr(dot + 1);
}

LoadFormat ChooseLoader(std::string_view path, LoadFormat choice) {
  if (choice != LoadFormat::Auto) return choice;
  const std::string_view extension = FileExtension(path);
  if (SameFolded(extension, "BIN")) return LoadFormat::Binary;
  if (SameFolded(extension, "PCB")) return LoadFormat::PcBoard;
  return LoadFormat::Ansi;
}

}  // namespace vx
