/*
 * Loads and stores the settings record, a fixed 308-byte block kept at the tail of the settings
 * file. A read starts from the factory values and copies the stored record over them only once its
 * signature and version have matched, so every early return still leaves a usable record.
 * ConfigFile carries state from the read to the write: the size and the found flag noted by
 * ReadConfig tell WriteConfig where the record goes, so a read belongs before the first write.
 * Failures travel as numbers and become text only in ConfigReadProblem.
 */
#include "config/config_record.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "platform/file_errors.h"
#include "platform/file_input.h"
#include "platform/file_output.h"
#include "platform/home_folder.h"
#include "platform/utf8.h"

namespace vx {

namespace {

constexpr std::string_view kDefaultGroup = "Quib Productions";
// In ExtensionIndex order, one entry per field of the record; ANS stands twice because the Ansi
// and Pipe fields share it.
constexpr std::string_view kDefaultExtensions[] = {"ANS", "ASC", "BIN", "PAS", "C", "OBJ", "PCB", "ANS", "ASM"};

// The folder part of a path: "/a/b.cfg" gives "/a", a bare name gives "." and a file in the root
// gives "/". Both "." and "/" give themselves back, which is what ends the recursion in
// MakeDirectories.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the folder and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& directory) {
  struct stat info {};
  if (stat(directory.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = DirectoryOf(directory);
  // Parents come first, since mkdir makes one level only.
  if (parent != directory && !MakeDirectories(parent)) return false;
  // EEXIST counts as success: another process may have made the folder since the stat above.
  return mkdir(directory.c_str(), 0755) == 0 || errno == EEXIST;
}

// The bytes of the settings file, to be written again with the record: empty
// when there is no file. 0, or why they cannot be had.
int ReadKeptBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  RegularFile file(path);
  if (!file.IsOpen()) return file.Error() == ENOENT ? 0 : file.Error();
  // Checked before the resize, so the limit also bounds the memory taken.
  if (file.Size() > kMaxConfigFileSize) return kFileTooLarge;
  bytes.resize(static_cast<size_t>(file.Size()));
  const int64_t count = file.ReadAt(0, bytes);
  if (count < 0) return file.Error();
  bytes.resize(static_cast<size_t>(count));  // it may have shrunk since
  return 0;
}

}  // namespace

std::string DefaultConfigPath() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (configHome != nullptr && configHome[0] == '/') {
    base = configHome;
  } else {
    // Never the folder the editor happens to run in: settings kept there would
    // change with it, and someone else's folder could supply them.
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    base = home + "/.config";
  }
  return base + "/vellumax/vellumax.cfg";
}

void ResetConfig(ConfigRecord& record) {
  std::memset(&record, 0, sizeof record);
  record.signature = {'V', 'X'};
  record.version = ConfigRecord::kVersion;
  record.screenWidth = 0;
  record.screenResolution = 0;
  record.startFullScreen = 0;
  record.useXms = 1;
  record.maxPages = 2;
  record.fileMask.Assign("*.*");
  record.sortFileNames = 1;
  record.defaultForeground = 7;
  record.defaultBackground = 0;
  record.flashingCursor = 0;
  record.defaultSaveMethod = 0;  // ANSI
  record.defaultSavePreparation = 0;
  record.defaultCharsPerLine = 0;
  record.ansiLength = 2;
  record.guessFileName = 0;
  record.backupFormat = 1;
  record.autoSauce = 0;
  record.defaultSauceAuthor.fill(0);
  record.defaultSauceGroup.fill(0);
  // The copy is as long as the name, which must therefore fit the 20 bytes of the field; the fill
  // above supplies the zero padding.
  std::memcpy(record.defaultSauceGroup.data(), kDefaultGroup.data(), kDefaultGroup.size());
  for (size_t i = 0; i < record.extensions.size(); ++i) record.extensions[i].Assign(kDefaultExtensions[i]);
  record.startAnsiWithDefaultColor = 1;
  record.endAnsiWithDefaultColor = 1;
  record.asciiSaveMethod = 0;
  record.ansiEofCharacter = 2;
  record.writeTabSetup = 0;
  record.vgaResolution = 0;
  record.swapPath.Assign("");
  // A stop at every eighth column counted from 0: 0, 8, 16 and so on up to 152.
  for (size_t column = 0; column < record.tabStops.size(); ++column) record.tabStops[column] = column % 8 == 0;
}

void ReadConfig(ConfigRecord& record, ConfigFile& file) {
  file.configFound = false;
  file.readError = 0;
  file.programFileSize = 0;
  ResetConfig(record);
  RegularFile settings(file.programPath);
  if (!settings.IsOpen()) {
    // A missing file is the normal first start and leaves readError at 0, so nothing is reported.
    if (settings.Error() != ENOENT) file.readError = settings.Error();
    return;
  }
  file.programFileSize = static_cast<uint32_t>(std::min<uint64_t>(settings.Size(), UINT32_MAX));
  // Without this test the subtraction for the read position below would wrap around on a file
  // shorter than a record.
  if (settings.Size() < ConfigRecord::kSize) return;
  // Read into a copy, so that a failed or short read cannot leave the caller's record half
  // overwritten.
  ConfigRecord stored{};
  const auto bytes = std::span<uint8_t>(reinterpret_cast<uint8_t*>(&stored), ConfigRecord::kSize);
  const int64_t count = settings.ReadAt(settings.Size() - ConfigRecord::kSize, bytes);
  if (count < 0) {
    file.readError = settings.Error();
    return;
  }
  if (count != static_cast<int64_t>(ConfigRecord::kSize)) return;
  if (stored.signature != std::array<char, 2>{'V', 'X'} || stored.version != ConfigRecord::kVersion) return;
  record = stored;
  file.configFound = true;
}

std::string ConfigReadProblem(const ConfigFile& file) {
  if (file.programPath.empty()) return "No home folder is known: the settings are not read and cannot be stored.";
  if (file.readError == 0) return {};
  // The name on a line of its own: the reason stays whole however long it is.
  return "The settings file " + PrintableName(file.programPath) + "\ncannot be used (" + FileErrorText(file.readError) +
         "): the factory settings apply.";
}

int WriteConfig(const ConfigRecord& record, ConfigFile& file) {
  if (file.programPath.empty()) return ENOENT;
  const std::string directory = DirectoryOf(file.programPath);
  if (!MakeDirectories(directory)) return errno != 0 ? errno : ENOTDIR;

  std::vector<uint8_t> bytes;
  if (const int error = ReadKeptBytes(file.programPath, bytes); error != 0) return error;

  // Over the record the last read found, else after the bytes it saw.
  size_t offset = file.configFound && file.programFileSize >= ConfigRecord::kSize
                      ? file.programFileSize - ConfigRecord::kSize
                      : file.programFileSize;
  // The file may have shrunk since it was read, so the offset is held to the bytes there now.
  // Example: 500 foreign bytes and no record give offset 500 and a file of 808 bytes.
  if (offset > bytes.size()) offset = bytes.size();
  if (bytes.size() < offset + ConfigRecord::kSize) bytes.resize(offset + ConfigRecord::kSize);
  std::memcpy(bytes.data() + offset, &record, ConfigRecord::kSize);

  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (const int error = WriteFileReplacing(SaveTarget{file.programPath, {}, true}, text); error != 0) return error;
  // Noted for the next write in the same run: with 808 bytes and a record found, the offset is 808
  // - 308 = 500 again, so the record is overwritten and not appended a second time.
  file.programFileSize = static_cast<uint32_t>(bytes.size());
  file.configFound = true;
  return 0;
}

}  // namespace vx
