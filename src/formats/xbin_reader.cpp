/*
 * Checks an XBin header, reads the optional palette and font, then streams the cells onto a page.
 * Read makes the checks that can end in Damaged or NotStarted before it clears the page or calls
 * the monitor, so a refused file leaves both as they were. After that CellBytes hands out bytes
 * and CellPlacer keeps the position, with ReadRaw or ReadRuns moving cells from one to the other
 * until the page is full or the bytes run out. Neither loop says why it stopped, so Read asks both
 * objects afterwards.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "formats/sauce_reading.h"
#include "formats/xbin.h"

namespace vx::xbin {

namespace {

// The file's bytes from an offset to the end of the cells, block by block
// (or in place when they lie in memory). Between blocks the monitor is asked
// whether to stop.
class CellBytes {
 public:
  // Also bounds how much is handed out between two stop requests, for a source in memory too.
  static constexpr uint32_t kBlockSize = 16384;

  CellBytes(ByteSource& source, uint64_t offset, uint64_t end, LoadMonitor& monitor)
      : source_(source), next_(offset), end_(end), monitor_(monitor) {}

  // The next byte; false at the end of the data, after a failed read or a stop.
  bool Take(uint8_t& byte) {
    // Both counters start at 0, so the first call fetches the first block.
    if (position_ == limit_ && !Refill()) return false;
    byte = block_[position_++];
    return true;
  }
  // Stays Complete when the data simply runs out: a file with fewer cells than its header promises
  // is no error.
  LoadEnding Ending() const { return ending_; }

 private:
  bool Refill() {
    // The first test also covers an offset already past the end, where end_ - next_ would wrap
    // round. The second makes a stop or a failed read final: later calls neither read nor ask
    // again.
    if (next_ >= end_ || ending_ != LoadEnding::Complete) return false;
    // The first block comes without asking, so a stop takes effect from the second block on.
    if (started_ && monitor_.StopRequested()) {
      ending_ = LoadEnding::Stopped;
      return false;
    }
    started_ = true;
    // 40000 bytes of cells come as blocks of 16384, 16384 and 7232.
    const uint64_t wanted = std::min<uint64_t>(kBlockSize, end_ - next_);
    int64_t count = static_cast<int64_t>(wanted);
    if (const uint8_t* bytes = source_.Bytes()) {
      block_ = bytes + next_;
    } else {
      block_ = buffer_.data();
      count = source_.ReadAt(next_, std::span<uint8_t>(buffer_.data(), wanted));
    }
    // A short read is no failure: next_ moves by what came, and the next call asks for the rest.
    // Zero bytes end the data with the ending still Complete.
    if (count < 0) ending_ = LoadEnding::ReadError;
    if (count <= 0) return false;
    next_ += static_cast<uint64_t>(count);
    position_ = 0;
    limit_ = static_cast<uint32_t>(count);
    return true;
  }

  ByteSource& source_;
  uint64_t next_;
  uint64_t end_;
  LoadMonitor& monitor_;
  const uint8_t* block_ = nullptr;
  uint32_t position_ = 0;
  uint32_t limit_ = 0;
  bool started_ = false;
  LoadEnding ending_ = LoadEnding::Complete;
  std::array<uint8_t, kBlockSize> buffer_{};
};

// Puts the picture's cells, one after another in reading order, on the page:
// only those inside it. `Full()` once the last cell that can reach the page
// has been put.
class CellPlacer {
 public:
  // Lines and columns are held to the smaller of picture and page, which keeps Put inside the
  // page. width_ stays the picture's own, since it decides where a row ends.
  CellPlacer(PageView page, int width, int height, LoadMonitor& monitor)
      : page_(page), width_(width), lines_(std::min(height, page.LineCount())), shown_(std::min(width, page.Width())),
        monitor_(monitor) {}

  // True from the start for a height of 0, so no cell is read then.
  bool Full() const { return line_ >= lines_; }
  // Must not be called once Full() is true: line_ is used as an index unchecked. With a 100-column
  // picture on an 80-column page, cells 80-99 of each row are counted but not stored, and the
  // first of them tells the monitor, once.
  void Put(Cell cell) {
    if (column_ < shown_) {
      page_.WritableLine(line_)[column_] = cell;
    } else if (!toldWider_) {
      toldWider_ = true;
      monitor_.PictureWiderThanPage();
    }
    // Needs a width of at least 1, which Read has checked; column_ is already 1 or more when
    // compared.
    if (++column_ == width_) {
      column_ = 0;
      ++line_;
      monitor_.HourglassStep();
    }
  }

 private:
  PageView page_;
  int width_;
  int lines_;
  int shown_;
  LoadMonitor& monitor_;
  int line_ = 0;
  int column_ = 0;
  bool toldWider_ = false;
};

// A character without its attribute at the end of the data is dropped, as both must be read before
// the cell is put.
void ReadRaw(CellBytes& bytes, CellPlacer& placer) {
  uint8_t character = 0;
  uint8_t attribute = 0;
  while (!placer.Full() && bytes.Take(character) && bytes.Take(attribute)) placer.Put(Cell{character, attribute});
}

void ReadRuns(CellBytes& bytes, CellPlacer& placer) {
  uint8_t run = 0;
  while (!placer.Full() && bytes.Take(run)) {
    // Run byte C4h is kind 3 (C4h >> 6) with length 5 (the low six bits, 4, plus 1).
    const auto kind = static_cast<RunKind>(run >> 6);
    const int length = (run & 0x3F) + 1;
    uint8_t character = 0;
    uint8_t attribute = 0;
    // A run cut short by the end of the file gives the cells it holds.
    switch (kind) {
      case RunKind::Literal:
        // A run may reach past the last line that is kept, so Full() is tested for each cell and
        // not just for each run.
        for (int i = 0; i < length && !placer.Full(); ++i) {
          if (!bytes.Take(character) || !bytes.Take(attribute)) return;
          placer.Put(Cell{character, attribute});
        }
        break;
      case RunKind::SameCharacter:
        if (!bytes.Take(character)) return;
        for (int i = 0; i < length && !placer.Full(); ++i) {
          if (!bytes.Take(attribute)) return;
          placer.Put(Cell{character, attribute});
        }
        break;
      case RunKind::SameAttribute:
        if (!bytes.Take(attribute)) return;
        for (int i = 0; i < length && !placer.Full(); ++i) {
          if (!bytes.Take(character)) return;
          placer.Put(Cell{character, attribute});
        }
        break;
      case RunKind::SamePair:
        if (!bytes.Take(character) || !bytes.Take(attribute)) return;
        for (int i = 0; i < length && !placer.Full(); ++i) placer.Put(Cell{character, attribute});
        break;
    }
  }
}

// Low byte first: 90h 01h gives 0190h, 400.
uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

}  // namespace

bool Recognise(std::span<const uint8_t> head, uint64_t) {
  return head.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), head.begin());
}

LoadEnding Read(ByteSource& source, PageView page, LoadMonitor& monitor) {
  std::array<uint8_t, kHeaderSize> header{};
  const int64_t got = source.ReadAt(0, header);
  // A failed read and a short file are told apart: the first is NotStarted, the second Damaged.
  if (got < 0) return LoadEnding::NotStarted;
  if (got < kHeaderSize || !Recognise(header, source.Size())) return LoadEnding::Damaged;
  const int width = Word(&header[5]);
  const int height = Word(&header[7]);
  // A height byte of 0 is taken as 16.
  const int fontHeight = header[9] == 0 ? 16 : header[9];
  const uint8_t flags = header[10];
  // The font's height says nothing of a file without a font.
  if (width == 0 || ((flags & kHasFont) != 0 && fontHeight > kMostFontHeight)) return LoadEnding::Damaged;

  // Bounds the palette, font and cells alike, so that the bytes of a SAUCE record are not drawn as
  // cells.
  const uint64_t dataEnd = LocateSauce(source).dataEnd;
  uint64_t offset = kHeaderSize;
  std::optional<PicturePalette> palette;
  if ((flags & kHasPalette) != 0) {
    std::array<uint8_t, kPaletteSize> values{};
    const int64_t count = source.ReadAt(offset, values);
    if (count < 0) return LoadEnding::NotStarted;
    // The read may succeed and still run into the SAUCE record, hence the second test.
    if (count < kPaletteSize || offset + kPaletteSize > dataEnd) return LoadEnding::Damaged;
    palette.emplace();
    for (size_t i = 0; i < palette->colours.size(); ++i) {
      palette->colours[i] = Rgb{SixBitsToEight(values[3 * i]), SixBitsToEight(values[3 * i + 1]),
                                SixBitsToEight(values[3 * i + 2])};
    }
    offset += kPaletteSize;
  }
  std::optional<PictureFont> font;
  if ((flags & kHasFont) != 0) {
    font.emplace();
    font->height = fontHeight;
    font->characters = (flags & kFont512) != 0 ? 512 : 256;
    const uint64_t size = static_cast<uint64_t>(font->height) * static_cast<uint64_t>(font->characters);
    // At most 32 x 512 bytes: read only once the file is known to hold them.
    if (offset + size > dataEnd) return LoadEnding::Damaged;
    font->rows.resize(size);
    const int64_t count = source.ReadAt(offset, font->rows);
    if (count < 0) return LoadEnding::NotStarted;
    if (static_cast<uint64_t>(count) < size) return LoadEnding::Damaged;
    offset += size;
  }

  page.Clear();
  monitor.PictureSize(width, height);
  if (palette) monitor.PaletteRead(*palette);
  if (font) monitor.FontRead(*font);
  if ((flags & kNonBlink) != 0) monitor.IceColoursSelected();

  CellBytes bytes(source, offset, dataEnd, monitor);
  CellPlacer placer(page, width, height, monitor);
  if ((flags & kCompressed) != 0) {
    ReadRuns(bytes, placer);
  } else {
    ReadRaw(bytes, placer);
  }
  // A stop or read error comes before Cut. Cut needs the page's last line to be filled: a 120-line
  // picture on a 100-line page that ends after 50 lines is Complete.
  if (bytes.Ending() != LoadEnding::Complete) return bytes.Ending();
  return placer.Full() && height > page.LineCount() ? LoadEnding::Cut : LoadEnding::Complete;
}

}  // namespace vx::xbin
