#include "config/config_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/file_output.h"

namespace vx {

namespace {

constexpr std::string_view kDefaultGroup = "Quib Productions";
constexpr std::string_view kDefaultExtensions[] = {"ANS", "ASC", "BIN", "PAS", "C", "OBJ", "PCB", "ANS", "ASM"};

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
  if (parent != directory && !MakeDirectories(parent)) return false;
  return mkdir(directory.c_str(), 0755) == 0 || errno == EEXIST;
}

// Reads the whole file; false with errno set when it exists but cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, bool& exists) {
  bytes.clear();
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  exists = descriptor >= 0;
  if (!exists) return errno == ENOENT;
  bool ok = true;
  uint8_t buffer[4096];
  for (;;) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  const int saved = errno;
  close(descriptor);
  errno = saved;
  return ok;
}

}  // namespace

std::string DefaultConfigPath() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (configHome != nullptr && configHome[0] == '/') {
    base = configHome;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr && home[0] != '\0' ? home : ".") + "/.config";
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
  record.defaultSaveMethod = static_cast<uint8_t>(SaveMethod::Ansi);
  record.defaultSavePreparation = 0;
  record.defaultCharsPerLine = 0;
  record.ansiLength = 2;
  record.guessFileName = 0;
  record.backupFormat = 1;
  record.autoSauce = 0;
  record.defaultSauceAuthor.fill(0);
  record.defaultSauceGroup.fill(0);
  std::memcpy(record.defaultSauceGroup.data(), kDefaultGroup.data(), kDefaultGroup.size());
  for (size_t i = 0; i < record.extensions.size(); ++i) record.extensions[i].Assign(kDefaultExtensions[i]);
  record.startAnsiWithDefaultColor = 1;
  record.endAnsiWithDefaultColor = 1;
  record.asciiSaveMethod = 0;
  record.ansiEofCharacter = 2;
  record.writeTabSetup = 0;
  record.vgaResolution = 0;
  record.swapPath.Assign("");
  for (size_t column = 0; column < record.tabStops.size(); ++column) record.tabStops[column] = column % 8 == 0;
}

void ReadConfig(ConfigRecord& record, ConfigFile& file) {
  file.configFound = false;
  std::vector<uint8_t> bytes;
  bool exists = false;
  if (!ReadWholeFile(file.programPath, bytes, exists) || !exists) {
    ResetConfig(record);
    return;
  }
  file.programFileSize = static_cast<uint32_t>(bytes.size());
  if (bytes.size() < ConfigRecord::kSize) {
    ResetConfig(record);
    return;
  }
  std::memcpy(&record, bytes.data() + bytes.size() - ConfigRecord::kSize, ConfigRecord::kSize);
  if (record.signature != std::array<char, 2>{'V', 'X'} || record.version != ConfigRecord::kVersion) {
    ResetConfig(record);
    return;
  }
  file.configFound = true;
}

int WriteConfig(const ConfigRecord& record, ConfigFile& file) {
  const std::string directory = DirectoryOf(file.programPath);
  if (!MakeDirectories(directory)) return errno != 0 ? errno : ENOTDIR;

  std::vector<uint8_t> bytes;
  bool exists = false;
  if (!ReadWholeFile(file.programPath, bytes, exists)) return errno;

  // Over the record the last read found, else after the bytes it saw.
  size_t offset = file.configFound && file.programFileSize >= ConfigRecord::kSize
                      ? file.programFileSize - ConfigRecord::kSize
                      : file.programFileSize;
  if (!exists || offset > bytes.size()) offset = bytes.size();
  if (bytes.size() < offset + ConfigRecord::kSize) bytes.resize(offset + ConfigRecord::kSize);
  std::memcpy(bytes.data() + offset, &record, ConfigRecord::kSize);

  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (const int error = WriteFileReplacing(SaveTarget{file.programPath, {}, true}, text); error != 0) return error;
  file.programFileSize = static_cast<uint32_t>(bytes.size());
  file.configFound = true;
  return 0;
}

}  // namespace vx
