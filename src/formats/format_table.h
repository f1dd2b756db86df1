#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"
#include "formats/load_monitor.h"
#include "formats/load_result.h"
#include "formats/page_view.h"
#include "formats/picture_look.h"
#include "formats/region.h"
#include "formats/writers.h"

// The one table of file formats: each row says all the program knows of one
// format, from its names and keys to its reader and writer. Everything that
// offers, names, reads or writes a format goes through its row.
namespace vx::formats {

// How one save writes its picture, beside the format and the region.
struct WriteOptions {
  // ANSI: the video preparation, the line length, the default colours and iCE
  // mode. Its own `eof` is not read: the one below counts for every format.
  AnsiOptions ansi;
  AsciiSaveMethod asciiMethod = AsciiSaveMethod::Optimize;
  // "End Ansi With Eof Character": ANSI and ASCII files end with the mark unless
  // it says `NoFiles`, binary files only when it says `AllFiles`.
  EofCharacter eof = EofCharacter::JustAnsiAndAscii;
  // The name the source exports (Pascal, C, assembler) give the picture.
  std::string identifier = std::string(kDefaultImageIdentifier);
  // Attribute bit 7 is a bright background: the formats that can say so do.
  bool iceColours = false;
  // Called once per row written.
  RowHook onRow;
  // The page's own colours and font, when it has them: a format that holds
  // them writes them (the VGA's without them); any other cannot keep them.
  const PicturePalette* palette = nullptr;
  const PictureFont* font = nullptr;
};

// Reads the source into the page, which is cleared first (unless the first
// read fails), and tells how the reading ended.
using Reader = LoadEnding (*)(ByteSource& source, PageView page, LoadMonitor& monitor);
// The bytes of a file holding the region of the page (as `fitRegion` fits it).
using Writer = std::string (*)(const PageView& page, Region region, const WriteOptions& options);
// The region a writer writes when given `region`.
using RegionRule = Region (*)(const PageView& page, Region region);
// The cells of the region (already cut to the page) the format cannot give back.
using UncarriedCounter = UncarriedCells (*)(const PageView& page, Region region);

// Whether a file's first bytes (up to 64, fewer in a shorter file) and its
// size are the format's own signature: a file that carries one is read in its
// format whatever its name.
using Recogniser = bool (*)(std::span<const uint8_t> head, uint64_t size);

// What a file of the format can hold.
struct Holds {
  int columns = 0;      // the widest picture; 0: any the page has
  int fewestLines = 1;  // a shorter region is written taller
  int mostLines = 0;    // a taller region is cut; 0: any
  bool iceColours = false;  // attribute bit 7 as a bright background
  bool palette = false;     // colours of its own
  bool font = false;        // a font of its own
};

// What the save asks before the file name, besides the questions every save asks.
enum class SaveQuestions : uint8_t {
  None,
  AnsiOptions,      // the video preparation, line length and default colours
  ImageIdentifier,  // the name the source gives the picture
  MenuBlanked,      // nothing: the menu's two rows are blanked before the file name
};

// One row. A new format is a reader (or writer) of the signatures above in a
// file of its own, and its row in format_table.cpp.
struct FileFormat {
  std::string_view name = {};          // as the file selector shows it
  std::string_view settingsName = {};  // in the "Default Save Method" list
  // The names convert's -t takes, lower case; the first is the one its
  // messages list.
  std::span<const std::string_view> commandNames = {};
  // The extensions its files carry, lower case; the first is the one convert
  // gives them. Auto reads a file with the reader whose row names its extension.
  std::span<const std::string_view> extensions = {};
  int settingsNumber = -1;  // what "Default Save Method" stores for it; -1: the settings do not name it
  // Which of the settings' nine extensions a save's file name gets; -1: none,
  // the first of `extensions` in capitals.
  int settingsExtension = -1;
  char saveKey = 0;           // the save menu's key (a letter in either case); 0: not offered
  int selectorPlace = 0;      // where F1 in the file selector offers it, from 1; 0: not offered
  bool readsAnyExtension = false;  // Auto's reader for an extension no row names
  uint8_t sauceDataType = 1;
  uint8_t sauceFileType = 1;
  Holds holds = {};
  SaveQuestions questions = SaveQuestions::None;
  Reader read = nullptr;        // none: the format is not read
  Reader readBack = nullptr;    // reads what `write` wrote; none: nothing does
  Writer write = nullptr;       // none: the format is only named (OBJ, PIPE)
  RegionRule fitRegion = nullptr;       // none: the region cut to the page
  UncarriedCounter uncarried = nullptr;  // none: every cell comes back as it was
  Recogniser recognise = nullptr;        // none: no signature tells its files

  // Whether a picture this many columns wide can be written in the format.
  bool TakesWidth(int columns) const { return holds.columns == 0 || columns <= holds.columns; }
};

// The rows the program names itself; every other format is reached through the
// table.
extern const FileFormat kAnsiFormat;
extern const FileFormat kAsciiFormat;
extern const FileFormat kBinaryFormat;
extern const FileFormat kPcBoardFormat;
extern const FileFormat kXBinFormat;
extern const FileFormat kComFormat;
extern const FileFormat kPascalFormat;
extern const FileFormat kCFormat;
extern const FileFormat kAsmFormat;
extern const FileFormat kObjFormat;
extern const FileFormat kPipeFormat;
extern const FileFormat kArtworxFormat;
extern const FileFormat kIceDrawFormat;
extern const FileFormat kTundraFormat;
extern const FileFormat kAvatarFormat;
extern const FileFormat kUtf8AnsiFormat;

// Every row, in the order convert's help lists them.
std::span<const FileFormat* const> FileFormats();

// The row "Default Save Method" names by `number`; none for a number no row has.
const FileFormat* FormatWithSettingsNumber(int number);
// The row convert's -t names; none for an unknown name.
const FileFormat* FormatNamed(std::string_view commandName);
// The row the save menu's `key` chooses (letters in either case); none.
const FileFormat* FormatWithSaveKey(char key);
// The readers in the order F1 in the file selector offers them.
std::vector<const FileFormat*> SelectorFormats();
// The settings' names of the formats they name, by their numbers.
std::vector<std::string_view> SettingsNames();
// The first command name of every format with a writer: "ansi, ascii, ... or asm".
std::string CommandNameList();

}  // namespace vx::formats
