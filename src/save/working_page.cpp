/*
 * Asks LineAt for each line in turn; the count is lastLine + 1, so lastLine 0 gives one pointer.
 */
#include "save/working_page.h"

#include "core/editor.h"

namespace vx {

std::vector<Cell*> WorkingPageLines(Editor& editor) {
  std::vector<Cell*> lines(static_cast<size_t>(editor.state.lastLine) + 1);
  for (size_t line = 0; line < lines.size(); ++line) lines[line] = LineAt(editor, static_cast<int>(line));
  return lines;
}

}  // namespace vx
