/*
 * Turns a drawn frame into PNG bytes, derives a file name from the picture's name, and stores
 * bytes under a name that is still free. Encoding and naming touch no files; WriteNewFile does,
 * and takes whatever path and bytes it is given. Failures come back as values: an empty vector for
 * a frame without a palette, an errno in the result of a write.
 */
#include "viewer/frame_png.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/vga_palette.h"
#include "render/png_encoder.h"

namespace vx {

namespace {

constexpr int kMostNumberedNames = 999;

// "folder/name.png" as "folder/name-<number>.png".
std::string NumberedPath(const std::string& path, int number) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot in a folder name is no extension: "a.b/view" becomes "a.b/view-1", while "out/view.png"
  // becomes "out/view-1.png".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const size_t end = hasExtension ? dot : path.size();
  return path.substr(0, end) + "-" + std::to_string(number) + path.substr(end);
}

// 0, or the errno of the write or close that failed.
int WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    // A write that takes nothing could repeat forever, so it counts as an I/O error.
    if (written <= 0) return written < 0 ? errno : EIO;
    done += static_cast<size_t>(written);
  }
  return 0;
}

}  // namespace

std::vector<uint8_t> EncodeFramePng(const GraphicsFrame& frame) {
  if (frame.palette == nullptr) return {};
  std::vector<Rgb> palette;
  palette.reserve(frame.palette->size());
  for (const DacColour& colour : *frame.palette) {
    palette.push_back({DacLevelToByte(colour.red), DacLevelToByte(colour.green), DacLevelToByte(colour.blue)});
  }
  return EncodePng(PaletteImage{frame.width, frame.height, frame.pixels, palette});
}

std::string ViewPngPath(std::string_view pictureName) {
  if (pictureName.empty()) return "vellumax-view.png";
  const size_t slash = pictureName.find_last_of('/');
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const size_t dot = pictureName.find_last_of('.');
  // A name that is all extension (".ans") keeps it as its name.
  const bool hasExtension = dot != std::string_view::npos && dot > nameStart;
  return std::string(pictureName.substr(0, hasExtension ? dot : pictureName.size())) + ".png";
}

NewFileResult WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  NewFileResult result;
  for (int number = 0; number <= kMostNumberedNames; ++number) {
    const std::string candidate = number == 0 ? path : NumberedPath(path, number);
    // O_EXCL makes the open itself fail when the name is taken, so no existing file is
    // overwritten, even one created a moment earlier.
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      result.error = errno;
      return result;
    }
    int error = WriteAll(fd, bytes);
    // The first failure is the one reported; a close error counts only after a complete write.
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
      // Keeps a partly written file from staying behind under the chosen name.
      unlink(candidate.c_str());
      result.error = error;
      return result;
    }
    result.path = candidate;
    return result;
  }
  result.error = EEXIST;
  return result;
}

}  // namespace vx
