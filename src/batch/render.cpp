#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/batch_files.h"
#include "platform/vga_palette.h"
#include "render/png_encoder.h"
#include "render/text_render.h"

namespace vx::batch {

namespace {

// The picture's used lines as the VGA text screen (or the viewer's thumbnail)
// shows them, as a PNG file; the failure, or empty.
std::string RenderFile(const CommandOptions& options, const Job& job, std::string& nearestNote) {
  // A second run over a folder refuses what the first one made without
  // reading and drawing it all again.
  if (std::string inUse = OutputInUse(job, options.replace); !inUse.empty()) return inUse;
  PictureFile file = ReadPictureFile(job.input, options.width);
  if (!file.picture) return file.failure;
  const formats::LoadedPicture& picture = *file.picture;
  nearestNote = formats::NearestNote(picture);
  std::vector<const Cell*> lines(static_cast<size_t>(picture.UsedLines()));
  for (size_t line = 0; line < lines.size(); ++line) lines[line] = picture.cells.Line(static_cast<int>(line));
  const CellLines cells{lines, picture.cells.Width()};
  const bool ice = options.ice || picture.iceColours;
  const std::array<Rgb, 16> colours = picture.palette ? picture.palette->colours : kVgaColours;
  std::optional<GlyphFont> font;
  if (picture.font) font = GlyphFont{picture.font->height, picture.font->characters, picture.font->rows};
  TextRenderOptions look;
  // A picture's own font is drawn 8 pixels a cell, as it was made; --font
  // says otherwise for it too.
  look.glyphWidth = options.font.value_or(font ? GlyphWidth::Eight : GlyphWidth::Nine);
  look.bitSeven = ice ? BitSeven::BrightBackground : BitSeven::Blink;
  look.font = font ? &*font : nullptr;
  look.colours = colours;
  const std::vector<uint8_t> png =
      options.thumbnail ? EncodePng(RenderThumbnail(cells, colours)) : EncodePng(RenderText(cells, look));
  if (png.empty()) return "the picture could not be encoded as PNG";
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  if (const int error = WriteOutput(job, bytes, options.replace); error != 0) {
    return WriteFailure(job.output, error);
  }
  return CutNote(picture, "drawn");
}

}  // namespace

int Render(const CommandOptions& options) {
  const std::vector<Job> jobs = PlanJobs(options.files, options.folder, "png", NameStyle::AddExtension);
  return RunJobs(jobs, [&](const Job& job, size_t) {
    std::string nearestNote;
    std::string failure = RenderFile(options, job, nearestNote);
    if (!failure.empty()) return Failed(std::move(failure));
    // Colours or characters brought to the nearest are drawn so: the user learns of them.
    return JobOutcome{{}, nearestNote.empty() ? "" : "drawn; " + nearestNote + "."};
  });
}

}  // namespace vx::batch
