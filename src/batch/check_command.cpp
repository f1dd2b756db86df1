/*
 * Tells, for each named file, which terminal-dependent features its text relies on. RunCheck reads
 * the arguments and passes the paths one by one to Findings, which loads a file whole, settles its
 * format and encoding, and scans the bytes before any SAUCE record. Findings returns one sentence
 * either way; its `failed` flag decides whether that goes to stdout or stderr.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "batch/file_commands.h"
#include "formats/byte_source.h"
#include "formats/format_detection.h"
#include "formats/sauce_reading.h"
#include "formats/utf8_ansi_loader.h"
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
  RegularFile file(path);
  // Set before the checks, so that each early return below counts as a failure; cleared once the
  // whole file is in memory.
  failed = true;
  if (!file.IsOpen()) return FileErrorText(file.Error());
  // Checked before the buffer is allocated, since the size sets how much memory is taken.
  if (file.Size() > kMostFileBytes) return "the file is larger than 64 MiB";
  std::vector<uint8_t> bytes(file.Size());
  if (file.ReadAt(0, bytes) != static_cast<int64_t>(bytes.size())) return FileErrorText(file.Error());
  failed = false;
  // The file is what the editor's load would take it for: UTF-8 text by its
  // row, or an ANSI file that holds UTF-8, as the ANSI row's reader tells.
  MemorySource source(bytes);
  const formats::FileFormat& format = ChooseReader(path, nullptr, source);
  const bool utf8 = &format == &formats::kUtf8AnsiFormat || (format.readsAnyExtension && IsUtf8Text(source));
  // This is an answer, not a failure: `failed` is already false, so the line goes to stdout and
  // the exit code stays 0.
  if (!format.readsAnyExtension && !utf8) {
    return std::string("not a file a terminal shows (") + std::string(format.name) + ")";
  }
  const SauceLayout layout = LocateSauce(source);
  // The scan stops at dataEnd, so that the record's own bytes are not taken for picture text.
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), layout.present ? layout.dataEnd : bytes.size());
  const Reliances reliances =
      FindReliances(data, utf8 ? TextEncoding::Utf8 : TextEncoding::Cp437, layout.present && SauceSaysIce(layout.record));
  return reliances.Any() ? "relies on " + DescribeReliances(reliances) : "shows alike on any terminal";
}

}  // namespace

int RunCheck(std::span<const char* const> arguments) {
  const FileArguments read = ReadFileArguments(
      arguments, [](std::string_view name, const OptionValue&) { return "unknown option '" + std::string(name) + "'"; });
  if (read.help) return PrintUsage(kCheckUsage) ? 0 : 1;
  const std::string mistake = !read.mistake.empty() ? read.mistake : read.files.empty() ? "no file named" : "";
  if (!mistake.empty()) {
    std::fprintf(stderr, "vellumax: check: %s\n%s", PrintableName(mistake).c_str(), kCheckUsage);
    return 2;
  }
  const std::vector<std::string>& files = read.files;
  int status = 0;
  // A failed file does not end the loop: with one good and one missing file, both get a line and
  // the result is 1.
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
  // Buffered output may fail only here, which gives 1 even when every file was read.
  return std::fflush(stdout) == 0 ? status : 1;
}

}  // namespace vx::batch
