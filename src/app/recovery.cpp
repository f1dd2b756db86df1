#include "app/recovery.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "formats/sauce.h"
#include "platform/file_input.h"
#include "platform/home_folder.h"
#include "platform/recovery_plan.h"
#include "platform/utf8.h"

namespace vx {

namespace {

// The settings folder, whole: the editor may change its working folder.
std::string RecoveryFolder(const Editor& editor) {
  const std::string& settings = editor.configFile.programPath;
  const size_t slash = settings.find_last_of('/');
  if (settings.empty()) return {};
  std::string folder = slash == std::string::npos ? "." : settings.substr(0, slash == 0 ? 1 : slash);
  if (folder.front() != '/' && !editor.state.startDirectory.empty()) folder = editor.state.startDirectory + "/" + folder;
  return folder;
}

long LocalUtcOffset() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

std::string RecoveryList(const Editor& editor) {
  const std::string folder = RecoveryFolder(editor);
  return folder.empty() ? std::string() : folder + "/" + std::string(RecoveryPlan::kListName);
}

// More than any list of recovered files a run writes: one that has grown
// past it (runs that ended badly, one after another, never started again) is
// reported by its newest entries.
constexpr uint64_t kMostListBytes = 64 * 1024;

// The page ESC would put back from the snapshot in the current block mode:
// the page a block is moved from (the block back in place, its flips undone),
// or the page a file is placed on as a block (as it was before the load).
RecoveryPlan::SnapshotPage SnapshotPage(const Editor& editor) {
  const EditorState& state = editor.state;
  switch (state.editMode) {
    case EditMode::BlockMove: {
      if (state.blockPage < 1 || state.blockPage > editor.pages.pageCount) return {};
      const BlockFlags flags = state.blockFlags;
      return {state.blockPage, state.blockLeft, state.blockTop, state.floatWidth, state.floatHeight,
              flags.flippedX, flags.flippedY, flags.mirroredX, flags.mirroredY};
    }
    case EditMode::BlockLoad:
      return {.page = editor.pages.currentPage};
    default:
      return {};
  }
}

// A page's file is a binary picture with its SAUCE record: the end-of-file
// mark after the cells, the comment block, and the record, whose date, file
// size, line count and comment count the write fills in.
constexpr RecoveryPlan::FileLayout kBinaryWithSauce{
    "\x1A", sauce::kCommentsId, sauce::kCommentLineSize, sauce::kDate, sauce::kFileSize, sauce::kTInfo2,
    sauce::kComments};

}  // namespace

void StartRecovery(Editor& editor) {
  RecoveryPlan& plan = editor.platform.recovery;
  plan.SetFolder(RecoveryFolder(editor));
  // Where the settings folder cannot take the work: the home folder, the
  // folder the editor was started in, and the one every system has.
  plan.SetFallbackFolders({HomeFolder(), editor.state.startDirectory, "/tmp"});
  plan.SetFileLayout(kBinaryWithSauce);
  KeepRecoveryPlan(editor);
  for (int page = 1; page <= PageStore::kMaxPages; ++page) {
    const PageInfo& info = editor.pageInfo[static_cast<size_t>(page - 1)];
    plan.WatchPage(page, &info.modified, &info.sauceComments);
  }
  plan.Watch(&editor.pages, &editor.platform.xms);
}

void KeepRecoveryPlan(Editor& editor) {
  RecoveryPlan& plan = editor.platform.recovery;
  plan.SetFileName(editor.state.currentFileName);
  plan.SetUtcOffset(LocalUtcOffset());
  for (int page = 1; page <= editor.pages.pageCount; ++page) {
    SauceRecord record = editor.pageInfo[static_cast<size_t>(page - 1)].sauce;
    // Size, lines, date and comments are the write's to fill in.
    CompleteSauce(record, SauceFacts{&formats::kBinaryFormat, editor.state.canvasWidth, 0, 0, SauceDate{},
                                     !editor.state.blinkMode, 0});
    plan.SetTail(page, record.bytes);
  }
  plan.SetSnapshotPage(SnapshotPage(editor));
}

void StopRecovery(Editor& editor) { editor.platform.recovery.Watch(nullptr, nullptr); }

void ReportRecoveredWork(Editor& editor) {
  const std::string list = RecoveryList(editor);
  if (list.empty()) return;
  // Only a regular file of ours: a link planted in its place is not followed.
  RegularFile file(list, RegularFile::Links::Refuse);
  if (!file.IsOpen() || file.Size() == 0) return;
  // A list longer than any run writes is read from its end: its newest entries.
  const bool cut = file.Size() > kMostListBytes;
  const uint64_t start = cut ? file.Size() - kMostListBytes : 0;
  std::string names(std::min(file.Size(), kMostListBytes), '\0');
  const int64_t read =
      file.ReadAt(start, std::span<uint8_t>(reinterpret_cast<uint8_t*>(names.data()), names.size()));
  if (read <= 0) return;
  names.resize(static_cast<size_t>(read));
  // The first line of a list read from its end is cut; its end is no name.
  if (cut) names.erase(0, names.find('\n') == std::string::npos ? names.size() : names.find('\n') + 1);
  if (!names.empty() && names.back() != '\n') names += '\n';
  std::string report = "Work not saved when Vellumax last ended was kept in:\n";
  if (cut) report += "  (more than the list could hold: the newest are named)\n";
  for (size_t begin = 0; begin < names.size();) {
    const size_t end = names.find('\n', begin);
    if (end > begin) report += "  " + PrintableName(names.substr(begin, end - begin)) + "\n";
    begin = end + 1;
  }
  // Reported once: the files themselves stay until the user removes them.
  unlink(list.c_str());
  report += "Alt+L lists them first. Press a key to go on.\n";
  editor.platform.host.ConsoleWrite(report);
  editor.recoveredWorkFolder = RecoveryFolder(editor);
  editor.platform.host.ConsoleWaitForKey();
}

}  // namespace vx
