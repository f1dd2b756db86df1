#include "batch/batch_files.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <new>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "formats/format_detection.h"
#include "formats/page_view.h"
#include "formats/sauce_reading.h"
#include "platform/file_errors.h"
#include "platform/file_output.h"
#include "platform/utf8.h"

namespace vx::batch {

formats::PageShape PageShapeFor(int forcedWidth, bool hasSauce, const SauceRecord& record) {
  constexpr int kLastLine = PageView::kMaxLines - 1;
  if (forcedWidth != 0) return {forcedWidth, kLastLine};
  const int recordWidth = hasSauce ? SauceWidth(record) : 0;
  // A narrower picture is still drawn on the 80 columns its text was made for.
  return {std::clamp(recordWidth, 80, PageView::kMaxWidth), kLastLine};
}

namespace {

// The signal that asked the call to stop, read by the workers (and by a wait
// for a pipe's data); a handler can reach nothing else.
volatile sig_atomic_t stopSignal = 0;

// What is held of a pipe, a FIFO or standard input, read to its end: its first
// kMostHeldBytes, and its last kTailBytes, where a SAUCE record and its comment
// block sit. A picture fills its page long before the first part runs out, so
// such a stream is read as far as a file is; only the bytes between the two
// parts cannot be read (kFileTooLarge).
class StreamSource final : public ByteSource {
 public:
  static constexpr size_t kMostHeldBytes = size_t{64} << 20;
  static constexpr size_t kTailBytes = size_t{32} << 10;

  // Reads `descriptor` to its end. A FIFO with no writer yet is waited for
  // (as cat waits); a stop signal ends the wait.
  explicit StreamSource(int descriptor) {
    std::vector<uint8_t> block(size_t{64} << 10);
    while (true) {
      pollfd ready{descriptor, POLLIN, 0};
      const int polled = poll(&ready, 1, 100);
      if (stopSignal != 0) {
        error_ = EINTR;
        return;
      }
      if (polled < 0 && errno != EINTR) {
        error_ = errno;
        return;
      }
      if (polled <= 0) continue;
      const ssize_t count = read(descriptor, block.data(), block.size());
      if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (count < 0) {
        error_ = errno;
        return;
      }
      if (count == 0) break;
      Keep(std::span<const uint8_t>(block.data(), static_cast<size_t>(count)));
    }
    // Nothing was dropped: the tail simply follows the head.
    if (dropped_ == 0) {
      head_.insert(head_.end(), tail_.begin(), tail_.end());
      tail_.clear();
    }
  }

  int Error() const { return error_; }
  uint64_t Size() const override { return head_.size() + dropped_ + tail_.size(); }
  const uint8_t* Bytes() const override { return dropped_ == 0 ? head_.data() : nullptr; }

  int64_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    const uint64_t size = Size();
    if (offset >= size) return 0;
    const size_t count = static_cast<size_t>(std::min<uint64_t>(buffer.size(), size - offset));
    const uint64_t tailStart = size - tail_.size();
    if (offset + count <= head_.size()) {
      std::copy_n(head_.begin() + static_cast<ptrdiff_t>(offset), count, buffer.begin());
    } else if (offset >= tailStart) {
      std::copy_n(tail_.begin() + static_cast<ptrdiff_t>(offset - tailStart), count, buffer.begin());
    } else {
      error_ = kFileTooLarge;
      return -1;
    }
    return static_cast<int64_t>(count);
  }

 private:
  void Keep(std::span<const uint8_t> bytes) {
    const size_t toHead = std::min(bytes.size(), kMostHeldBytes - head_.size());
    head_.insert(head_.end(), bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(toHead));
    bytes = bytes.subspan(toHead);
    tail_.insert(tail_.end(), bytes.begin(), bytes.end());
    // The tail is cut back now and then, not at every block.
    if (tail_.size() >= 2 * kTailBytes) {
      const size_t cut = tail_.size() - kTailBytes;
      tail_.erase(tail_.begin(), tail_.begin() + static_cast<ptrdiff_t>(cut));
      dropped_ += cut;
    }
  }

  std::vector<uint8_t> head_;
  std::vector<uint8_t> tail_;
  uint64_t dropped_ = 0;
  int error_ = 0;
};

std::string TooWide() { return "the picture is wider than " + std::to_string(PageView::kMaxWidth) + " columns, the most this program reads"; }
std::string TooTall() { return "the picture has more than " + std::to_string(PageView::kMaxLines) + " lines, the most this program reads"; }

PictureFile ReadPicture(ByteSource& source, const std::function<int()>& error, const std::string& path,
                        int forcedWidth) {
  PictureFile result;
  const SauceLayout layout = LocateSauce(source);
  if (forcedWidth == 0 && layout.present && SauceWidth(layout.record) > PageView::kMaxWidth) {
    result.failure = TooWide();
    return result;
  }
  formats::PageShape shape = PageShapeFor(forcedWidth, layout.present, layout.record);
  const formats::FileFormat& reader = ChooseReader(path, nullptr, source);
  LoadMonitor nothingWatching;
  formats::LoadedPicture picture = formats::ReadPicture(source, reader, shape, nothingWatching);
  if (picture.ending == LoadEnding::Damaged) {
    result.failure = "cannot be read: " + FileErrorText(kDamagedHeader);
    return result;
  }
  // A file whose header gives its width is read again on a page of that
  // width, unless the user chose one.
  if (forcedWidth == 0 && picture.declaredColumns > PageView::kMaxWidth) {
    result.failure = TooWide();
    return result;
  }
  if (forcedWidth == 0 && picture.declaredColumns > 0 && picture.declaredColumns != shape.width &&
      picture.ending != LoadEnding::NotStarted) {
    shape.width = picture.declaredColumns;
    picture = formats::ReadPicture(source, reader, shape, nothingWatching);
  }
  if (picture.result != LoadResult::Loaded) {
    result.failure = "cannot be read: " + FileErrorText(error() != 0 ? error() : EIO);
    return result;
  }
  // The page is as large as a picture may be: one cut by it is refused.
  if (picture.cut) {
    result.failure = TooTall();
    return result;
  }
  if (picture.cutAtRightEdge && forcedWidth == 0) {
    result.failure = TooWide();
    return result;
  }
  // A picture cut at the page's end is not empty, even where its top is blank.
  if (picture.UsedLines() == 0) {
    result.failure = "the picture is empty";
    return result;
  }
  result.picture.emplace(std::move(picture));
  return result;
}

PictureFile ReadStream(int descriptor, const std::string& path, int forcedWidth) {
  StreamSource source(descriptor);
  if (source.Error() != 0) return PictureFile{std::nullopt, "cannot be read: " + FileErrorText(source.Error())};
  return ReadPicture(source, [&] { return source.Error(); }, path, forcedWidth);
}

}  // namespace

PictureFile ReadPictureFile(const std::string& path, int forcedWidth) {
  if (path == kStandardInput) return ReadStream(STDIN_FILENO, path, forcedWidth);
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
    // Opened without waiting for a writer; the reading waits for its data.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return PictureFile{std::nullopt, FileErrorText(errno)};
    PictureFile result = ReadStream(descriptor, path, forcedWidth);
    close(descriptor);
    return result;
  }
  FileSource source(path);
  if (!source.IsOpen()) return PictureFile{std::nullopt, FileErrorText(source.Error())};
  return ReadPicture(source, [&] { return source.Error(); }, path, forcedWidth);
}

int ReadNameList(const std::string& list, NameSeparator separator, std::vector<std::string>& names) {
  const bool standardInput = list == kStandardInput;
  const int descriptor = standardInput ? STDIN_FILENO : open(list.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  const char between = separator == NameSeparator::Nul ? '\0' : '\n';
  std::string pending;
  std::array<char, 64 * 1024> block{};
  int error = 0;
  const auto take = [&](std::string_view name) {
    if (name.empty()) return;
    names.emplace_back(name == kStandardInput ? "./-" : std::string(name));
  };
  while (true) {
    const ssize_t count = read(descriptor, block.data(), block.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      error = errno;
      break;
    }
    if (count == 0) break;
    std::string_view bytes(block.data(), static_cast<size_t>(count));
    for (size_t end = bytes.find(between); end != std::string_view::npos; end = bytes.find(between)) {
      pending.append(bytes.substr(0, end));
      take(pending);
      pending.clear();
      bytes.remove_prefix(end + 1);
    }
    pending.append(bytes);
  }
  // The last name needs no separator after it.
  if (error == 0) take(pending);
  if (!standardInput) close(descriptor);
  return error;
}

std::string CutNote(const formats::LoadedPicture& picture, std::string_view done) {
  const std::string lines = std::to_string(picture.cells.LastLine() + 1) + " lines";
  const std::string columns = std::to_string(picture.cells.Width()) + " columns";
  const std::string was = std::string(" were ") + std::string(done) + ": the picture is ";
  if (picture.cut && picture.cutAtRightEdge) {
    return "only its first " + lines + " and " + columns + was + "taller and wider than the page";
  }
  if (picture.cut) return "only its first " + lines + was + "taller than the page";
  if (picture.cutAtRightEdge) return "only its first " + columns + was + "wider than the page";
  return {};
}

std::string OutputName(std::string_view input, std::string_view folder, std::string_view extension, NameStyle style) {
  const size_t slash = input.rfind('/');
  std::string_view base = slash == std::string_view::npos ? input : input.substr(slash + 1);
  if (input == kStandardInput) base = "stdin";
  if (base.empty() || base == "." || base == "..") return {};
  // A leading dot starts a hidden name, not an extension.
  const size_t dot = base.rfind('.');
  if (style == NameStyle::ReplaceExtension && dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  std::string name(folder);
  if (!name.empty() && name.back() != '/') name += '/';
  name += base;
  name += '.';
  name += extension;
  return name;
}

std::vector<Job> PlanJobs(std::span<const std::string> inputs, std::string_view folder, std::string_view extension,
                          NameStyle style) {
  // Files are told apart by device and inode: two names of one file are one input.
  std::set<std::pair<dev_t, ino_t>> inputFiles;
  for (const std::string& input : inputs) {
    struct stat info {};
    if (stat(input.c_str(), &info) == 0) inputFiles.emplace(info.st_dev, info.st_ino);
  }
  std::map<std::string, size_t> taken;  // output name -> the job that has it
  std::vector<Job> jobs;
  jobs.reserve(inputs.size());
  for (const std::string& input : inputs) {
    Job job{input, OutputName(input, folder, extension, style), {}};
    struct stat info {};
    if (job.output.empty()) {
      job.refusal = "it names no file";
    } else if (const auto first = taken.find(job.output); first != taken.end()) {
      job.refusal = "its output " + PrintableName(job.output) + " is the output of " +
                    PrintableName(jobs[first->second].input) + " already";
    } else if (stat(job.output.c_str(), &info) == 0 && inputFiles.contains({info.st_dev, info.st_ino})) {
      job.refusal = "its output " + PrintableName(job.output) + " is an input file";
    } else {
      taken.emplace(job.output, jobs.size());
    }
    jobs.push_back(std::move(job));
  }
  return jobs;
}

std::string FolderProblem(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return FileErrorText(errno);
  if (!S_ISDIR(info.st_mode)) return "it is not a folder";
  if (access(folder.c_str(), W_OK | X_OK) != 0) return "the folder is not writable";
  return {};
}

int WriteOutput(const Job& job, std::string_view bytes, bool replace) {
  return WriteNewFile(job.output, bytes, replace ? NameInUse::Replace : NameInUse::Keep).error;
}

std::string OutputInUse(const Job& job, bool replace) {
  struct stat existing {};
  if (replace || lstat(job.output.c_str(), &existing) != 0) return {};
  return WriteFailure(job.output, EEXIST);
}

std::string WriteFailure(const std::string& path, int error) {
  if (error == EEXIST) return PrintableName(path) + " exists (--force replaces it)";
  return PrintableName(path) + " not written: " + FileErrorText(error);
}

unsigned UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&cores));
  }
  return std::max(1U, std::thread::hardware_concurrency());
}

namespace {

// The counts the workers share, and the progress line they keep up to date.
class Progress {
 public:
  Progress(size_t total, bool shown) : total_(total), shown_(shown) {}

  // One job finished. Its line on stderr and the progress line are written
  // under stderr's own lock, so that lines from two workers never mix.
  void Finished(const Job& job, const JobOutcome& outcome) {
    const bool failed = !outcome.failure.empty();
    // A failure is counted before the file is: a line that shows every file
    // done shows every failure too.
    if (failed) ++failed_;
    const size_t done = ++done_;
    const bool redraw = shown_ && ShouldRedraw(done);
    const std::string& said = failed ? outcome.failure : outcome.note;
    if (said.empty() && !redraw) return;
    flockfile(stderr);
    bool written = true;
    if (shown_) written = std::fputs("\r\033[K", stderr) >= 0;
    if (!said.empty()) {
      written = std::fprintf(stderr, "vellumax: %s: %s\n", PrintableName(job.input).c_str(), said.c_str()) >= 0 &&
                written;
    }
    if (shown_) written = Draw() && written;
    written = std::fflush(stderr) == 0 && written;
    funlockfile(stderr);
    // A failure nobody can read of is no use: the call stops, as it does on
    // a signal (a closed pipe, a full disk).
    if (!written) lost_ = true;
  }

  void Clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
  }

  bool AllSucceeded() const { return failed_ == 0 && !lost_; }
  size_t Done() const { return done_; }
  // A line could not be written to stderr.
  bool Lost() const { return lost_; }

 private:
  // A redraw at most every 50 ms, and for the last file: thousands of small
  // files would otherwise spend their time on the terminal.
  bool ShouldRedraw(size_t done) {
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    int64_t last = lastDrawn_.load();
    if (done != total_ && now - last < 50) return false;
    return lastDrawn_.compare_exchange_strong(last, now) || done == total_;
  }

  // The counts as they are now: the last line drawn shows them all.
  bool Draw() {
    return std::fprintf(stderr, "vellumax: %zu of %zu files done, %zu failed", done_.load(), total_,
                        failed_.load()) >= 0;
  }

  const size_t total_;
  const bool shown_;
  std::atomic<size_t> done_{0};
  std::atomic<size_t> failed_{0};
  std::atomic<int64_t> lastDrawn_{0};
  std::atomic<bool> lost_{false};
};

void AskToStop(int signal) { stopSignal = signal; }

// While it lives, Ctrl+C, SIGTERM, SIGQUIT and a hang-up make the workers stop
// taking files: a file being written is finished (or its temporary file
// removed), so no half file and no temporary file is left. At the end the
// signal is raised again with its old action, so that the caller learns of it
// as usual. SIGPIPE is ignored meanwhile: a closed stderr is a write error the
// workers see, not a death in the middle of a file.
class StopOnSignals {
 public:
  StopOnSignals() {
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = AskToStop;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t at = 0; at < kSignals.size(); ++at) {
      sigaction(kSignals[at], nullptr, &old_[at]);
      // A signal ignored stays ignored: nohup's hang-up must not stop the work.
      if (old_[at].sa_handler != SIG_IGN) sigaction(kSignals[at], &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &oldPipe_);
  }
  ~StopOnSignals() {
    sigaction(SIGPIPE, &oldPipe_, nullptr);
    for (size_t at = 0; at < kSignals.size(); ++at) sigaction(kSignals[at], &old_[at], nullptr);
    if (stopSignal != 0) raise(stopSignal);
  }
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

  static bool Stopping() { return stopSignal != 0; }

 private:
  static constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  std::array<struct sigaction, 4> old_{};
  struct sigaction oldPipe_ {};
};

// The work on one job; a job that needs more memory than there is fails alone.
JobOutcome WorkOn(const Job& job, size_t index, const JobWork& work) {
  if (!job.refusal.empty()) return Failed(job.refusal);
  try {
    return work(job, index);
  } catch (const std::bad_alloc&) {
    return Failed("not enough memory");
  }
}

}  // namespace

int RunJobs(const std::vector<Job>& jobs, const JobWork& work) {
  const StopOnSignals stop;
  Progress progress(jobs.size(), isatty(STDERR_FILENO) == 1);
  std::atomic<size_t> next{0};
  const auto worker = [&] {
    for (size_t index = next++; index < jobs.size() && !StopOnSignals::Stopping() && !progress.Lost();
         index = next++) {
      progress.Finished(jobs[index], WorkOn(jobs[index], index, work));
    }
  };
  const size_t threads = std::min<size_t>(UsableCores(), jobs.size());
  std::vector<std::jthread> pool;
  // The calling thread is one of the workers. A thread the system cannot give
  // (too little memory for its stack) leaves the work to those there are.
  try {
    for (size_t thread = 1; thread < threads; ++thread) pool.emplace_back(worker);
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  worker();
  pool.clear();
  progress.Clear();
  if (StopOnSignals::Stopping() && !progress.Lost()) {
    std::fprintf(stderr, "vellumax: stopped: %zu of %zu files done\n", progress.Done(), jobs.size());
  }
  return progress.AllSucceeded() ? 0 : 1;
}

}  // namespace vx::batch
