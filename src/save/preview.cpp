/*
 * Runs the page through the same writer a save uses, but keeps the bytes in memory: they are laid
 * out as a terminal would show them, searched for what they rely on, and shown until a key is
 * pressed. No question is asked, no file is written and no SAUCE record is appended.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "core/dialog_scope.h"
#include "core/widgets.h"
#include "render/terminal_look.h"
#include "save/save.h"
#include "save/working_page.h"

namespace vx {

void PreviewCommand(Editor& editor) {
  DialogScope dialog(editor, {});
  if (!dialog.Open()) return;
  const formats::FileFormat* chosen = formats::FormatWithSettingsNumber(editor.config.defaultSaveMethod);
  const bool utf8 = chosen == &formats::kUtf8AnsiFormat;
  // Formats are matched by address, so a null `chosen` also falls back to ANSI.
  const formats::FileFormat& format = utf8 || chosen == &formats::kAnsiFormat ? *chosen : formats::kAnsiFormat;
  const std::vector<Cell*> lines = WorkingPageLines(editor);
  const PageView page(lines, editor.state.canvasWidth);
  const SaveRegion region = RegionToSave(editor, SaveScope::WholePage);
  const auto written = formats::WritePicture(format, page, region, WriteOptionsFromSettings(editor));
  // Nothing is on the display yet, so there is nothing to close here.
  if (!written) return;
  const TextEncoding encoding = utf8 ? TextEncoding::Utf8 : TextEncoding::Cp437;
  GraphicsPort& display = editor.platform.graphics;
  const GraphicsPort::Size size = display.DisplaySize();
  // Every line the file writes, though only the window's top shows.
  constexpr int kMostRows = 1000;
  // With 25 window rows, a 10-line region gets 24 rows, a 100-line one 101 and a 1500-line one
  // 1000.
  const int rows = std::clamp(region.Height() + 1, std::max(size.rows - 1, 1), kMostRows);
  const TerminalLook look = LookInTerminal(written->bytes, encoding, std::max(size.columns, 1), rows);
  const Reliances reliances = FindReliances(written->bytes, encoding, !editor.state.blinkMode);
  const std::string findings =
      reliances.Any() ? "relies on " + DescribeReliances(reliances) + "." : "shows alike on any terminal.";
  const std::string caption = std::string(format.name) + " file, " + std::to_string(look.columns) +
                              " columns wide: " + findings + " Press a key.";
  display.ShowCells(look.cells, look.columns, caption);
  NextKey(editor);
  display.Close();
}

}  // namespace vx
