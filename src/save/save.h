#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/editor.h"
#include "formats/format_table.h"
#include "formats/page_view.h"
#include "formats/picture.h"
#include "formats/sauce.h"
#include "formats/writers.h"
#include "platform/file_output.h"

// The save frame: the format menu, the saved region, the questions of each
// format, the file name and its backup rule, the SAUCE record and the file.
namespace vx {

// Whether a save writes the page (down to the "Length of Ansi" setting) or the
// marked block.
enum class SaveScope : uint8_t { Block, WholePage };

// "Length of Ansi".
enum class SaveExtent : uint8_t { EntirePage = 1, AutoDetect = 2, CursorPosition = 3 };
// "Backup File Format".
enum class BackupMode : uint8_t { OverWrite = 0, BackupFile = 1, SequentialBackup = 2 };

// Alt+S: saves the page and says how many lines were written, or gives the
// error beep when nothing was saved; any block mode ends.
void SaveCommand(Editor& editor);
// Alt+D: the SAUCE setup of the current page.
void SauceSetup(Editor& editor);
// The unsaved-work question: true when the page may be given up.
bool ConfirmUnsavedPage(Editor& editor);
// The unsaved-work question for every modified page in turn, the current one
// first, each page shown while its question is asked. True when every page may
// be given up (the first page is shown again); false as soon as one question is
// cancelled or its save fails, that page then shown.
bool ConfirmUnsavedPages(Editor& editor);

// Runs one save: format menu, region, the format's questions, the file name,
// the writer, the SAUCE record when the page asks for one, and the file. Returns
// the number of lines saved, 0 when nothing was saved (cancelled, refused, or
// the file could not be written; the old file is then as it was, and the bottom
// row said why, waiting for a key). On success
// the current file name is the file written; the `modified` flag is left to the
// caller.
uint16_t SavePicture(Editor& editor, SaveScope scope);

// The region a save of `scope` writes: the marked block, or the page down to
// the line "Length of Ansi" names.
SaveRegion RegionToSave(Editor& editor, SaveScope scope);

// What a save writes with when it asks nothing: the settings' options (the
// ANSI questions' answers left as their defaults), iCE mode, the row ends of
// vellumax.conf, and the current page's own palette and font.
formats::WriteOptions WriteOptionsFromSettings(const Editor& editor);

// Alt+Q: the page as the next save's file (in the default save method, ANSI
// when that is not one a terminal shows) looks in a terminal of today as wide
// as the window, with what the file relies on, until a key is pressed.
void PreviewCommand(Editor& editor);

// The format menu on the two bottom rows; nothing on Esc or a refused format.
const formats::FileFormat* ChooseSaveFormat(Editor& editor);
// The extension a format's file name gets by default.
std::string FormatExtension(const ConfigRecord& config, const formats::FileFormat& format);

// The last line that differs from a line of blank cells, or `lastLine` when
// every line is blank.
int FindLastUsedLine(const PageView& page, int lastLine, Cell blank);
int FindLastUsedLine(Editor& editor);

// The file name dialog with the guess, the default extension and the backup
// rule. Nothing when cancelled, or when the name cannot be used: the bottom row
// then says why. No file is touched here: the backup the rule asks for is made
// by the write, once the new file is complete.
std::optional<SaveTarget> AskSaveFileName(Editor& editor, const formats::FileFormat& format);

// Why a save to `name` failed, in words for the bottom row, from the errno or
// refusal (platform/file_errors.h) the name lookup or the write gave.
std::string SaveErrorText(const std::string& name, int error);
// Says on the bottom row that `name` was not saved and why, and waits for a
// key. The error beep is the caller's, as for every save that wrote nothing.
void ReportSaveFailure(Editor& editor, const std::string& name, int error);

// "End Ansi With Eof Character"; a value past the list counts as all files.
EofCharacter EofSetting(const ConfigRecord& config);
// Blanks the bottom screen row for a question or a message.
void ClearBottomRow(Editor& editor);

// The progress glyph at column 40 of the second-to-last row; `counter` belongs
// to the calling writer (0 clears the glyph).
void SaveBlinker(Editor& editor, uint16_t& counter);

// The ANSI writer's two questions: video preparation and characters per line,
// answered into those two options (the others as AnsiOptions has them). Nothing
// on Esc.
std::optional<AnsiOptions> AskAnsiOptions(Editor& editor);
// The identifier of a source export; nothing on Esc.
std::optional<std::string> AskImageIdentifier(Editor& editor);

// A line of text typed at (column, row), both 0-based.
struct FieldEntry {
  std::string text;
  bool confirmed = false;  // Enter; false after Esc
};
FieldEntry EditSauceField(Editor& editor, int maxLength, int column, int row);

}  // namespace vx
