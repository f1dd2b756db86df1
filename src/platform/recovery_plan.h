#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "platform/page_memory.h"
#include "platform/xms.h"

namespace vx {

// What to do with unsaved work when the program is killed, loses its terminal
// or crashes: every page of a page store that is marked modified is written as
// binary cells with the tail the program prepared for it (a record of the
// page's format) to a new file of its own, and the names of the files are
// added to a list in the settings folder for the next start to report.
//
// Each file goes to the first folder that takes it whole: the settings folder
// (made when missing), then the fallback folders in their order. A write that
// fails removes what it wrote and tries the next folder. What became of each
// page is kept as a short report for the user, written once the terminal is
// theirs again.
//
// The write runs inside a signal handler, where nothing may allocate or take a
// lock: it reads the page store and the extended memory as they stand (plain
// memory, and the pages' marks where the program keeps them), fills buffers
// that belong to the plan, and uses only system calls
// that a handler may make (mkdir, open, write, fstat, fsync, close, unlink,
// clock_gettime). Everything else (the folders, the file name, the records) is
// prepared by the program beforehand, while it runs normally.
class RecoveryPlan {
 public:
  static constexpr size_t kPathSize = 4096;
  // The bytes of a file's name kept in the recovery file's name.
  static constexpr size_t kNameSize = 128;
  static constexpr std::string_view kListName = "recovered.list";
  // The settings folder and up to three fallback folders.
  static constexpr size_t kFolders = 4;
  // The bytes of the tail that ends each page's file.
  static constexpr size_t kTailSize = 128;

  // What follows a page's cells in its file: a mark, then the page's comment
  // lines after a head of theirs (when it has any), then its tail (SetTail),
  // into which the write puts what only it knows at these offsets; a field
  // that does not lie within the tail (offset -1) is left as prepared. The texts must outlive the plan
  // (literals).
  struct FileLayout {
    std::string_view cellsEnd;      // counted in the file size
    std::string_view commentsHead;  // not counted
    size_t commentLineSize = 1;     // the comments go in whole lines, 255 at most
    int dateAt = -1;                // 8 digits: year, month, day
    int fileSizeAt = -1;            // 4 bytes, little-endian: the cells and the mark after them
    int lineCountAt = -1;           // 2 bytes, little-endian
    int commentCountAt = -1;        // 1 byte: the comment lines written
  };

  // A page that leaving the current block mode with ESC would put back from
  // the snapshot (the store's undo lines): the page a block was lifted from for
  // a move, or the page a file is being placed on as a block. The rectangle is
  // a lifted block's source in the snapshot, which its flips have turned; it is
  // written turned back.
  struct SnapshotPage {
    int page = 0;  // 0: none
    int left = 0;
    int top = 0;
    int width = 0;  // 0: nothing turned
    int height = 0;
    bool flippedX = false;
    bool flippedY = false;
    bool mirroredX = false;
    bool mirroredY = false;
    friend bool operator==(const SnapshotPage&, const SnapshotPage&) = default;
  };

  RecoveryPlan() = default;
  RecoveryPlan(const RecoveryPlan&) = delete;
  RecoveryPlan& operator=(const RecoveryPlan&) = delete;

  // The settings folder: the files go there first, and the list of them goes
  // there only; it is made when missing. A path too long for the plan leaves it
  // out.
  void SetFolder(std::string_view folder);
  // Where a file goes that the settings folder does not take, in this order;
  // none made when missing. Empty names, names too long and repeats are passed
  // over.
  void SetFallbackFolders(std::initializer_list<std::string_view> folders);
  // The pages to keep an eye on; null for none (before set-up, after the
  // memory is released).
  void Watch(const PageStore* store, const XmsDriver* xms);
  // Where the program keeps page `page`'s (1-based) marks, read when the
  // write runs: the page is written when `*modified` is not 0, with the
  // comment lines `*comments` holds. Both live as long as the plan watches;
  // a page without them is not written.
  void WatchPage(int page, const uint8_t* modified, const std::vector<uint8_t>* comments);
  void SetFileLayout(const FileLayout& layout) { layout_ = layout; }
  // The name the pages' file has, for the names of the recovery files; only
  // its last component is used. Empty: "unnamed".
  void SetFileName(std::string_view path);
  // The tail of page `page` (1-based)'s file, as the program prepares it; the
  // write puts in the fields of the layout.
  void SetTail(int page, std::span<const uint8_t, kTailSize> tail);
  // Seconds east of UTC of the local time, for the date in the names.
  void SetUtcOffset(long seconds) { utcOffset_ = seconds; }
  // The page to write from the snapshot; page 0 for none.
  void SetSnapshotPage(const SnapshotPage& page) { snapshotPage_ = page; }

  // Writes every modified page; returns the number of files written.
  // Async-signal-safe. `now` is the time to name the files by; -1: the clock's.
  int WriteModifiedPages(std::time_t now = -1);

  // The path of the file written last, for tests ("" before any).
  std::string_view LastWritten() const { return {written_.data(), writtenLength_}; }
  // Where the last WriteModifiedPages put each page, or that it could not,
  // one line each, fit for a terminal; "" when it had nothing to write.
  std::string_view Report() const { return {report_.data(), reportLength_}; }
  // Writes the report to `fd`. Async-signal-safe.
  void WriteReport(int fd) const;

 private:
  struct LocalTime {
    int year, month, day, hour, minute;
  };

  struct Folder {
    std::array<char, kPathSize> path{};
    size_t length = 0;
    std::string_view View() const { return {path.data(), length}; }
  };

  bool IsModified(int page) const;
  bool WritePage(int page, const LocalTime& time);
  // Writes the whole file into `folder`; a file begun and not completed is
  // removed again.
  bool WritePageInto(const Folder& folder, int page, const LocalTime& time);
  // The page's line `line`: in the working lines when it is the current page,
  // else in its extended memory slot, or in the snapshot for the snapshot page;
  // null when it cannot be found.
  const Cell* PageLine(int page, int line);
  // The snapshot's line with the turned cells turned back, in `line_`.
  const Cell* SnapshotLine(int line);
  int LastUsedLine(int page);
  // Opens a new file named for the page in `folder`, never one that exists: a
  // number is added to the name until one is free. -1 when none can be made.
  int CreateFile(const Folder& folder, int page, const LocalTime& time);
  bool WriteCells(int fd, int page, int lines);
  bool WriteTail(int fd, int page, int lines, const LocalTime& time);
  bool Flush(int fd);
  bool Put(int fd, const void* bytes, size_t length);
  void NoteWritten();
  void MakeFolder();
  void ReportWritten();
  void ReportLost(int page);
  LocalTime ToLocal(std::time_t now) const;

  // The settings folder first, then the fallbacks.
  std::array<Folder, kFolders> folders_{};
  std::array<char, kNameSize> name_{};
  size_t nameLength_ = 0;
  const PageStore* store_ = nullptr;
  const XmsDriver* xms_ = nullptr;
  std::array<std::array<uint8_t, kTailSize>, PageStore::kMaxPages> tails_{};
  std::array<const uint8_t*, PageStore::kMaxPages> modified_{};
  std::array<const std::vector<uint8_t>*, PageStore::kMaxPages> comments_{};
  FileLayout layout_;
  long utcOffset_ = 0;
  SnapshotPage snapshotPage_;

  // Working room of the write itself.
  std::array<char, kPathSize + kNameSize + 64> path_{};
  std::array<char, kPathSize + kNameSize + 64> written_{};
  size_t writtenLength_ = 0;
  std::array<uint8_t, 16384> buffer_{};
  size_t buffered_ = 0;
  std::array<Cell, 160> line_{};
  std::array<char, PageStore::kMaxPages * (kPathSize + kNameSize + 80) + 80> report_{};
  size_t reportLength_ = 0;
  bool reportHeaded_ = false;
};

}  // namespace vx
