/*
 * Encodes a graphics frame as PNG bytes and, separately, derives the output path from the
 * picture's name alone; the two functions share no state.
 */
#include "viewer/frame_png.h"

#include "platform/vga_palette.h"
#include "render/png_encoder.h"

namespace vx {

std::vector<uint8_t> EncodeFramePng(const GraphicsFrame& frame) {
  if (frame.palette == nullptr) return {};
  std::vector<Rgb> palette;
  palette.reserve(frame.palette->size());
  // Entries keep the register order, because the frame's pixels are passed on unchanged as indices
  // into this table.
  for (const DacColour& colour : *frame.palette) {
    palette.push_back({DacLevelToByte(colour.red), DacLevelToByte(colour.green), DacLevelToByte(colour.blue)});
  }
  return EncodePng(PaletteImage{frame.width, frame.height, frame.pixels, palette});
}

std::string ViewPngPath(std::string_view pictureName) {
  if (pictureName.empty()) return "vellumax-view.png";
  const size_t slash = pictureName.find_last_of('/');
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  // The last dot may belong to a folder: "art.v2/logo" has it at 3 but nameStart at 7, so nothing
  // is cut and the result is "art.v2/logo.png".
  const size_t dot = pictureName.find_last_of('.');
  // A name that is all extension (".ans") keeps it as its name.
  const bool hasExtension = dot != std::string_view::npos && dot > nameStart;
  return std::string(pictureName.substr(0, hasExtension ? dot : pictureName.size())) + ".png";
}

}  // namespace vx
