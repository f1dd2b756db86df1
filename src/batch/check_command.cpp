#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "batch/file_commands.h"
#include "formats/byte_source.h"
#include "formats/format_detection.h"
#include "formats/sauce_reading.h"
#include "platform/file_errors.h"
#include "platform/file_input.h"
#include "platform/utf8.h"
#include "render/terminal_look.h"

namespace vx::batch {

namespace {

constexpr const char* kCheckUsage = "usage: vellumax check FILE...\n";
// Pictures are far smaller; a larger file is not worth emulating.
constexpr uint64_t kMostFileBytes = uint64_t{64} << 20;

// What the file relies on, or why it cannot be told.
std::string Findings(const std::string& path, bool& failed) {
  const formats::FileFormat& format = ChooseReader(path, nullptr);
  // UTF-8 ANSI is told by its name (the reader's choice may read it as ANSI).
  const std::string_view extension = FileExtension(path);
  const bool utf8 = &format == &formats::kUtf8AnsiFormat || extension == "utf8ans" || extension == "UTF8ANS";
  if (!format.readsAnyExtension && !utf8) {
    return std::string("not a file a terminal shows (") + std::string(format.name) + ")";
  }
  RegularFile file(path);
  failed = true;
  if (!file.IsOpen()) return FileErrorText(file.Error());
  if (file.Size() > kMostFileBytes) return "the file is larger than 64 MiB";
  std::vector<uint8_t> bytes(file.Size());
  if (file.ReadAt(0, bytes) != static_cast<int64_t>(bytes.size())) return FileErrorText(file.Error());
  failed = false;
  MemorySource source(bytes);
  const SauceLayout layout = LocateSauce(source);
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), layout.present ? layout.dataEnd : bytes.size());
  const Reliances reliances =
      FindReliances(data, utf8 ? TextEncoding::Utf8 : TextEncoding::Cp437, layout.present && SauceSaysIce(layout.record));
  return reliances.Any() ? "relies on " + DescribeReliances(reliances) : "shows alike on any terminal";
}

}  // namespace

int RunCheck(std::span<const char* const> arguments) {
  std::vector<std::string> files;
  bool endOfOptions = false;
  for (size_t at = 1; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at] != nullptr ? arguments[at] : "";
    if (endOfOptions || argument.size() < 2 || argument[0] != '-') {
      files.emplace_back(argument);
    } else if (argument == "--") {
      endOfOptions = true;
    } else if (argument == "--help" || argument == "-h") {
      return std::fputs(kCheckUsage, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    } else {
      std::fprintf(stderr, "vellumax: check: unknown option '%s'\n%s", PrintableName(argument).c_str(), kCheckUsage);
      return 2;
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "vellumax: check: no file named\n%s", kCheckUsage);
    return 2;
  }
  int status = 0;
  for (const std::string& path : files) {
    bool failed = false;
    const std::string findings = Findings(path, failed);
    if (failed) {
      std::fprintf(stderr, "vellumax: %s: %s\n", PrintableName(path).c_str(), findings.c_str());
      status = 1;
    } else if (std::printf("%s: %s\n", PrintableName(path).c_str(), findings.c_str()) < 0) {
      return 1;
    }
  }
  return std::fflush(stdout) == 0 ? status : 1;
}

}  // namespace vx::batch
