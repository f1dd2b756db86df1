/*
 * Writes the modified pages to recovery files while the program is ending, working from fixed
 * buffers and plain system calls. The setters run beforehand and keep folders, file name and
 * tails, plus pointers to the live pages. WriteModifiedPages then tries the folders in turn for
 * each modified page until one holds a complete file, notes its name in a list in the first folder
 * and adds a line to the report, which WriteReport sends out. The members path_, written_, buffer_
 * and line_ are scratch space shared by these steps, so two writes must not overlap.
 */
#include "platform/recovery_plan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/cp437.h"

namespace vx {

namespace {

// Text put together in a fixed buffer; what does not fit is dropped and the
// text marked as cut, so that a cut name is never used.
class Appender {
 public:
  // `capacity` must be at least 1, because the terminator needs a place even when no text fits.
  Appender(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}

  Appender& Text(std::string_view text) {
    for (const char c : text) Char(c);
    return *this;
  }
  Appender& Char(char c) {
    // One byte stays free for the terminator: a buffer of 4 takes 3 characters, and the fourth
    // marks the text as cut.
    if (length_ + 1 < capacity_) {
      buffer_[length_++] = c;
    } else {
      cut_ = true;
    }
    buffer_[std::min(length_, capacity_ - 1)] = '\0';
    return *this;
  }
  // `value` (0 or more) in decimal, with zeros in front to `digits` places.
  Appender& Number(long value, int digits = 1) {
    char text[24];
    // Digits come out lowest first and are then read backwards: 7 with two places is stored as
    // '7', '0' and written as "07". The do loop gives 0 its one digit.
    int count = 0;
    do {
      text[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0 && count < 20);
    while (count < digits && count < 20) text[count++] = '0';
    while (count > 0) Char(text[--count]);
    return *this;
  }
  // Text for a terminal: control characters (C0, DEL, and C1 as UTF-8 writes
  // them) show as '?', so that no name can send the terminal a command.
  Appender& Printable(std::string_view text) {
    for (size_t at = 0; at < text.size(); ++at) {
      const auto byte = static_cast<uint8_t>(text[at]);
      // C1 controls are the pairs C2 80 to C2 9F. Both bytes become a single '?', while a pair
      // such as C2 A9 passes unchanged.
      const bool c1 = byte == 0xC2 && at + 1 < text.size() && (static_cast<uint8_t>(text[at + 1]) & 0xE0) == 0x80;
      if (c1) ++at;
      Char(byte < 0x20 || byte == 0x7F || c1 ? '?' : text[at]);
    }
    return *this;
  }
  size_t Length() const { return length_; }
  bool Cut() const { return cut_; }

 private:
  char* buffer_;
  size_t capacity_;
  size_t length_ = 0;
  bool cut_ = false;
};

// A write may take just part of the bytes, so the loop goes on with the rest. A result of 0 counts
// as failure, since repeating it might never end.
bool WriteAll(int fd, const void* bytes, size_t length) {
  const char* at = static_cast<const char*>(bytes);
  while (length > 0) {
    const ssize_t written = write(fd, at, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

// Fills the field from its right end without a terminator: 5 in two digits gives "05", and higher
// digits that do not fit are lost.
void PutDigits(uint8_t* field, long value, int digits) {
  for (int i = digits - 1; i >= 0; --i) {
    field[i] = static_cast<uint8_t>('0' + value % 10);
    value /= 10;
  }
}

// Lowest byte first: 500 in two bytes is F4 01.
void PutLittleEndian(uint8_t* field, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) field[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool IsBlankLine(const Cell* line, int width) {
  if (line == nullptr) return true;
  for (int column = 0; column < width; ++column) {
    if (line[column] != kBlankCell) return false;
  }
  return true;
}

// Whether a field of `size` bytes at `offset` lies within a page's tail.
bool InTail(int offset, int size) {
  // A negative offset fails here, so WriteTail skips that field.
  return offset >= 0 && static_cast<size_t>(offset + size) <= RecoveryPlan::kTailSize;
}

constexpr std::string_view kWrittenHeading = "Work not saved when Vellumax ended was kept in:\n";

// Keeps the folder without trailing slashes, though "/" itself stays. A name too long for the
// buffer is stored as length 0, which the writers treat as no folder, rather than cut to a
// different path.
void KeepFolder(std::array<char, RecoveryPlan::kPathSize>& path, size_t& length, std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  // Room is kept for the file's own name after the folder's.
  if (folder.size() >= RecoveryPlan::kPathSize) folder = {};
  std::copy(folder.begin(), folder.end(), path.begin());
  length = folder.size();
}

}  // namespace

void RecoveryPlan::SetFolder(std::string_view folder) { KeepFolder(folders_[0].path, folders_[0].length, folder); }

// Slot 0 belongs to SetFolder. Call that first, because repeated names are looked for among the
// slots as they are now.
void RecoveryPlan::SetFallbackFolders(std::initializer_list<std::string_view> folders) {
  size_t next = 1;
  for (std::string_view folder : folders) {
    if (next == kFolders) break;
    Folder& kept = folders_[next];
    KeepFolder(kept.path, kept.length, folder);
    if (kept.length == 0) continue;
    bool repeated = false;
    for (size_t earlier = 0; earlier < next; ++earlier) repeated = repeated || folders_[earlier].View() == kept.View();
    // A repeated folder does not advance `next`, so the following one overwrites it.
    if (!repeated) ++next;
  }
  // Clears the slots left from an earlier call, and a repeated folder still lying in the last one
  // tried.
  for (; next < kFolders; ++next) folders_[next].length = 0;
}

// Keeps the pointers without copying, so both objects must outlive the plan's use of them. A null
// store makes WriteModifiedPages write nothing.
void RecoveryPlan::Watch(const PageStore* store, const XmsDriver* xms) {
  store_ = store;
  xms_ = xms;
}

// Keeps the last component: "art/logo.bin" becomes "logo.bin", and "art/" becomes "unnamed".
void RecoveryPlan::SetFileName(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.empty()) name = "unnamed";
  if (name.size() > kNameSize) {
    name = name.substr(0, kNameSize);
    // A cut name ends before a character, never in the middle of one.
    while (!name.empty() && (static_cast<uint8_t>(name.back()) & 0xC0) == 0x80) name.remove_suffix(1);
    // The lead byte goes as well, since its continuation bytes have just been removed. A character
    // that ended exactly at the limit is dropped too.
    if (!name.empty() && static_cast<uint8_t>(name.back()) >= 0xC0) name.remove_suffix(1);
  }
  // Control bytes would make an awkward file name and break the list of
  // recovered files, one name a line.
  std::transform(name.begin(), name.end(), name_.begin(),
                 [](char c) { return static_cast<uint8_t>(c) < 0x20 || c == 0x7F ? '_' : c; });
  nameLength_ = name.size();
}

// Pages count from 1. The tail is copied, so a later change to it needs another call.
void RecoveryPlan::SetTail(int page, std::span<const uint8_t, kTailSize> tail) {
  if (page < 1 || page > PageStore::kMaxPages) return;
  std::copy(tail.begin(), tail.end(), tails_[static_cast<size_t>(page - 1)].begin());
}

// Flag and comments are read when the page is written, so they are current then; both must stay
// alive until replaced.
void RecoveryPlan::WatchPage(int page, const uint8_t* modified, const std::vector<uint8_t>* comments) {
  if (page < 1 || page > PageStore::kMaxPages) return;
  modified_[static_cast<size_t>(page - 1)] = modified;
  comments_[static_cast<size_t>(page - 1)] = comments;
}

// Does no range check: `page` must be 1 to kMaxPages, which the clamp in WriteModifiedPages
// ensures. A null flag counts as unmodified.
bool RecoveryPlan::IsModified(int page) const {
  const uint8_t* modified = modified_[static_cast<size_t>(page - 1)];
  return modified != nullptr && *modified != 0;
}

RecoveryPlan::LocalTime RecoveryPlan::ToLocal(std::time_t now) const {
  // The days since 1970-01-01 to a date of the Gregorian calendar, counted in
  // eras of 400 years that begin on a 1st of March.
  const long long seconds = static_cast<long long>(now) + utcOffset_;
  long long days = seconds / 86400;
  long long rest = seconds % 86400;
  // Division rounds toward zero, so times before 1970 need a step back: -1 second gives day 0 and
  // rest -1, which becomes day -1 and 86399, or 23:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Moves day 0 from 1970-01-01 to 0000-03-01. For time 0 with no offset this gives era 4, day
  // 135080 of the era, year 369 and day 306 of that year, which comes out as 1 January 1970.
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Starting in March puts the leap day at the year's end, so the month lengths follow a fixed
  // pattern of 153 days in five months.
  const long long monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  // January and February still belong to the previous March-based year, hence the 1 added.
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {std::clamp(year, 0, 9999), month, day, static_cast<int>(rest / 3600), static_cast<int>(rest % 3600 / 60)};
}

// Returns how many pages were written. The report is emptied first, so it describes this call
// alone.
int RecoveryPlan::WriteModifiedPages(std::time_t now) {
  const PageStore* store = store_;
  reportLength_ = 0;
  reportHeaded_ = false;
  bool anywhere = false;
  for (const Folder& folder : folders_) anywhere = anywhere || folder.length > 0;
  if (store == nullptr || !anywhere) return 0;
  // -1 stands for the present time.
  if (now == -1) {
    timespec clock{};
    clock_gettime(CLOCK_REALTIME, &clock);
    now = clock.tv_sec;
  }
  const LocalTime time = ToLocal(now);
  // The page number indexes arrays of kMaxPages entries, so the count must not exceed them.
  const int pages = std::clamp(store->pageCount, 0, PageStore::kMaxPages);
  bool folderMade = false;
  int written = 0;
  for (int page = 1; page <= pages; ++page) {
    if (!IsModified(page)) continue;
    // Waits for the first modified page, so a run with nothing to save makes no folder.
    if (!folderMade) MakeFolder();
    folderMade = true;
    if (WritePage(page, time)) {
      ++written;
      ReportWritten();
    } else {
      ReportLost(page);
    }
  }
  return written;
}

// Makes the first folder and its parents by ending the path at each slash in turn. Errors are
// ignored: a folder that exists is fine, and a real failure shows when CreateFile cannot open its
// file. Fallback folders are not made.
void RecoveryPlan::MakeFolder() {
  const Folder& settings = folders_[0];
  if (settings.length == 0) return;
  std::memcpy(path_.data(), settings.path.data(), settings.length);
  path_[settings.length] = '\0';
  for (size_t at = 1; at < settings.length; ++at) {
    if (path_[at] != '/') continue;
    path_[at] = '\0';
    mkdir(path_.data(), 0755);
    path_[at] = '/';
  }
  mkdir(path_.data(), 0755);
}

// Finds a line in the undo snapshot, the working page or extended memory. Null means there are no
// cells to read, and callers treat that as a blank line. A snapshot line may lie in line_, where
// the next call can overwrite it.
const Cell* RecoveryPlan::PageLine(int page, int line) {
  const PageStore& store = *store_;
  // This test comes before the current page's, because the snapshot page may be the current one
  // and must then be read from the undo lines.
  if (page == snapshotPage_.page) return SnapshotLine(line);
  if (page == store.currentPage) return store.workingLines[line];
  if (xms_ == nullptr || page > store.xmsPageCount) return nullptr;
  const CanvasGeometry geometry = store.geometry;
  const int perQuarter = geometry.Lines() / PageStore::kQuarters;
  // Fewer than four lines would divide by zero, and lines left over by the division have no block.
  if (perQuarter <= 0 || line / perQuarter >= PageStore::kQuarters) return nullptr;
  const uint16_t handle = store.xmsSlots[static_cast<size_t>(page - 1)][static_cast<size_t>(line / perQuarter)];
  const std::span<const uint8_t> block = xms_->BlockBytes(handle);
  const size_t offset = static_cast<size_t>(line % perQuarter) * static_cast<size_t>(geometry.LineBytes());
  if (offset + static_cast<size_t>(geometry.LineBytes()) > block.size()) return nullptr;
  return reinterpret_cast<const Cell*>(block.data() + offset);
}

// The flips as the floating block's ESC undoes them, one after the other: X
// reverses the columns, Y the rows, V the columns and each character through
// the vertical mirror, W the rows and each character through the horizontal
// one.
const Cell* RecoveryPlan::SnapshotLine(int line) {
  const PageStore& store = *store_;
  const Cell* snapshot = store.undoLines[line];
  const SnapshotPage& turned = snapshotPage_;
  const int width = std::min(store.geometry.canvasWidth, static_cast<int>(line_.size()));
  // Outside the turned block the undo line is returned directly, without a copy.
  if (snapshot == nullptr || turned.width <= 0 || line < turned.top || line >= turned.top + turned.height) {
    return snapshot;
  }
  // A block reaching past the canvas would index outside the lines, so its flips are ignored.
  if (turned.left < 0 || turned.left + turned.width > width || turned.top + turned.height > store.geometry.Lines()) {
    return snapshot;
  }
  // Two reversals cancel out: with flippedY and mirroredY both set the rows keep their order,
  // though the characters are still mirrored below.
  const bool reverseRows = turned.flippedY != turned.mirroredY;
  const bool reverseColumns = turned.flippedX != turned.mirroredX;
  const int row = line - turned.top;
  const Cell* source = store.undoLines[reverseRows ? turned.top + turned.height - 1 - row : line];
  if (source == nullptr) return snapshot;
  // Starting from the whole line keeps the cells on either side of the block, and building it in
  // line_ leaves the undo memory unchanged.
  std::copy(snapshot, snapshot + width, line_.begin());
  for (int column = 0; column < turned.width; ++column) {
    Cell cell = source[turned.left + (reverseColumns ? turned.width - 1 - column : column)];
    if (turned.mirroredX) cell.character = MirrorHorizontally(cell.character);
    if (turned.mirroredY) cell.character = MirrorVertically(cell.character);
    line_[static_cast<size_t>(turned.left + column)] = cell;
  }
  return line_.data();
}

int RecoveryPlan::LastUsedLine(int page) {
  const int width = store_->geometry.canvasWidth;
  for (int line = std::min(store_->geometry.lastLine, kTableLines - 1); line > 0; --line) {
    if (!IsBlankLine(PageLine(page, line), width)) return line;
  }
  return 0;
}

// Notes the file in the list once it is complete, so no half-written file is named there.
bool RecoveryPlan::WritePage(int page, const LocalTime& time) {
  for (const Folder& folder : folders_) {
    if (folder.length > 0 && WritePageInto(folder, page, time)) {
      NoteWritten();
      return true;
    }
  }
  return false;
}

bool RecoveryPlan::WritePageInto(const Folder& folder, int page, const LocalTime& time) {
  const int fd = CreateFile(folder, page, time);
  if (fd < 0) return false;
  const int lines = LastUsedLine(page) + 1;
  buffered_ = 0;
  // Flush comes last, because Put leaves the final bytes in the buffer.
  bool complete = WriteCells(fd, page, lines) && WriteTail(fd, page, lines, time) && Flush(fd);
  // A full disk may only show when the bytes go to it. A file system that
  // cannot sync at all says EINVAL, which costs nothing.
  if (complete && fsync(fd) != 0 && errno != EINVAL) complete = false;
  // close can report a write error that came late, so it counts against the file.
  if (close(fd) != 0 && errno != EINTR) complete = false;
  if (complete) return true;
  // A cut file would pass for the work: it goes, and the next folder is tried.
  unlink(written_.data());
  // Clears the name with the file, so written_ does not go on naming one that is gone.
  writtenLength_ = 0;
  written_[0] = '\0';
  return false;
}

// Page 1 of logo.bin is tried as "...-logo.bin-page1.bin", then "...-page1-2.bin", up to 100
// tries. Returns the open file, or -1.
int RecoveryPlan::CreateFile(const Folder& folder, int page, const LocalTime& time) {
  constexpr int kMostTries = 100;
  for (int attempt = 1; attempt <= kMostTries; ++attempt) {
    Appender path(path_.data(), path_.size());
    path.Text(folder.View()).Char('/').Text("recovered-");
    path.Number(time.year, 4).Char('-').Number(time.month, 2).Char('-').Number(time.day, 2).Char('-');
    path.Number(time.hour, 2).Number(time.minute, 2).Char('-');
    path.Text(nameLength_ == 0 ? std::string_view("unnamed") : std::string_view(name_.data(), nameLength_));
    path.Text("-page").Number(page);
    if (attempt > 1) path.Char('-').Number(attempt);
    path.Text(".bin");
    if (path.Cut()) return -1;
    int fd;
    do {
      // O_EXCL turns a name in use into EEXIST, so an earlier recovery file is not overwritten.
      // Mode 0600 leaves access to the owner alone.
      fd = open(path_.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      // path_ is reused by NoteWritten, so the name and its terminator move to written_.
      std::memcpy(written_.data(), path_.data(), path.Length() + 1);
      writtenLength_ = path.Length();
      return fd;
    }
    // Another number helps just when the name is taken; other errors pass the page on to the next
    // folder.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Splits the bytes over as many buffers as needed. A full buffer is written when the next byte
// arrives, so success here does not mean the bytes have reached the file.
bool RecoveryPlan::Put(int fd, const void* bytes, size_t length) {
  const auto* at = static_cast<const uint8_t*>(bytes);
  while (length > 0) {
    if (buffered_ == buffer_.size() && !Flush(fd)) return false;
    const size_t step = std::min(length, buffer_.size() - buffered_);
    std::memcpy(buffer_.data() + buffered_, at, step);
    buffered_ += step;
    at += step;
    length -= step;
  }
  return true;
}

bool RecoveryPlan::Flush(int fd) {
  const bool done = WriteAll(fd, buffer_.data(), buffered_);
  // Emptied after a failure too; the caller then gives up the whole file.
  buffered_ = 0;
  return done;
}

bool RecoveryPlan::WriteCells(int fd, int page, int lines) {
  // The limit matches kBlankRow, which may be written in place of a line.
  const int width = std::min(store_->geometry.canvasWidth, 160);
  static constexpr std::array<Cell, 160> kBlankRow = [] {
    std::array<Cell, 160> row{};
    row.fill(kBlankCell);
    return row;
  }();
  for (int line = 0; line < lines; ++line) {
    const Cell* cells = PageLine(page, line);
    // A missing line is written as blanks, so the lines after it keep their places.
    if (!Put(fd, cells != nullptr ? cells : kBlankRow.data(), 2 * static_cast<size_t>(width))) return false;
  }
  return true;
}

// The mark after the cells, the comment lines the page keeps, and the tail.
bool RecoveryPlan::WriteTail(int fd, int page, int lines, const LocalTime& time) {
  const FileLayout& layout = layout_;
  const std::vector<uint8_t>* comments = comments_[static_cast<size_t>(page - 1)];
  // At least 1, to keep the division below from dividing by zero.
  const size_t lineSize = std::max<size_t>(layout.commentLineSize, 1);
  // Whole lines alone count, and at most 255, because the tail holds the number in one byte. With
  // lines of 64 bytes, 200 bytes make 3 lines.
  const size_t commentLines = comments == nullptr ? 0 : std::min<size_t>(comments->size() / lineSize, 255);
  // Covers the cells and the mark, not the comments or the tail: 80 columns by 25 lines is 4000
  // plus the mark's length.
  const uint32_t fileSize =
      2u * static_cast<uint32_t>(store_->geometry.canvasWidth * lines) + static_cast<uint32_t>(layout.cellsEnd.size());
  // Works on a copy, so the tail kept by SetTail stays as it was.
  std::array<uint8_t, kTailSize> tail = tails_[static_cast<size_t>(page - 1)];
  uint8_t* bytes = tail.data();
  if (InTail(layout.dateAt, 8)) {
    PutDigits(bytes + layout.dateAt, time.year, 4);
    PutDigits(bytes + layout.dateAt + 4, time.month, 2);
    PutDigits(bytes + layout.dateAt + 6, time.day, 2);
  }
  if (InTail(layout.fileSizeAt, 4)) PutLittleEndian(bytes + layout.fileSizeAt, fileSize, 4);
  if (InTail(layout.lineCountAt, 2)) PutLittleEndian(bytes + layout.lineCountAt, static_cast<uint32_t>(lines), 2);
  if (InTail(layout.commentCountAt, 1)) bytes[layout.commentCountAt] = static_cast<uint8_t>(commentLines);
  if (!Put(fd, layout.cellsEnd.data(), layout.cellsEnd.size())) return false;
  // The head is left out when there are no comment lines.
  if (commentLines > 0 && !(Put(fd, layout.commentsHead.data(), layout.commentsHead.size()) &&
                            Put(fd, comments->data(), commentLines * lineSize))) {
    return false;
  }
  return Put(fd, bytes, tail.size());
}

// The list lies in the first folder even when the file went to a fallback. Failures are passed
// over, since the recovery file itself is already complete.
void RecoveryPlan::NoteWritten() {
  const Folder& settings = folders_[0];
  if (settings.length == 0) return;
  Appender path(path_.data(), path_.size());
  path.Text(settings.View()).Char('/').Text(kListName);
  if (path.Cut()) return;
  // Opening a FIFO for writing would wait for a reader, and a device may do
  // anything: the list is only ever a regular file.
  int fd;
  do {
    fd = open(path_.data(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return;
  struct stat info {};
  // Checks the opened descriptor rather than the name, so the file tested is the one written.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return;
  }
  // One write for the line, so that two programs ending at once do not mix
  // their lines.
  written_[writtenLength_] = '\n';
  // The newline takes the terminator's place for this write, and the terminator is put back
  // afterwards.
  WriteAll(fd, written_.data(), writtenLength_ + 1);
  written_[writtenLength_] = '\0';
  close(fd);
}

void RecoveryPlan::ReportWritten() {
  Appender report(report_.data() + reportLength_, report_.size() - reportLength_);
  // The heading appears once, before the first file whose line fits.
  if (!reportHeaded_) report.Text(kWrittenHeading);
  report.Text("  ").Printable(LastWritten()).Char('\n');
  // A line that does not fit is left out whole.
  if (!report.Cut()) {
    reportLength_ += report.Length();
    reportHeaded_ = true;
  }
  // Ends the text at the last accepted line, which removes any part of one that did not fit.
  report_[reportLength_] = '\0';
}

// Used when no folder took the page. As in ReportWritten, a line that does not fit leaves the
// length unchanged.
void RecoveryPlan::ReportLost(int page) {
  Appender report(report_.data() + reportLength_, report_.size() - reportLength_);
  report.Text("Work not saved on page ").Number(page).Text(" could not be written.\n");
  if (!report.Cut()) reportLength_ += report.Length();
  report_[reportLength_] = '\0';
}

// Sends what the last WriteModifiedPages gathered; an empty report writes nothing.
void RecoveryPlan::WriteReport(int fd) const { WriteAll(fd, report_.data(), reportLength_); }

}  // namespace vx
