#pragma once

#include <string>
#include <string_view>

#include "formats/byte_source.h"
#include "formats/load_result.h"
#include "formats/picture.h"

namespace vx {

struct Editor;

// Whether a load gives the page the picture's own colours and font (a picture
// loaded into the page), or leaves the page's as they are (a block loaded
// from a file is drawn in the page's colours).
enum class PageLook { Take, Keep };

// The load core: runs the file selector on the `fileMask` setting, makes the
// chosen name the current file name (also when it then cannot be read), reads
// the file into the working page with the loader the format choice or the
// extension names, and takes over the file's SAUCE record when it loaded.
// `Loaded`: the page holds the new picture (or the top of one taller than the
// page). `NotLoaded`: nothing was chosen (the current file name and the page are
// as they were), or the file was not read completely (the page keeps what was
// read). A file that could not be opened or read is named on the bottom row
// with the reason, the error beep, and a wait for a key. The block load's
// reader: the page keeps its own colours and font.
LoadResult LoadPictureCommand(Editor& editor);

// Runs the file selector and the chosen loader; true when a picture was loaded.
// A picture cut at the page's end or at its right edge says so on the bottom row,
// and so does one drawn with colours or characters brought to the nearest.
// The page takes the picture's own colours and font (none: the VGA's).
bool RunLoad(Editor& editor);

// How a load of a file ended, with what the user is told about it.
struct LoadReport {
  LoadResult result = LoadResult::NotLoaded;
  // The picture is taller than the page: the page holds its top, down to the
  // last line, and counts as loaded.
  bool cut = false;
  // The picture is wider than the page, as its SAUCE record says: it was read
  // at its width and the page holds its left part.
  bool cutAtRightEdge = false;
  // Why the file could not be opened or read: an errno value or a refusal of
  // platform/file_errors.h; 0 when nothing failed (also after Escape).
  int error = 0;
  // What was drawn other than the file says (formats::NearestNote): colours
  // brought to the nearest of the sixteen, characters to the code page's. The
  // bottom row tells it after the load; empty mostly.
  std::string nearestNote;
};

// Reads `path` into the working page with the reader ChooseReader names (the
// extension's when `choice` is none), the
// hourglass turning in the file selector's frame and Escape stopping a long text
// load; when it loaded, the page's SAUCE record becomes the file's, and a
// picture drawn for bright backgrounds (the record's iCE flag, or ESC[?33h in
// the text) switches the editor to iCE mode; any other leaves the mode as it
// is. Only regular files are read: anything else is `NotLoaded` at once, the
// page untouched. Once cells were read the page takes the picture's own
// colours and font, or the VGA's when it has none, unless `look` keeps them.
LoadResult LoadFile(Editor& editor, const std::string& path, const formats::FileFormat* choice);
// LoadFile, telling also whether the picture was cut and why a file was not read.
LoadReport LoadFileWithReport(Editor& editor, const std::string& path, const formats::FileFormat* choice,
                              PageLook look = PageLook::Take);

// Why a file was not loaded, as the user is told: "no such file" or the
// error's text.
std::string LoadErrorText(int error);

// Reads the file named on the command line, opened before the editor screen,
// into the first page once the pages are set up, as Alt+L reads a file: with
// the loader the extension names, its SAUCE record and its wish for bright
// backgrounds taken over. The picture shows from its top; a page that loaded
// counts as unchanged. A picture cut at the page's end or right edge, or a file whose reading
// failed part-way, is told on the bottom row until a key is pressed.
void LoadStartFile(Editor& editor, FileSource& source, const std::string& path);

// Fills the current page's SAUCE record and its comment lines from the file
// just loaded: its last 128 bytes when they are a record, else zeros. A page
// that takes a record over writes it again on its next save (`useSauce` is
// switched on); a file without one leaves `useSauce` as it was. `modified`
// stays.
void ReadSauce(Editor& editor, const formats::LoadedPicture& picture);

}  // namespace vx
