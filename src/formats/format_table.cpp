/*
 * Holds the format rows and answers the lookups over them. A row joins constant facts with
 * function pointers, and the small adapters at the top give the writers one signature by picking
 * from the options what each takes. The table of row pointers fixes their order, and a search for
 * one row returns the first that fits, so where two rows share a value the earlier one wins.
 * Callers get pointers to rows that live as long as the program, so nothing is owned or freed.
 */
#include "formats/format_table.h"

#include <algorithm>

#include "formats/ansi_loader.h"
#include "formats/artworx_loader.h"
#include "formats/avatar_loader.h"
#include "formats/binary_loader.h"
#include "formats/icedraw_loader.h"
#include "formats/pcboard_loader.h"
#include "formats/pcboard_writer.h"
#include "formats/tundra_loader.h"
#include "formats/utf8_ansi_loader.h"
#include "formats/xbin.h"

namespace vx::formats {

namespace {

// The writers, each taking from the options what its format uses.
std::string WriteAnsiFile(const PageView& page, Region region, const WriteOptions& options) {
  // The options are const, so a copy takes the shared `eof`; without that step the ANSI options'
  // own `eof` would reach the writer.
  AnsiOptions ansi = options.ansi;
  ansi.eof = options.eof;
  return WriteAnsi(page, region, ansi, options.onRow);
}
std::string WriteAsciiFile(const PageView& page, Region region, const WriteOptions& options) {
  return WriteAscii(page, region, options.asciiMethod, options.eof, options.onRow);
}
std::string WriteBinaryFile(const PageView& page, Region region, const WriteOptions& options) {
  return WriteBinary(page, region, options.eof, options.onRow);
}
// No `eof` is handed on, so the end-of-file setting cannot change a PCBoard file.
std::string WritePcBoardFile(const PageView& page, Region region, const WriteOptions& options) {
  return WritePcBoard(page, region, options.onRow);
}
std::string WriteComFile(const PageView& page, Region region, const WriteOptions& options) {
  return WriteCom(page, region, options.onRow);
}
std::string WritePascalFile(const PageView& page, Region region, const WriteOptions& options) {
  return WritePascal(page, region, options.identifier, options.onRow);
}
std::string WriteCFile(const PageView& page, Region region, const WriteOptions& options) {
  return WriteC(page, region, options.identifier, options.onRow);
}
std::string WriteAsmFile(const PageView& page, Region region, const WriteOptions& options) {
  return WriteAsm(page, region, options.identifier, options.onRow);
}

// A COM file holds whole rows from the region's top line; a source export the
// region's first lines.
Region ComRegion(const PageView&, Region region) { return FitComRegion(region); }
// Cut to the page first, then to the export's line limit, the same two steps WriteC takes itself,
// so the region a caller is told of is the one written. Change one and the other must follow.
Region ExportRegion(const PageView& page, Region region) { return LimitExportRegion(page.Fit(region)); }

// Shared by the ANSI, PCBoard, Avatar and UTF-8 rows. `palette` and `font` stay false: these
// formats keep neither.
constexpr Holds kTextDisplay{.columns = kFullWidth, .iceColours = true};

// The source exports share all but their names, numbers, key and writer: the
// picture's first lines under a name the save asks for.
constexpr FileFormat SourceExport(FileFormat format) {
  // This replaces `holds` as a whole, so anything a row passes in for it is lost: `columns` is
  // back at 0 (any width) and `iceColours` at false. The same goes for `questions` and `fitRegion`
  // below.
  format.holds = {.mostLines = kMaxExportLines};
  format.questions = SaveQuestions::ImageIdentifier;
  format.fitRegion = ExportRegion;
  return format;
}

// The rows keep spans over these arrays, not copies, so the arrays must have static lifetime. The
// entries must be in lower case, because the lookups do not fold the table's side of a comparison.
constexpr std::string_view kAnsiNames[] = {"ansi", "ans"};
constexpr std::string_view kAnsiExtensions[] = {"ans"};
constexpr std::string_view kAsciiNames[] = {"ascii", "asc"};
constexpr std::string_view kAsciiExtensions[] = {"asc"};
constexpr std::string_view kBinaryNames[] = {"bin", "binary"};
constexpr std::string_view kBinaryExtensions[] = {"bin"};
constexpr std::string_view kPcBoardNames[] = {"pcb", "pcboard"};
constexpr std::string_view kPcBoardExtensions[] = {"pcb"};
constexpr std::string_view kXBinNames[] = {"xbin", "xb"};
constexpr std::string_view kXBinExtensions[] = {"xb", "xbin"};
constexpr std::string_view kComNames[] = {"com"};
constexpr std::string_view kComExtensions[] = {"com"};
constexpr std::string_view kPascalNames[] = {"pas", "pascal"};
constexpr std::string_view kPascalExtensions[] = {"pas"};
constexpr std::string_view kCNames[] = {"c"};
constexpr std::string_view kCExtensions[] = {"c"};
constexpr std::string_view kAsmNames[] = {"asm"};
constexpr std::string_view kAsmExtensions[] = {"asm"};
constexpr std::string_view kObjExtensions[] = {"obj"};
constexpr std::string_view kArtworxNames[] = {"adf", "artworx"};
constexpr std::string_view kArtworxExtensions[] = {"adf"};
constexpr std::string_view kIceDrawNames[] = {"idf", "icedraw"};
constexpr std::string_view kIceDrawExtensions[] = {"idf"};
constexpr std::string_view kTundraNames[] = {"tnd", "tundra"};
constexpr std::string_view kTundraExtensions[] = {"tnd"};
constexpr std::string_view kAvatarExtensions[] = {"avt"};
constexpr std::string_view kUtf8AnsiExtensions[] = {"utf8ans"};

}  // namespace

// The SAUCE types stay at their defaults, 1 and 1. This is the one row with `readsAnyExtension`,
// so an extension no reader names, or none at all, leads here.
const FileFormat kAnsiFormat{
    .name = "Ansi", .settingsName = "ANSI", .commandNames = kAnsiNames, .extensions = kAnsiExtensions,
    .settingsNumber = 0, .settingsExtension = 0, .saveKey = 'a', .selectorPlace = 2, .readsAnyExtension = true,
    .holds = kTextDisplay, .questions = SaveQuestions::AnsiOptions,
    .read = ReadAnsiFile, .readBack = ReadAnsi, .write = WriteAnsiFile, .uncarried = AnsiUncarriedCells};

// The characters alone, read back as ANSI text.
const FileFormat kAsciiFormat{
    .name = "Ascii", .settingsName = "ASCII", .commandNames = kAsciiNames, .extensions = kAsciiExtensions,
    .settingsNumber = 1, .settingsExtension = 1, .saveKey = 'i', .sauceFileType = 0,
    .holds = {.columns = kFullWidth}, .readBack = ReadAnsi, .write = WriteAsciiFile,
    .uncarried = AsciiUncarriedCells};

// SAUCE's binary text: its width is counted in pairs of columns.
const FileFormat kBinaryFormat{
    .name = "Binary", .settingsName = "BIN", .commandNames = kBinaryNames, .extensions = kBinaryExtensions,
    .settingsNumber = 2, .settingsExtension = 2, .saveKey = 'b', .selectorPlace = 1, .sauceDataType = 5,
    .holds = {.iceColours = true}, .read = ReadBinary, .readBack = ReadBinary, .write = WriteBinaryFile};

// On the save menu as "@", Shift+2.
const FileFormat kPcBoardFormat{
    .name = "PCBoard", .settingsName = "PCB", .commandNames = kPcBoardNames, .extensions = kPcBoardExtensions,
    .settingsNumber = 6, .settingsExtension = 6, .saveKey = '@', .selectorPlace = 3, .holds = kTextDisplay,
    .read = ReadPcBoard, .readBack = ReadPcBoard, .write = WritePcBoardFile, .uncarried = PcBoardUncarriedCells};

// Its header counts columns in 16 bits; the widest picture is the widest page.
constexpr int kXBinColumns = 4096;
// `settingsNumber` stays at -1, so the settings cannot name XBin as the default save method; it is
// reached by command name, save key, selector, extension, signature or SAUCE type.
const FileFormat kXBinFormat{
    .name = "XBin", .commandNames = kXBinNames, .extensions = kXBinExtensions, .saveKey = 'x', .selectorPlace = 4,
    .sauceDataType = 6, .sauceFileType = 0,
    .holds = {.columns = kXBinColumns, .iceColours = true, .palette = true, .font = true},
    .read = xbin::Read, .readBack = xbin::Read, .write = xbin::Write, .recognise = xbin::Recognise};

// The settings hold no extension for it.
const FileFormat kComFormat{
    .name = "COM", .settingsName = "COM", .commandNames = kComNames, .extensions = kComExtensions,
    .settingsNumber = 9, .saveKey = 'o', .holds = {.columns = kFullWidth, .fewestLines = 26, .mostLines = 100},
    .questions = SaveQuestions::MenuBlanked, .write = WriteComFile, .fitRegion = ComRegion};

// The settings number and the settings extension count in two separate lists: Pascal is method 4
// but extension 3, while OBJ is method 3 but extension 5. One must not be used for the other.
const FileFormat kPascalFormat = SourceExport({.name = "Pascal", .settingsName = "PAS", .commandNames = kPascalNames,
                                               .extensions = kPascalExtensions, .settingsNumber = 4,
                                               .settingsExtension = 3, .saveKey = 'p', .write = WritePascalFile});
const FileFormat kCFormat = SourceExport({.name = "C", .settingsName = "C", .commandNames = kCNames,
                                          .extensions = kCExtensions, .settingsNumber = 5, .settingsExtension = 4,
                                          .saveKey = 'c', .write = WriteCFile});
const FileFormat kAsmFormat = SourceExport({.name = "ASM", .settingsName = "ASM", .commandNames = kAsmNames,
                                            .extensions = kAsmExtensions, .settingsNumber = 8,
                                            .settingsExtension = 8, .saveKey = 'm', .write = WriteAsmFile});

// Named in the settings, with no writer.
const FileFormat kObjFormat{
    .name = "OBJ", .settingsName = "OBJ", .extensions = kObjExtensions, .settingsNumber = 3, .settingsExtension = 5};
// With no command names, save key or selector place, this row is found only by its settings number
// or by walking the table. Whoever gets it must check `write` for null before calling it.
const FileFormat kPipeFormat{.name = "Pipe", .settingsName = "PIPE", .settingsNumber = 7, .settingsExtension = 7};

// Read only: Artworx and iCE Draw pictures each with its own palette and font,
// TundraDraw ones with colours of 24 bits, drawn as the nearest of the sixteen.
// Their names fit the seven cells F1 in the file selector shows. SAUCE names a data type for
// TundraDraw alone (character data, file type 8); the records of Artworx and
// iCE Draw files carry none of their own, so their rows say 0 (none), which
// tells nothing of a file.
const FileFormat kArtworxFormat{
    .name = "Artworx", .commandNames = kArtworxNames, .extensions = kArtworxExtensions, .selectorPlace = 5,
    .sauceDataType = 0, .sauceFileType = 0,
    .holds = {.columns = kFullWidth, .iceColours = true, .palette = true, .font = true},
    .read = ReadArtworx, .recognise = RecogniseArtworx};
const FileFormat kIceDrawFormat{
    .name = "iCEDraw", .commandNames = kIceDrawNames, .extensions = kIceDrawExtensions, .selectorPlace = 6,
    .sauceDataType = 0, .sauceFileType = 0, .holds = {.iceColours = true, .palette = true, .font = true},
    .read = ReadIceDraw, .recognise = RecogniseIceDraw};
// The data type is left at its default of 1, so a SAUCE record with types 1 and 8 leads here when
// no signature has decided and the name's own row does not fit those types.
const FileFormat kTundraFormat{
    .name = "Tundra", .commandNames = kTundraNames, .extensions = kTundraExtensions, .selectorPlace = 7,
    .sauceFileType = 8, .holds = {.iceColours = true}, .read = ReadTundra, .recognise = RecogniseTundra};

// Read only: Avatar text (SAUCE's character type 5), and ANSI text in UTF-8.
// An ANSI file of another name that is UTF-8 text is read as UTF-8 too.
const FileFormat kAvatarFormat{
    .name = "Avatar", .extensions = kAvatarExtensions, .selectorPlace = 10, .sauceFileType = 5,
    .holds = kTextDisplay, .read = ReadAvatar};
// The default types 1 and 1 are ANSI's too, and ANSI stands earlier in the table, so a SAUCE
// record alone never selects this row; the extension "utf8ans" does.
const FileFormat kUtf8AnsiFormat{
    .name = "UTF-8", .extensions = kUtf8AnsiExtensions, .selectorPlace = 11, .holds = kTextDisplay,
    .read = ReadUtf8Ansi};

namespace {

// The order counts: it settles which row wins when SAUCE types are shared, which signature is
// tried first, and how the command names are listed. A row left out here is invisible to every
// lookup below.
constexpr const FileFormat* kTable[] = {
    &kAnsiFormat, &kAsciiFormat, &kBinaryFormat, &kPcBoardFormat, &kXBinFormat, &kComFormat,
    &kPascalFormat, &kCFormat, &kAsmFormat, &kObjFormat, &kPipeFormat, &kArtworxFormat, &kIceDrawFormat,
    &kTundraFormat, &kAvatarFormat, &kUtf8AnsiFormat,
};

// `holds` is a predicate over row pointers. The search yields a position in the table, so the end
// has to be told apart before it is dereferenced.
const FileFormat* FirstWhere(auto holds) {
  const auto found = std::ranges::find_if(kTable, holds);
  return found == std::end(kTable) ? nullptr : *found;
}

}  // namespace

std::span<const FileFormat* const> FileFormats() { return kTable; }

const FileFormat* FormatWithSettingsNumber(int number) {
  // -1 marks rows the settings do not name. Without this test, asking for -1 would return XBin,
  // the first row that carries it.
  if (number < 0) return nullptr;
  return FirstWhere([number](const FileFormat* format) { return format->settingsNumber == number; });
}

// The comparison is exact: "ans" finds ANSI, "ANS" finds nothing. Rows that are only read are
// found as well ("tnd" gives Tundra), so a caller that wants to save must check `write`.
const FileFormat* FormatNamed(std::string_view commandName) {
  return FirstWhere([commandName](const FileFormat* format) {
    return std::ranges::find(format->commandNames, commandName) != format->commandNames.end();
  });
}

const FileFormat* FormatWithSaveKey(char key) {
  // Only letters may have bit 0x20 set: it turns 'A' (0x41) into 'a' (0x61), but would turn '@'
  // (0x40) into 0x60 and PCBoard's key would never match.
  const bool letter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
  const char wanted = letter ? static_cast<char>(key | 0x20) : key;
  // 0 marks rows the save menu does not offer; without this test, key 0 would return OBJ, the
  // first of them.
  if (wanted == 0) return nullptr;
  return FirstWhere([wanted](const FileFormat* format) { return format->saveKey == wanted; });
}

std::vector<const FileFormat*> SelectorFormats() {
  std::vector<const FileFormat*> formats;
  for (const FileFormat* format : kTable) {
    if (format->selectorPlace > 0) formats.push_back(format);
  }
  // Only the order of the places counts, not their values, which have a gap: Avatar has place 10
  // but index 7 in the result. An index must therefore not be taken for a `selectorPlace`.
  std::ranges::sort(formats, {}, &FileFormat::selectorPlace);
  return formats;
}

std::vector<std::string_view> SettingsNames() {
  std::vector<std::string_view> names;
  for (const FileFormat* format : kTable) {
    if (format->settingsNumber < 0) continue;
    // Rows do not come in the order of their numbers, so the list grows as needed and `max` keeps
    // it from shrinking: Pascal (4) comes after COM (9), and resizing to 5 would drop COM's name.
    // A number no row has would leave an empty name in its place.
    names.resize(std::max(names.size(), static_cast<size_t>(format->settingsNumber) + 1));
    names[static_cast<size_t>(format->settingsNumber)] = format->settingsName;
  }
  return names;
}

std::string CommandNameList() {
  std::vector<std::string_view> names;
  for (const FileFormat* format : kTable) {
    // The names are gathered before any text is built, because the separator depends on which name
    // is last. Rows without a writer are left out, so the list offers only what can be saved.
    if (format->write != nullptr && !format->commandNames.empty()) names.push_back(format->commandNames.front());
  }
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    // With the nine names of the table, " or " goes before index 8, giving "ansi, ascii, bin, pcb,
    // xbin, com, pas, c or asm". A single name would get no separator.
    if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
    list += names[i];
  }
  return list;
}

}  // namespace vx::formats
