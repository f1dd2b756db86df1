#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "platform/page_memory.h"
#include "platform/xms.h"

namespace vx {

// What to do with unsaved work when the program is killed, loses its terminal
// or crashes: every page of a page store that is marked modified is written as
// binary cells with a SAUCE record to a new file of its own, and the names of
// the files are added to a list beside them for the next start to report.
//
// The write runs inside a signal handler, where nothing may allocate or take a
// lock: it reads the page store and the extended memory as they stand (plain
// memory), fills buffers that belong to the plan, and uses only system calls
// that a handler may make (mkdir, open, write, fsync, close, clock_gettime).
// Everything else (the folder, the file name, the records) is prepared by the
// program beforehand, while it runs normally.
class RecoveryPlan {
 public:
  static constexpr size_t kPathSize = 4096;
  // The bytes of a file's name kept in the recovery file's name.
  static constexpr size_t kNameSize = 128;
  static constexpr std::string_view kListName = "recovered.list";

  RecoveryPlan() = default;
  RecoveryPlan(const RecoveryPlan&) = delete;
  RecoveryPlan& operator=(const RecoveryPlan&) = delete;

  // The folder the files go to; it is made when missing. A path too long for
  // the plan leaves nothing to write.
  void SetFolder(std::string_view folder);
  // The pages to keep an eye on; null for none (before set-up, after the
  // memory is released).
  void Watch(const PageStore* store, const XmsDriver* xms);
  // The name the pages' file has, for the names of the recovery files; only
  // its last component is used. Empty: "unnamed".
  void SetFileName(std::string_view path);
  // The record of page `page` (1-based) as the binary writer completes it;
  // the write sets its date, file size, line count and comment count.
  void SetSauce(int page, const SauceRecord& record);
  // Seconds east of UTC of the local time, for the date in the names.
  void SetUtcOffset(long seconds) { utcOffset_ = seconds; }

  // Writes every modified page; returns the number of files written.
  // Async-signal-safe. `now` is the time to name the files by; -1: the clock's.
  int WriteModifiedPages(std::time_t now = -1);

  // The path of the file written last, for tests ("" before any).
  std::string_view LastWritten() const { return {written_.data(), writtenLength_}; }

 private:
  struct LocalTime {
    int year, month, day, hour, minute;
  };

  bool WritePage(int page, const LocalTime& time);
  // The page's line `line`: in the working lines when it is the current page,
  // else in its extended memory slot; null when it cannot be found.
  const Cell* PageLine(int page, int line) const;
  int LastUsedLine(int page) const;
  // Opens a new file named for the page, never one that exists: a number is
  // added to the name until one is free. -1 when none can be made.
  int CreateFile(int page, const LocalTime& time);
  bool WriteCells(int fd, int page, int lines);
  bool WriteTail(int fd, int page, int lines, const LocalTime& time);
  bool Flush(int fd);
  bool Put(int fd, const void* bytes, size_t length);
  void NoteWritten();
  void MakeFolder();
  LocalTime ToLocal(std::time_t now) const;

  std::array<char, kPathSize> folder_{};
  size_t folderLength_ = 0;
  std::array<char, kNameSize> name_{};
  size_t nameLength_ = 0;
  const PageStore* store_ = nullptr;
  const XmsDriver* xms_ = nullptr;
  std::array<SauceRecord, PageStore::kMaxPages> records_{};
  long utcOffset_ = 0;

  // Working room of the write itself.
  std::array<char, kPathSize + kNameSize + 64> path_{};
  std::array<char, kPathSize + kNameSize + 64> written_{};
  size_t writtenLength_ = 0;
  std::array<uint8_t, 16384> buffer_{};
  size_t buffered_ = 0;
};

}  // namespace vx
