#include "load/file_selector.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/editor.h"
#include "core/refresh.h"
#include "core/widgets.h"
#include "load/file_list.h"
#include "platform/key_codes.h"
#include "screens/screen_images.h"

namespace vx {

namespace {

// The list area: four columns of 11 entries, 15 cells apart.
constexpr int kListLeft = 10, kListTop = 5, kListWidth = 60;
constexpr int kColumnRows = 11, kVisibleColumns = 4, kColumnSpacing = 15;
constexpr int kPageEntries = kColumnRows * kVisibleColumns;
constexpr int kBarWidth = 15;

constexpr int kInputColumn = 9, kInputRow = 16, kInputCells = 63;
constexpr int kFormatColumn = 13, kFormatRow = 18;
// The listed folder: the empty row above the frame, as wide as the input line.
constexpr int kFolderColumn = 9, kFolderRow = 3, kFolderCells = 63;
// The highlighted entry's whole name, which the list may show cut: the empty
// row under the frame's hints, as wide.
constexpr int kWholeNameColumn = 9, kWholeNameRow = 23, kWholeNameCells = 63;

constexpr uint8_t kDriveAttribute = 15, kDirectoryAttribute = 7, kFileAttribute = 15;
constexpr uint8_t kInputAttribute = 8, kFormatAttribute = 9, kFolderAttribute = 7;
// The input line takes a path or a pattern, spaces and every character but NUL
// included, and scrolls within its 63 cells.
constexpr LineInputRules kInputRules{kMaxPathLength, 0x01, 0xFF, kInputAttribute, kInputCells, kMaxNameLength,
                                    TypedText::Utf8};
constexpr uint8_t kQuestionAttribute = 4, kQuestionNameAttribute = 15;
constexpr uint8_t kBarBit = 0x20;

constexpr std::string_view kDeletePrompt = "DELETE ";
constexpr std::string_view kDeleteQuestion = "? Are You Sure? (Y/N)";

// The format's name as F1 shows it, in cells enough for the longest.
std::string FormatLabel(const formats::FileFormat* format) {
  constexpr size_t kLabelCells = 7;
  std::string label(format != nullptr ? format->name : "Auto");
  label.resize(std::max(label.size(), kLabelCells), ' ');
  return label;
}

// F1 goes through the readers, then back to Auto.
const formats::FileFormat* NextFormat(const formats::FileFormat* format) {
  const std::vector<const formats::FileFormat*> readers = formats::SelectorFormats();
  if (format == nullptr) return readers.front();
  const auto next = std::ranges::find(readers, format) + 1;
  return next >= readers.end() ? nullptr : *next;
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class FileSelector {
 public:
  FileSelector(Editor& editor, std::string_view mask)
      : editor_(editor), screen_(editor.Screen()), typed_(screen_, kInputColumn, kInputRow, kInputRules) {
    const SplitPath split = SplitPattern(mask, CurrentFolder());
    directory_ = split.directory;
    mask_ = split.name;
  }

  FileChoice Run() {
    Rebuild();
    ShowScreen(editor_.Screen(), ScreenImageId::FileSelector);
    DrawFolder();
    DrawList();
    screen_.WriteText(kFormatColumn, kFormatRow, kFormatAttribute, "Auto");
    if (!list_.empty()) SetHighlight(true);
    ClearInputLine();
    SetCursorShape(editor_, TextScreen::kCursorNormal);

    for (;;) {
      const uint16_t key = NextKey(editor_);
      switch (key) {
        case keys::kDown:
        case keys::kPadDown:
          if (Position() + 1 < Count()) MoveTo(Position() + 1);
          break;
        case keys::kUp:
        case keys::kPadUp:
          if (Position() > 0) MoveTo(Position() - 1);
          break;
        case keys::kRight:
        case keys::kPadRight:
          if (!list_.empty() && Position() + 1 != Count()) MoveTo(std::min(Position() + kColumnRows, Count() - 1));
          break;
        case keys::kLeft:
        case keys::kPadLeft:
          // Short of the first column the selection lands on the second entry.
          if (Position() > 0) MoveTo(Position() >= kColumnRows ? Position() - kColumnRows : 1);
          break;
        case keys::kPageDown:
        case keys::kPadPageDown:
          if (!list_.empty() && Position() + 1 != Count()) MoveTo(std::min(Position() + kPageEntries, Count() - 1));
          break;
        case keys::kPageUp:
        case keys::kPadPageUp:
          if (Position() > 0) MoveTo(std::max(Position() - kPageEntries, 0));
          break;
        case keys::kEnter:
        case keys::kPadEnter:
          if (auto chosen = Enter()) return {*chosen, format_};
          break;
        case keys::Alt('d'):
          DeleteSelected();
          break;
        case keys::kF1:
          format_ = NextFormat(format_);
          screen_.WriteText(kFormatColumn, kFormatRow, kFormatAttribute, FormatLabel(format_));
          break;
        case keys::kEscape:
          return {{}, format_};
        default:
          typed_.Take(key);
          break;
      }
    }
  }

 private:
  int Count() const { return static_cast<int>(list_.size()); }
  int Position() const { return pageOffset_ + slot_; }

  void Rebuild() {
    const std::vector<DirectoryItem> items = ReadDirectory(directory_);
    list_ = BuildFileList(AvailableDrives(), items, mask_, editor_.config.sortFileNames != 0);
    DrawFolder();
  }

  // The folder listed, its end in view when it is longer than its place.
  void DrawFolder() {
    std::string shown = ShownTail(directory_, kFolderCells);
    shown.resize(kFolderCells, ' ');
    screen_.WriteText(kFolderColumn, kFolderRow, kFolderAttribute, shown);
  }

  // Entry k of the screen page lies in list column k / 11, row k % 11.
  static int SlotColumn(int slot) { return kListLeft + slot / kColumnRows * kColumnSpacing; }
  static int SlotRow(int slot) { return kListTop + slot % kColumnRows; }

  void DrawList() {
    for (int row = kListTop; row < kListTop + kColumnRows; ++row) screen_.FillCells(kListLeft, row, kListWidth, Cell{0, 0});
    if (list_.empty()) {
      DrawWholeName({});
      screen_.WriteText(kListLeft + 1, kListTop, kFileAttribute, "NO FILES FOUND");
      return;
    }
    const int last = std::min(pageOffset_ + kPageEntries, Count());
    for (int index = pageOffset_; index < last; ++index) {
      const FileListEntry& entry = list_[static_cast<size_t>(index)];
      const uint8_t attribute = entry.kind == FileEntryKind::Drive       ? kDriveAttribute
                                : entry.kind == FileEntryKind::Directory ? kDirectoryAttribute
                                                                         : kFileAttribute;
      const int slot = index - pageOffset_;
      screen_.WriteText(SlotColumn(slot), SlotRow(slot), attribute, ShownName(entry.name));
    }
  }

  // On: the bar's cells get a green background, and the entry's whole name
  // shows under the frame. Off: the background goes.
  void SetHighlight(bool on) {
    for (int cell = 0; cell < kBarWidth; ++cell) {
      uint8_t& attribute = screen_.At(SlotColumn(slot_) + cell, SlotRow(slot_)).attribute;
      attribute = on ? static_cast<uint8_t>(attribute | kBarBit) : static_cast<uint8_t>(attribute & 0x0F);
    }
    if (on) DrawWholeName(list_[static_cast<size_t>(Position())].name);
  }

  void DrawWholeName(std::string_view name) {
    std::string shown = ShownName(name, kWholeNameCells);
    shown.resize(kWholeNameCells, ' ');
    screen_.WriteText(kWholeNameColumn, kWholeNameRow, kFolderAttribute, shown);
  }

  // Puts the selection on entry `position` (from 0), turning the page when it
  // lies on another one. The first visible list column follows the page.
  void MoveTo(int position) {
    SetHighlight(false);
    const int page = position / kPageEntries * kPageEntries;
    slot_ = position - page;
    if (page != pageOffset_) {
      pageOffset_ = page;
      DrawList();
    }
    SetHighlight(true);
  }

  void ResetSelection() {
    pageOffset_ = slot_ = 0;
    DrawList();
    if (!list_.empty()) SetHighlight(true);
  }

  void ClearInputLine() { typed_.Clear(); }

  // Lists `directory` after making it the current folder; a folder that cannot
  // be entered (removed, no permission) leaves the listing as it was.
  void ChangeDirectory(const std::string& directory) {
    if (chdir(directory.c_str()) != 0) {
      ErrorBeep(editor_.platform.speaker);
      return;
    }
    directory_ = CurrentFolder();
    Rebuild();
    ResetSelection();
  }

  // The path chosen, or nothing when the dialog goes on.
  std::optional<std::string> Enter() {
    if (!typed_.Text().empty()) return EnterTyped();
    if (list_.empty()) return std::nullopt;
    const FileListEntry& entry = list_[static_cast<size_t>(Position())];
    switch (entry.kind) {
      case FileEntryKind::Drive:
        ChangeDirectory(DriveDirectory(entry.name));
        return std::nullopt;
      case FileEntryKind::Directory:
        ChangeDirectory(directory_ + entry.name);
        return std::nullopt;
      case FileEntryKind::File:
        break;
    }
    return directory_ + entry.name;
  }

  std::optional<std::string> EnterTyped() {
    const SplitPath split = SplitPattern(typed_.Text(), CurrentFolder());
    if (HasWildcard(split.name)) {
      // A new pattern: listed where it points, the current folder unchanged.
      directory_ = split.directory;
      mask_ = split.name;
      Rebuild();
      ResetSelection();
      ClearInputLine();
      return std::nullopt;
    }
    const std::string path = split.directory + split.name;
    ClearInputLine();
    if (IsDirectory(path)) {
      // A typed folder is walked into, as Enter on its entry would.
      ChangeDirectory(path);
      return std::nullopt;
    }
    return path;
  }

  void DeleteSelected() {
    if (list_.empty() || list_[static_cast<size_t>(Position())].kind != FileEntryKind::File) return;
    const std::string name = list_[static_cast<size_t>(Position())].name;
    ClearInputLine();
    // The question must fit the input line: a long name shows cut.
    const size_t room = kInputCells - kDeletePrompt.size() - kDeleteQuestion.size();
    const std::string shown = ShownName(name, room);
    int column = kInputColumn;
    screen_.WriteText(column, kInputRow, kQuestionAttribute, kDeletePrompt);
    column += static_cast<int>(kDeletePrompt.size());
    screen_.WriteText(column, kInputRow, kQuestionNameAttribute, shown);
    column += static_cast<int>(shown.size());
    screen_.WriteText(column, kInputRow, kQuestionAttribute, kDeleteQuestion);
    editor_.platform.speaker.Tone(200, 50);
    const uint16_t answer = NextKey(editor_);
    if ((answer == keys::CharacterKey('Y') || answer == keys::CharacterKey('y')) && unlink((directory_ + name).c_str()) == 0) {
      Rebuild();
      // The last entry may have gone: the selection comes back to the list's end.
      const int position = std::min(Position(), Count() - 1);
      pageOffset_ = std::max(position, 0) / kPageEntries * kPageEntries;
      slot_ = std::max(position, 0) - pageOffset_;
      DrawList();
      if (!list_.empty()) SetHighlight(true);
    }
    ClearInputLine();
  }

  Editor& editor_;
  TextScreen& screen_;
  std::string directory_;  // the listed folder, ending in "/"
  std::string mask_;
  std::vector<FileListEntry> list_;
  int pageOffset_ = 0;  // a multiple of 44
  int slot_ = 0;        // 0..43 on the page
  TextField typed_;
  const formats::FileFormat* format_ = nullptr;
};

}  // namespace

FileChoice SelectFile(Editor& editor, std::string_view mask) { return FileSelector(editor, mask).Run(); }

}  // namespace vx
