#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

static_assert(std::endian::native == std::endian::little, "the record is stored little-endian as it sits in memory");

// A length-prefixed string: one length byte, then room for N characters. Bytes
// past the length have no meaning but are kept as they were read.
template <size_t N>
struct ShortString {
  uint8_t length;
  std::array<char, N> characters;

  std::string_view View() const { return {characters.data(), length <= N ? length : N}; }
  void Assign(std::string_view text) {
    length = static_cast<uint8_t>(text.size() <= N ? text.size() : N);
    characters.fill(0);
    text.copy(characters.data(), length);
  }
};

// The order of the nine extension fields; a format's row in the formats' table
// names its field by this number.
enum class ExtensionIndex : uint8_t { Ansi, Ascii, Binary, Pascal, C, Obj, PcBoard, Pipe, Asm };

#pragma pack(push, 1)
// Every setting, 308 bytes, exactly as stored at the end of the settings file.
struct ConfigRecord {
  static constexpr size_t kSize = 308;
  static constexpr uint16_t kVersion = 120;

  std::array<char, 2> signature;  // "VX"
  uint16_t version;               // 120
  uint8_t screenWidth;            // 0 = 80 columns, 1 = 160 columns
  uint8_t screenResolution;       // 0 = 80x25, 1 = 80x50
  uint8_t startFullScreen;
  uint8_t useXms;
  uint16_t maxPages;  // 1-2
  ShortString<20> fileMask;
  uint8_t sortFileNames;
  uint16_t defaultForeground;  // 0-31; 16-31 are colours 0-15 blinking
  uint16_t defaultBackground;  // 0-7
  uint8_t flashingCursor;
  uint8_t defaultSaveMethod;       // a format's settings number, kept in its row of the formats' table
  uint8_t defaultSavePreparation;  // 0 none, 1 home cursor, 2 clear screen
  uint16_t defaultCharsPerLine;    // 0 = no limit, otherwise 32-255
  uint8_t ansiLength;              // 1 entire page, 2 auto detect, 3 cursor position
  uint8_t guessFileName;
  uint8_t backupFormat;  // 0 overwrite, 1 backup file, 2 sequential backup
  uint8_t autoSauce;
  std::array<uint8_t, 20> defaultSauceAuthor;  // zero-padded
  std::array<uint8_t, 20> defaultSauceGroup;   // zero-padded
  std::array<ShortString<3>, 9> extensions;    // without the dot, ExtensionIndex order
  uint8_t startAnsiWithDefaultColor;
  uint8_t endAnsiWithDefaultColor;
  uint8_t asciiSaveMethod;   // 0 optimize, 1 full
  uint8_t ansiEofCharacter;  // 0 all files, 1 no files, 2 just ANSI and ASCII
  uint8_t writeTabSetup;
  uint8_t vgaResolution;  // 0 = 320x200, 1 = 640x400, 2 = 1024x768
  ShortString<20> swapPath;
  std::array<uint8_t, 160> tabStops;  // one per canvas column, nonzero = tab stop

  const ShortString<3>& Extension(ExtensionIndex index) const { return extensions[static_cast<size_t>(index)]; }
};
#pragma pack(pop)

static_assert(sizeof(ConfigRecord) == ConfigRecord::kSize);
static_assert(offsetof(ConfigRecord, maxPages) == 8);
static_assert(offsetof(ConfigRecord, fileMask) == 10);
static_assert(offsetof(ConfigRecord, sortFileNames) == 31);
static_assert(offsetof(ConfigRecord, defaultForeground) == 32);
static_assert(offsetof(ConfigRecord, flashingCursor) == 36);
static_assert(offsetof(ConfigRecord, defaultCharsPerLine) == 39);
static_assert(offsetof(ConfigRecord, ansiLength) == 41);
static_assert(offsetof(ConfigRecord, defaultSauceAuthor) == 45);
static_assert(offsetof(ConfigRecord, defaultSauceGroup) == 65);
static_assert(offsetof(ConfigRecord, extensions) == 85);
static_assert(offsetof(ConfigRecord, startAnsiWithDefaultColor) == 121);
static_assert(offsetof(ConfigRecord, vgaResolution) == 126);
static_assert(offsetof(ConfigRecord, swapPath) == 127);
static_assert(offsetof(ConfigRecord, tabStops) == 148);

// Where the record lives and what the last read found there.
struct ConfigFile {
  std::string programPath;        // the settings file
  uint32_t programFileSize = 0;   // its size at the last read
  bool configFound = false;       // the last read found a valid record at its end
  // Why the last read could not use the file although something has its name:
  // an errno value or a refusal of platform/file_errors.h; 0 otherwise.
  int readError = 0;
};

// The settings file holds the record, after whatever bytes were there before it
// was first written. A file larger than this is not read whole to be written
// again: it cannot be one this program wrote.
inline constexpr uint32_t kMaxConfigFileSize = 1u << 20;

// $XDG_CONFIG_HOME/vellumax/vellumax.cfg when that is an absolute path, else
// .config/vellumax/vellumax.cfg in the home folder ($HOME, else the user's
// account entry). Empty when no home folder is known.
std::string DefaultConfigPath();

// Fills the record from the file's last 308 bytes, or with the defaults when the
// file is missing, short, foreign or of another version, or cannot be used (then
// `readError` says why). Only a regular file is opened (a link to one counts),
// without waiting, and only its record is read: a FIFO, a device or a huge file
// in its place costs nothing.
void ReadConfig(ConfigRecord& record, ConfigFile& file);
// The start-up report's lines about a settings file that exists but could not
// be used, naming the file and why; empty when there is none.
std::string ConfigReadProblem(const ConfigFile& file);
// The factory settings, in memory only.
void ResetConfig(ConfigRecord& record);
// Stores the record: over the one the last read found, else appended to the
// file's bytes. The file is replaced whole (a complete temporary file takes its
// name), so a failed write leaves the old file as it was; like a saved picture, only a
// regular file is replaced, and a link only where it may be followed. 0 on
// success, else an errno value or a refusal of platform/file_errors.h
// (kFileTooLarge past kMaxConfigFileSize).
int WriteConfig(const ConfigRecord& record, ConfigFile& file);

}  // namespace vx
