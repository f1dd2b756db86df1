/*
 * Prints, edits or strips the SAUCE record at the end of one file. ReadFileArguments hands each
 * option to ReadChange, which checks it and stores it in SauceChanges, so mistakes are found
 * before the file is opened. RunSauce then holds the whole file in memory and locates the record.
 * With no change asked for, RecordText words the record; otherwise the output is built anew from
 * the picture's bytes, the comment block and the record, in that order, and replaces the file.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_files.h"
#include "batch/file_commands.h"
#include "formats/byte_source.h"
#include "formats/format_detection.h"
#include "formats/sauce.h"
#include "formats/sauce_reading.h"
#include "platform/cp437.h"
#include "platform/file_errors.h"
#include "platform/file_input.h"
#include "platform/file_output.h"
#include "platform/utf8.h"

namespace vx::batch {

namespace {

constexpr const char* kSauceUsage =
    "usage: vellumax sauce [--title TEXT] [--author TEXT] [--group TEXT] [--date CCYYMMDD]\n"
    "                      [--comment TEXT]... [--ice|--no-ice] FILE\n"
    "       vellumax sauce --strip FILE\n";

// The largest file whose record is changed: the whole file is held while the
// new one is written.
constexpr uint64_t kMostFileBytes = uint64_t{1} << 30;
// The DOS end-of-file character, Ctrl-Z, which stands between a file's contents and its SAUCE
// data.
constexpr uint8_t kEofMark = 0x1A;

// A text field of the record, as the user gave it and as the record holds it.
struct TextField {
  const char* option;
  const char* label;
  int offset;
  int size;
};
constexpr TextField kTitle{"--title", "title", sauce::kTitle, sauce::kTitleSize};
constexpr TextField kAuthor{"--author", "author", sauce::kAuthor, sauce::kAuthorSize};
constexpr TextField kGroup{"--group", "group", sauce::kGroup, sauce::kGroupSize};
// Comment lines lie outside the record, so the offset here is not used; only the labels and the
// size serve. PutText must not be given this field.
constexpr TextField kComment{"--comment", "comment", 0, sauce::kCommentLineSize};

// What the options ask for. An empty optional means the option was not given, which differs from
// one given with empty text: `--title ""` blanks the title, while no --title leaves it alone.
struct SauceChanges {
  std::optional<std::string> title, author, group, date;  // CP437 bytes; the date as CCYYMMDD
  std::optional<std::vector<std::string>> comments;       // each line in CP437
  std::optional<bool> ice;
  bool strip = false;
  std::string file;

  // Tells whether a field is to be set; `strip` is left out so that RunSauce can refuse the two
  // together. It asks whether `ice` was given and not what it holds, so --no-ice counts as a
  // change too.
  bool Any() const { return title || author || group || date || comments || ice; }
};

// The text as the record's code page 437 bytes, or why it cannot be.
std::string ToRecordText(std::string_view text, const TextField& field, std::string& mistake) {
  // An empty result is also what an empty text gives, so callers tell failure by `mistake`, which
  // is set only then.
  std::string bytes;
  for (size_t at = 0; at < text.size();) {
    const Utf8Character character = Utf8CharacterAt(text, at);
    at += character.length;
    // Control characters and DEL are refused before the conversion, as is anything without a code
    // point, so that no such byte gets into the record.
    const std::optional<uint8_t> cp437 =
        character.codepoint && *character.codepoint >= 0x20 && *character.codepoint != 0x7F
            ? UnicodeToCp437(*character.codepoint)
            : std::nullopt;
    if (!cp437) {
      mistake = std::string("the ") + field.label + " has a character a SAUCE record cannot hold";
      return {};
    }
    bytes += static_cast<char>(*cp437);
  }
  // The length is measured after conversion, one byte a character: "é" takes two bytes in UTF-8
  // but counts as one here. Text that is too long is refused and not cut.
  if (static_cast<int>(bytes.size()) > field.size) {
    mistake = std::string("the ") + field.label + " has " + std::to_string(bytes.size()) +
              " characters; a SAUCE record holds " + std::to_string(field.size);
    return {};
  }
  return bytes;
}

// Eight digits with a month of 1-12 and a day of 1-31; the day is not matched to the month, so
// 20240231 passes. The size is checked first because the digits are read by index, and RecordText
// and RunSauce rely on it for their eight-byte dates.
bool PlausibleDate(std::string_view date) {
  if (date.size() != 8) return false;
  for (char c : date) {
    if (c < '0' || c > '9') return false;
  }
  const int month = (date[4] - '0') * 10 + (date[5] - '0');
  const int day = (date[6] - '0') * 10 + (date[7] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// One option of the command into `changes`; the mistake, or empty.
std::string ReadChange(std::string_view name, const OptionValue& value, SauceChanges& changes) {
  if (name == "--strip") {
    changes.strip = true;
    return {};
  }
  if (name == "--ice" || name == "--no-ice") {
    changes.ice = name == "--ice";
    return {};
  }
  // Null stands for --date as well as for an unknown name; the next line tells them apart before a
  // value is taken.
  const TextField* field = name == "--title"     ? &kTitle
                           : name == "--author"  ? &kAuthor
                           : name == "--group"   ? &kGroup
                           : name == "--comment" ? &kComment
                                                 : nullptr;
  if (field == nullptr && name != "--date") return "unknown option '" + std::string(name) + "'";
  // Called once only, since each call takes another argument from the command line.
  const std::optional<std::string_view> given = value();
  if (!given) return "option '" + std::string(name) + "' needs a value";
  if (field == nullptr) {
    if (!PlausibleDate(*given)) return "'" + std::string(*given) + "' is not a date (CCYYMMDD)";
    changes.date = std::string(*given);
    return {};
  }
  std::string mistake;
  std::string bytes = ToRecordText(*given, *field, mistake);
  if (!mistake.empty()) return mistake;
  if (field == &kTitle) changes.title = bytes;
  if (field == &kAuthor) changes.author = bytes;
  if (field == &kGroup) changes.group = bytes;
  if (field == &kComment) {
    // Each --comment adds a line, whereas a repeated --title or --date replaces the earlier one.
    // The limit of 255 keeps the count within the single byte that RunSauce stores it in.
    if (!changes.comments) changes.comments.emplace();
    if (changes.comments->size() == 255) return "a SAUCE record holds 255 comment lines";
    changes.comments->push_back(bytes);
  }
  return {};
}

// A field's bytes without the blanks and zeros that pad it.
std::string_view Trimmed(const SauceRecord& record, int offset, int size) {
  // The result points into the record's own bytes, so it is valid only as long as the record is.
  // Padding is taken from the end alone; leading blanks stay.
  std::string_view field(reinterpret_cast<const char*>(record.bytes.data()) + offset, static_cast<size_t>(size));
  while (!field.empty() && (field.back() == ' ' || field.back() == '\0')) field.remove_suffix(1);
  return field;
}

// Code page 437 text from a file as the terminal shows it: its glyphs, with
// nothing that could act on the terminal.
std::string Shown(std::string_view cp437) { return PrintableName(Cp437ToUtf8(cp437)); }

// Low byte first, whatever the machine's own order: the bytes 90h 01h give 0190h, which is 400.
unsigned Word(const SauceRecord& record, int offset) {
  return record.bytes[offset] | static_cast<unsigned>(record.bytes[offset + 1]) << 8;
}

// The numbers come straight from the file, so each is checked against its table before it is used
// as an index. The file type is named only for data type 1, Character.
std::string TypeName(uint8_t dataType, uint8_t fileType) {
  static constexpr const char* kDataTypes[] = {"None",   "Character", "Bitmap",  "Vector",    "Audio",
                                               "BinaryText", "XBin", "Archive", "Executable"};
  static constexpr const char* kCharacterTypes[] = {"ASCII", "ANSi",   "ANSiMation", "RIP script", "PCBoard",
                                                    "Avatar", "HTML", "Source",     "TundraDraw"};
  if (dataType >= std::size(kDataTypes)) return "unknown (" + std::to_string(dataType) + ")";
  std::string name = kDataTypes[dataType];
  if (dataType == 1) {
    name += ", ";
    name += fileType < std::size(kCharacterTypes) ? kCharacterTypes[fileType] : "type " + std::to_string(fileType);
  }
  return name;
}

// Bit 0 is the iCE flag, bits 1-2 the letter spacing and bits 3-4 the aspect ratio, read so for
// data types 1 and 5 only. For example, 13h gives "iCE colours, 8-pixel font, square pixels".
// Spacing or aspect values of 0 and 3 add nothing.
std::string FlagsText(uint8_t flags, uint8_t dataType) {
  if (dataType != 1 && dataType != 5) return flags == 0 ? "none" : std::to_string(flags);
  std::string text = flags & 1 ? "iCE colours" : "blinking";
  const int spacing = (flags >> 1) & 3;
  if (spacing == 1) text += ", 8-pixel font";
  if (spacing == 2) text += ", 9-pixel font";
  const int aspect = (flags >> 3) & 3;
  if (aspect == 1) text += ", stretched pixels";
  if (aspect == 2) text += ", square pixels";
  return text;
}

std::string RecordText(const SauceLayout& layout, std::span<const uint8_t> comments) {
  const SauceRecord& record = layout.record;
  std::string date(Trimmed(record, sauce::kDate, 8));
  // Only a plausible date is split up, as 20240131 into 2024-01-31; any other content is shown as
  // it stands.
  if (PlausibleDate(date)) date = date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
  const uint8_t dataType = record.bytes[sauce::kDataType];
  // Four bytes, lowest first. The top one is widened to unsigned before its shift, because a value
  // of 80h or more moved up 24 bits does not fit a signed int.
  const uint32_t size = record.bytes[sauce::kFileSize] | record.bytes[sauce::kFileSize + 1] << 8 |
                        record.bytes[sauce::kFileSize + 2] << 16 |
                        static_cast<uint32_t>(record.bytes[sauce::kFileSize + 3]) << 24;
  std::string text;
  text += "Title:    " + Shown(Trimmed(record, sauce::kTitle, sauce::kTitleSize)) + "\n";
  text += "Author:   " + Shown(Trimmed(record, sauce::kAuthor, sauce::kAuthorSize)) + "\n";
  text += "Group:    " + Shown(Trimmed(record, sauce::kGroup, sauce::kGroupSize)) + "\n";
  text += "Date:     " + Shown(date) + "\n";
  text += "Type:     " + TypeName(dataType, record.bytes[sauce::kFileType]) + "\n";
  text += "Size:     " + std::to_string(size) + " bytes\n";
  // The line count is printed only along with a width, so a record for which SauceWidth gives none
  // shows neither.
  if (const int width = SauceWidth(record); width > 0) {
    text += "Width:    " + std::to_string(width) + " columns\n";
    text += "Lines:    " + std::to_string(Word(record, sauce::kTInfo2)) + "\n";
  }
  text += "Flags:    " + FlagsText(record.bytes[sauce::kTFlags], dataType) + "\n";
  constexpr int kFontName = sauce::kFiller;
  if (const std::string_view font = Trimmed(record, kFontName, 22); !font.empty()) {
    text += "Font:     " + Shown(font) + "\n";
  }
  // Whole lines only: the block has no separators, and line n starts at n times kCommentLineSize.
  const size_t lines = comments.size() / sauce::kCommentLineSize;
  text += "Comments: " + std::to_string(lines) + "\n";
  for (size_t line = 0; line < lines; ++line) {
    const std::string_view bytes(reinterpret_cast<const char*>(comments.data()) + line * sauce::kCommentLineSize,
                                 sauce::kCommentLineSize);
    std::string_view shown = bytes;
    while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\0')) shown.remove_suffix(1);
    text += "  " + Shown(shown) + "\n";
  }
  return text;
}

// The field is filled with blanks first, so a shorter new text leaves nothing of the old one
// behind. The bytes must fit field.size, which ToRecordText has checked; empty bytes blank the
// field.
void PutText(SauceRecord& record, const TextField& field, const std::string& bytes) {
  std::memset(record.bytes.data() + field.offset, ' ', static_cast<size_t>(field.size));
  std::memcpy(record.bytes.data() + field.offset, bytes.data(), bytes.size());
}

// A record for a file that has none: its type, width and lines as a save of
// the picture would give them, today's date, the other fields blank.
SauceRecord NewRecord(const std::string& path, std::span<const uint8_t> data, uint32_t fileSize) {
  MemorySource source(data);
  const formats::FileFormat& format = ChooseReader(path, nullptr, source);
  const formats::LoadedPicture picture = formats::ReadPicture(data, format);
  SauceRecord record;
  PutText(record, kTitle, {});
  PutText(record, kAuthor, {});
  PutText(record, kGroup, {});
  // A picture with no used lines is recorded as having one.
  const int lines = std::max(picture.UsedLines(), 1);
  CompleteSauce(record, SauceFacts{&format, picture.cells.Width(), static_cast<uint16_t>(lines), fileSize,
                                   LocalDate(), picture.iceColours, 0});
  return record;
}

// Returns the exit status 1, so that callers can report and leave in one statement.
int Fail(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "vellumax: %s: %s\n", PrintableName(path).c_str(), reason.c_str());
  return 1;
}

}  // namespace

int RunSauce(std::span<const char* const> arguments) {
  SauceChanges changes;
  const FileArguments read = ReadFileArguments(
      arguments, [&changes](std::string_view name, const OptionValue& value) { return ReadChange(name, value, changes); });
  if (read.help) return PrintUsage(kSauceUsage) ? 0 : 1;
  std::string mistake = read.mistake;
  if (mistake.empty() && read.files.empty()) mistake = "no file named";
  if (mistake.empty() && read.files.size() > 1) mistake = "one file at a time";
  if (mistake.empty() && changes.strip && changes.Any()) mistake = "--strip changes nothing else";
  if (!mistake.empty()) {
    std::fprintf(stderr, "vellumax: sauce: %s\n%s", PrintableName(mistake).c_str(), kSauceUsage);
    return 2;
  }
  changes.file = read.files.front();
  RegularFile file(changes.file);
  if (!file.IsOpen()) return Fail(changes.file, FileErrorText(file.Error()));
  if (file.Size() > kMostFileBytes) return Fail(changes.file, "the file is larger than 1 GiB");
  std::vector<uint8_t> bytes(file.Size());
  // A short read is a failure even when no error was set, and is then reported as EIO; going on
  // would write back a file with part of its contents lost.
  if (file.ReadAt(0, bytes) != static_cast<int64_t>(bytes.size())) {
    return Fail(changes.file, FileErrorText(file.Error() != 0 ? file.Error() : EIO));
  }
  MemorySource source(bytes);
  const SauceLayout layout = LocateSauce(source);
  // With neither a field nor --strip the command only reads, and returns before anything is
  // written.
  if (!changes.Any() && !changes.strip) {
    if (!layout.present) return Fail(changes.file, "no SAUCE record");
    const std::vector<uint8_t> comments = ReadSauceComments(source, layout);
    const std::string text = RecordText(layout, comments);
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
  }
  // The picture's bytes, with the end-of-file mark that stands before a record.
  std::string written(reinterpret_cast<const char*>(bytes.data()), layout.present ? layout.dataEnd : bytes.size());
  if (changes.strip) {
    if (!layout.present) {
      std::fprintf(stderr, "vellumax: %s: no SAUCE record; nothing changed\n", PrintableName(changes.file).c_str());
      return 0;
    }
    // One mark at most is removed; another one before it counts as the picture's own.
    if (!written.empty() && static_cast<uint8_t>(written.back()) == kEofMark) written.pop_back();
  } else {
    // Read even when no --comment was given: the output is rebuilt from the picture's end, so old
    // comments survive only by being written again.
    std::vector<uint8_t> comments = ReadSauceComments(source, layout);
    // Only a file without a record gets the mark, and only if it does not already end in one. This
    // comes before NewRecord, whose file size thus counts the mark.
    if (!layout.present && (written.empty() || static_cast<uint8_t>(written.back()) != kEofMark)) {
      written += static_cast<char>(kEofMark);
    }
    // An existing record is the starting point, so fields that were not named keep their bytes.
    SauceRecord record =
        layout.present ? layout.record
                       : NewRecord(changes.file, {bytes.data(), bytes.size()}, static_cast<uint32_t>(written.size()));
    if (changes.title) PutText(record, kTitle, *changes.title);
    if (changes.author) PutText(record, kAuthor, *changes.author);
    if (changes.group) PutText(record, kGroup, *changes.group);
    if (changes.date) std::memcpy(record.bytes.data() + sauce::kDate, changes.date->data(), 8);
    if (changes.ice) {
      uint8_t& flags = record.bytes[sauce::kTFlags];
      // Only bit 0 changes; the spacing and aspect bits stay.
      flags = static_cast<uint8_t>(*changes.ice ? flags | 1 : flags & ~1);
    }
    if (changes.comments) {
      // New comments replace the old ones as a whole. Each line starts out blank, so its text is
      // padded to the full line size without a terminator.
      comments.assign(changes.comments->size() * sauce::kCommentLineSize, ' ');
      for (size_t line = 0; line < changes.comments->size(); ++line) {
        const std::string& text = (*changes.comments)[line];
        std::memcpy(comments.data() + line * sauce::kCommentLineSize, text.data(), text.size());
      }
    }
    const size_t commentLines = comments.size() / sauce::kCommentLineSize;
    // The count must match the block written below, since a reader uses it to find where the
    // comments begin. With no lines, the block and its identifier are both left out.
    record.bytes[sauce::kComments] = static_cast<uint8_t>(commentLines);
    if (commentLines > 0) {
      written += sauce::kCommentsId;
      written.append(reinterpret_cast<const char*>(comments.data()), commentLines * sauce::kCommentLineSize);
    }
    // The record goes last, because SAUCE readers look for it at the very end of the file.
    written.append(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
  }
  if (const int error = WriteFileReplacing(SaveTarget{changes.file, {}, true}, written); error != 0) {
    return Fail(changes.file, FileErrorText(error));
  }
  return 0;
}

}  // namespace vx::batch
