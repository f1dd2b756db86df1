#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/picture.h"
#include "formats/sauce_record.h"

// What convert and render share: reading a picture from a named file, naming
// and writing the file made from it, and working through many files at once.
namespace vx::batch {

// The page a file's picture is read into, 65535 lines tall: `forcedWidth`
// (80 or 160) columns wide when the user chose a width, else as wide as the
// file's SAUCE record says the picture is (a binary-text record counts its
// width in pairs of columns), 80 at least and 4096 at most.
formats::PageShape PageShapeFor(int forcedWidth, bool hasSauce, const SauceRecord& record);

// The name that stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

// A picture read from a file, or why it could not be.
struct PictureFile {
  std::optional<formats::LoadedPicture> picture;
  std::string failure;  // empty when the picture was read
};

// Reads `path` with the loader its extension picks (as the editor's load
// does), in the page PageShapeFor gives; a file whose header gives its
// picture's width (XBin) is read at that width unless the user chose one. A
// picture wider than 4096 columns (unless the user chose a width) or taller
// than 65535 lines is refused. "-" reads standard input (as ANSI
// text), and a FIFO is read too, each to its end: their first 64 MiB and
// their last 32 KiB are held, so that the picture is read as far as a file's
// would be and the SAUCE record at the end is found. A regular file is read
// in place; devices and sockets are refused. A picture with no used line is a
// failure ("the picture is empty"): there is nothing to write.
PictureFile ReadPictureFile(const std::string& path, int forcedWidth);

// What stands between the names of a list: a line end, or a NUL byte (-0),
// for names that hold line ends.
enum class NameSeparator { LineEnd, Nul };

// Adds the names in `list` ("-": standard input) to `names`; empty names are
// left out, and a name "-" is the file of that name, not standard input.
// Returns 0 or an errno value.
int ReadNameList(const std::string& list, NameSeparator separator, std::vector<std::string>& names);

// What a picture cut at the page's end or its right edge says once `done`
// ("written", "drawn"): "only its first 1000 lines were written: the picture
// is taller than the page"; empty for a picture that was not cut.
std::string CutNote(const formats::LoadedPicture& picture, std::string_view done);

// How an output is named after its input. convert puts its extension in place
// of the input's ("pic.ans" becomes "pic.bin"); render adds its own to the
// whole name ("pic.ans" becomes "pic.ans.png", as art archives name their
// pictures), so that pic.ans and pic.asc do not meet.
enum class NameStyle { ReplaceExtension, AddExtension };

// `folder`/NAME.`extension`, where NAME is the input's last component, without
// its extension for ReplaceExtension; "stdin" for "-" (standard input). Empty
// when the input names no file ("dir/", "..").
std::string OutputName(std::string_view input, std::string_view folder, std::string_view extension, NameStyle style);

// One file of a call: what it is read from, what it becomes, and a refusal
// decided before any work starts.
struct Job {
  std::string input;
  std::string output;
  std::string refusal;  // not empty: the file is not worked on
};

// The jobs for the inputs, in their order. An output name another input of the
// call already takes is refused for the later one; so is an output that is one
// of the call's inputs (its own or another's), even when outputs may replace
// existing files.
std::vector<Job> PlanJobs(std::span<const std::string> inputs, std::string_view folder, std::string_view extension,
                          NameStyle style);

// Why `folder` cannot take new files, or empty when it can.
std::string FolderProblem(const std::string& folder);

// Writes `bytes` as the job's output, all or nothing (platform/file_output.h):
// without `replace` a name in use is never replaced (EEXIST); with it a
// regular file or a link (the link itself) is. Returns 0 or why not (an errno
// value or kNotRegularFile).
int WriteOutput(const Job& job, std::string_view bytes, bool replace);

// The reason the job's output cannot be written, known before any work on it:
// its name is in use and `replace` is not given. Empty when it may be written.
// WriteOutput decides again when the file is complete.
std::string OutputInUse(const Job& job, bool replace);

// The reason for a failed WriteOutput, for the failure line.
std::string WriteFailure(const std::string& path, int error);

// How the work on one job went.
struct JobOutcome {
  std::string failure;  // empty when it succeeded
  std::string note;     // what a success still has to say, or empty
};
inline JobOutcome Failed(std::string reason) { return {std::move(reason), {}}; }

using JobWork = std::function<JobOutcome(const Job&, size_t index)>;

// Does `work` for every job not refused, on as many threads as the process
// may use cores (each takes the next job until none is left), and says on
// stderr "vellumax: NAME: reason" for each failure and refusal (and in the
// same form each success's note). While stderr
// is a terminal a progress line there counts the files done and failed; it is
// cleared at the end. Returns the exit code: 0 when every job succeeded, else 1.
// A job that runs out of memory fails ("not enough memory") and the others go
// on. SIGINT, SIGTERM, SIGQUIT or SIGHUP stop it once the files being written
// are done (none is left half written), and then end the process as the
// signal would; a line that cannot be written to stderr (a closed pipe: SIGPIPE
// is ignored meanwhile) stops it the same way, with exit code 1.
int RunJobs(const std::vector<Job>& jobs, const JobWork& work);

// The number of cores the process may run on (taskset limits it).
unsigned UsableCores();

}  // namespace vx::batch
