#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "batch/batch_commands.h"
#include "batch/batch_files.h"
#include "formats/page_view.h"
#include "formats/sauce.h"

namespace vx::batch {

namespace {

// The date the record gives, CCYYMMDD, kept digit for digit; a record with no
// date there (blanks, zero bytes, anything but eight digits) gets today's, as a
// new record would.
SauceDate RecordDate(const SauceRecord& record) {
  int digits[8];
  for (int at = 0; at < 8; ++at) {
    const uint8_t byte = record.bytes[sauce::kDate + at];
    if (byte < '0' || byte > '9') return LocalDate();
    digits[at] = byte - '0';
  }
  const auto number = [&](int from, int count) {
    int value = 0;
    for (int at = from; at < from + count; ++at) value = value * 10 + digits[at];
    return value;
  };
  return SauceDate{number(0, 4), number(4, 2), number(6, 2)};
}

// SAUCE's binary text counts its width in pairs of columns: a picture of an
// odd width (an XBin may have one) is written a blank column wider, so that
// the record tells its rows where they are. None for any other picture.
std::optional<PageBuffer> EvenWidthFor(const formats::FileFormat& format, const formats::LoadedPicture& picture) {
  constexpr uint8_t kBinaryText = 5;
  const int width = picture.cells.Width();
  if (format.sauceDataType != kBinaryText || width % 2 == 0 || width >= PageView::kMaxWidth) return std::nullopt;
  std::optional<PageBuffer> padded(std::in_place, width + 1, picture.cells.LastLine());
  PageView view = padded->View();
  for (int line = 0; line < picture.cells.LinesMade(); ++line) {
    std::copy_n(picture.cells.Line(line), width, view.WritableLine(line));
  }
  return padded;
}

// The picture in the chosen format, written as a save with the factory
// settings would write it: the used lines, the whole width, the record kept
// (its date too) and completed for the new format.
JobOutcome ConvertFile(const CommandOptions& options, const Job& job) {
  // A second run over a folder refuses what the first one made without
  // reading and drawing it all again.
  if (std::string inUse = OutputInUse(job, options.replace); !inUse.empty()) return Failed(inUse);
  PictureFile file = ReadPictureFile(job.input, options.width);
  if (!file.picture) return Failed(file.failure);
  const formats::LoadedPicture& picture = *file.picture;
  const std::optional<PageBuffer> padded = EvenWidthFor(*options.format, picture);
  const PageView page = padded ? padded->View() : picture.cells.View();
  if (!options.format->TakesWidth(page.Width())) {
    return Failed("a picture " + std::to_string(page.Width()) + " columns wide cannot be written as ." +
                  options.extension + " (80 columns at most; -w 80 takes its left " +
                  (page.Width() == 160 ? "half)" : "part)"));
  }
  const Region region{0, 0, static_cast<uint16_t>(page.Width() - 1), static_cast<uint16_t>(picture.UsedLines() - 1)};
  formats::WriteOptions writeOptions;
  writeOptions.ansi.iceColours = picture.iceColours;
  writeOptions.iceColours = picture.iceColours;
  // The picture's own colours and font go to a format that holds them.
  writeOptions.palette = picture.palette ? &*picture.palette : nullptr;
  writeOptions.font = picture.font ? &*picture.font : nullptr;
  auto written = formats::WritePicture(*options.format, page, region, writeOptions);
  if (!written) return Failed("the format has no writer");
  // The save asks before it writes such cells; here the format was asked
  // for, and the user learns what changed. A file without a record after the
  // picture may end in bytes that read as one.
  UncarriedCells uncarried = formats::UncarriedCellsOf(
      *options.format, page, region, picture.hasSauce ? std::string_view{} : std::string_view{written->bytes});
  formats::AddUncarriedLook(uncarried, *options.format, writeOptions);
  if (picture.hasSauce) {
    SauceRecord record = picture.sauce;
    AppendSauce(written->bytes, record, *options.format, written->region, RecordDate(record),
                SauceExtras{picture.iceColours, picture.sauceComments});
  }
  if (const int error = WriteOutput(job, written->bytes, options.replace); error != 0) {
    return Failed(WriteFailure(job.output, error));
  }
  if (std::string cut = CutNote(picture, "written"); !cut.empty()) return Failed(cut);
  // The source exports hold 400 lines at most, a COM file 100 rows.
  if (written->region.bottom < region.bottom) {
    return Failed("only its first " + std::to_string(written->region.bottom + 1) + " of " +
                  std::to_string(region.bottom + 1) + " lines were written: ." + options.extension +
                  " files hold no more");
  }
  // What the reading drew other than the file says goes first, then what the
  // format lost.
  std::string note = formats::NearestNote(picture);
  if (uncarried.Any()) {
    // Said after "written; ": a sentence that starts with a word starts small.
    std::string said = DescribeUncarried(uncarried);
    if (said[0] >= 'A' && said[0] <= 'Z') said[0] = static_cast<char>(said[0] - 'A' + 'a');
    note += (note.empty() ? "" : "; ") + said;
  } else if (!note.empty()) {
    note += ".";
  }
  if (!note.empty()) return JobOutcome{{}, "written; " + note};
  return {};
}

}  // namespace

int Convert(const CommandOptions& options) {
  const std::vector<Job> jobs = PlanJobs(options.files, options.folder, options.extension, NameStyle::ReplaceExtension);
  return RunJobs(jobs, [&](const Job& job, size_t) { return ConvertFile(options, job); });
}

}  // namespace vx::batch
