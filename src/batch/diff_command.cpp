/*
 * Compares two pictures cell by cell and lists the differences. RunDiff reads the arguments, loads
 * both files in the order named, then walks a grid as large as the wider and the longer of the
 * two. CellOf fills in what one picture lacks, and CellText words the two cells. The lines gather
 * in one string that is printed after the walk.
 */
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_files.h"
#include "batch/file_commands.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace vx::batch {

namespace {

constexpr const char* kDiffUsage = "usage: vellumax diff [-w 80|160] FILE FILE\n";

// A cell as the list shows it: its glyph and its attribute in hexadecimal.
std::string CellText(Cell cell) {
  char attribute[8];
  std::snprintf(attribute, sizeof attribute, "%02Xh", cell.attribute);
  const char character = static_cast<char>(cell.character == 0 ? ' ' : cell.character);
  return "\"" + Cp437ToUtf8(std::string(1, character)) + "\" on " + attribute;
}

// Past its right edge or last line a picture counts as blank, so two of different sizes compare
// without reading outside their cells: column index 100 of an 80-column picture gives kBlankCell.
// Column and line must not be negative.
Cell CellOf(const formats::LoadedPicture& picture, int column, int line) {
  if (column >= picture.cells.Width() || line > picture.cells.LastLine()) return kBlankCell;
  return picture.cells.At(column, line);
}

}  // namespace

int RunDiff(std::span<const char* const> arguments) {
  int width = 0;
  const FileArguments read = ReadFileArguments(arguments, [&width](std::string_view name, const OptionValue& value) {
    if (name != "-w") return "unknown option '" + std::string(name) + "'";
    const std::string_view given = value().value_or("");
    std::from_chars(given.data(), given.data() + given.size(), width);
    if (width != 80 && width != 160) return "'" + std::string(given) + "' is not a value of -w (80 or 160)";
    return std::string();
  });
  if (read.help) return PrintUsage(kDiffUsage) ? 0 : 2;
  const std::vector<std::string>& files = read.files;
  std::string mistake = read.mistake;
  if (mistake.empty() && files.size() != 2) mistake = "two files to compare";
  if (!mistake.empty()) {
    std::fprintf(stderr, "vellumax: diff: %s\n%s", PrintableName(mistake).c_str(), kDiffUsage);
    return 2;
  }
  std::vector<formats::LoadedPicture> pictures;
  for (const std::string& name : files) {
    PictureFile file = ReadPictureFile(name, width);
    // An empty picture is one to compare like any other.
    if (!file.picture && file.failure != "the picture is empty") {
      std::fprintf(stderr, "vellumax: %s: %s\n", PrintableName(name).c_str(), file.failure.c_str());
      return 2;
    }
    if (file.picture) {
      pictures.push_back(std::move(*file.picture));
    } else {
      // A page of no lines stands in for the empty picture, since the comparison below indexes
      // both entries. Without -w it is 80 columns wide.
      pictures.emplace_back(formats::PageShape{width == 0 ? 80 : width, 0});
    }
  }
  const int columns = std::max(pictures[0].cells.Width(), pictures[1].cells.Width());
  const int lines = std::max(pictures[0].UsedLines(), pictures[1].UsedLines());
  std::string list;
  long differing = 0;
  for (int line = 0; line < lines; ++line) {
    for (int column = 0; column < columns; ++column) {
      const Cell first = CellOf(pictures[0], column, line);
      const Cell second = CellOf(pictures[1], column, line);
      if (first == second) continue;
      ++differing;
      list += std::to_string(column + 1) + "," + std::to_string(line + 1) + ": " + CellText(first) + " / " +
              CellText(second) + "\n";
    }
  }
  if (differing == 0) {
    list = "The pictures are the same.\n";
  } else {
    list += std::to_string(differing) + (differing == 1 ? " cell differs.\n" : " cells differ.\n");
  }
  // Buffered text may fail only when flushed, and a failed print must not pass for 0 or 1, which
  // are answers about the pictures.
  const bool printed = std::fputs(list.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (!printed) return 2;
  return differing == 0 ? 0 : 1;
}

}  // namespace vx::batch
