#include "render/png_encoder.h"

#include <libdeflate.h>

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "platform/vga_palette.h"

// A PNG file is the signature and four chunks: IHDR (the size and the pixel
// format), PLTE for a palette picture, one IDAT with the rows as one zlib
// stream, and IEND. Each chunk is its length, its type, its data and the
// CRC-32 of type and data.
namespace vx {

namespace {

// On libdeflate's scale of 1-12. Over the corpus's ANSI pictures at 9 x 16
// (bench/render_bench), levels 5, 6, 7, 8 and 9 made 4.65, 4.38, 4.15, 3.88
// and 3.75 MB in 4.1, 4.9, 7.0, 13.7 and 19.2 ms a file: 6 is the last before
// the time runs away. Rows go unfiltered: the Up filter made 5.37 MB at level
// 6, and Up only for rows equal to the one above 4.45 MB, since a row of
// zeros no longer matches the rows further down.
constexpr int kCompressionLevel = 6;

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkFrame = 12;  // length, type and CRC
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kColourTypePalette = 3;

void PutBigEndian(std::vector<uint8_t>& file, uint32_t value) {
  file.insert(file.end(), {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                           static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

// Ends the chunk whose length field is at `start`, its data written after its
// type: fills in the length and appends the CRC.
void EndChunk(std::vector<uint8_t>& file, size_t start) {
  const size_t length = file.size() - start - 8;
  for (int byte = 0; byte < 4; ++byte) file[start + static_cast<size_t>(byte)] = static_cast<uint8_t>(length >> (24 - 8 * byte));
  PutBigEndian(file, libdeflate_crc32(0, file.data() + start + 4, length + 4));
}

size_t BeginChunk(std::vector<uint8_t>& file, std::string_view type) {
  const size_t start = file.size();
  PutBigEndian(file, 0);
  file.insert(file.end(), type.begin(), type.end());
  return start;
}

struct Header {
  int width;
  int height;
  uint8_t bitDepth;
  uint8_t colourType;
};

struct FreeCompressor {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// The PNG of `rows`: the picture's rows, each its filter type byte and its
// pixels, as `header` describes them. Empty when the compressor cannot be made.
std::vector<uint8_t> WritePng(const Header& header, std::span<const Rgb> palette, std::span<const uint8_t> rows) {
  const std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(
      libdeflate_alloc_compressor(kCompressionLevel));
  if (compressor == nullptr) return {};
  // Compressed into room for the worst case, left uninitialised: the part the
  // stream does not reach is never touched.
  const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rows.size());
  const std::unique_ptr<uint8_t[]> stream(new uint8_t[bound]);
  const size_t compressed = libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), stream.get(), bound);
  if (compressed == 0) return {};

  std::vector<uint8_t> file;
  file.reserve(kSignature.size() + 4 * kChunkFrame + 13 + 3 * palette.size() + compressed);
  file.assign(kSignature.begin(), kSignature.end());

  size_t chunk = BeginChunk(file, "IHDR");
  PutBigEndian(file, static_cast<uint32_t>(header.width));
  PutBigEndian(file, static_cast<uint32_t>(header.height));
  // No interlacing, the one compression method and the one filter method.
  file.insert(file.end(), {header.bitDepth, header.colourType, 0, 0, 0});
  EndChunk(file, chunk);

  if (!palette.empty()) {
    chunk = BeginChunk(file, "PLTE");
    for (const Rgb colour : palette) file.insert(file.end(), {colour.red, colour.green, colour.blue});
    EndChunk(file, chunk);
  }

  chunk = BeginChunk(file, "IDAT");
  file.insert(file.end(), stream.get(), stream.get() + compressed);
  EndChunk(file, chunk);

  EndChunk(file, BeginChunk(file, "IEND"));
  return file;
}

bool HasFewerPixels(size_t bytes, int height, size_t rowBytes) {
  return bytes / rowBytes < static_cast<size_t>(height);
}

// The rows of `pixels`, `pixelBytes` a row, each behind its filter type, 0:
// none.
std::vector<uint8_t> UnfilteredRows(std::span<const uint8_t> pixels, int height, size_t pixelBytes) {
  std::vector<uint8_t> rows;
  rows.reserve((1 + pixelBytes) * static_cast<size_t>(height));
  for (size_t row = 0; row < static_cast<size_t>(height); ++row) {
    rows.push_back(0);
    const std::span<const uint8_t> pixelRow = pixels.subspan(row * pixelBytes, pixelBytes);
    rows.insert(rows.end(), pixelRow.begin(), pixelRow.end());
  }
  return rows;
}

}  // namespace

std::vector<uint8_t> EncodePng(const IndexedImage& indexed) {
  if (indexed.width <= 0 || indexed.height <= 0 || HasFewerPixels(indexed.rows.size(), indexed.height, indexed.RowBytes())) {
    return {};
  }
  const size_t rowBytes = indexed.RowBytes();
  const std::span<const uint8_t> rows(indexed.rows.data(), rowBytes * static_cast<size_t>(indexed.height));
  // A row that does not start with the 0 of no filter is not a picture's row.
  for (size_t row = 0; row < rows.size(); row += rowBytes) {
    if (rows[row] != 0) return {};
  }
  return WritePng({indexed.width, indexed.height, 4, kColourTypePalette}, indexed.colours, rows);
}

std::vector<uint8_t> EncodePng(const PaletteImage& image) {
  if (image.width <= 0 || image.height <= 0 || image.palette.empty() || image.palette.size() > 256) return {};
  if (HasFewerPixels(image.pixels.size(), image.height, static_cast<size_t>(image.width))) return {};
  return WritePng({image.width, image.height, 8, kColourTypePalette}, image.palette,
                  UnfilteredRows(image.pixels, image.height, static_cast<size_t>(image.width)));
}

std::vector<uint8_t> EncodePng(const RgbImage& rgb) {
  if (rgb.width <= 0 || rgb.height <= 0) return {};
  const size_t pixelBytes = 3 * static_cast<size_t>(rgb.width);
  if (HasFewerPixels(rgb.pixels.size(), rgb.height, pixelBytes)) return {};
  return WritePng({rgb.width, rgb.height, 8, kColourTypeRgb}, {}, UnfilteredRows(rgb.pixels, rgb.height, pixelBytes));
}

}  // namespace vx
