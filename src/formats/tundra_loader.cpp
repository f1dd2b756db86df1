/*
 * Loads a TundraDraw picture into a page of sixteen-colour cells. ReadTundra checks the signature
 * and starts the stream before it clears the page, then loops over the data, turning each byte or
 * code into a cursor move or a cell. ColourMatcher reduces 24-bit colours to palette indexes and
 * counts the distinct inexact ones, a total reported once after the loop.
 */
#include "formats/tundra_loader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "formats/nearest_colour.h"
#include "formats/picture_look.h"
#include "formats/picture_stream.h"
#include "formats/sauce_reading.h"

namespace vx {

namespace {

constexpr uint8_t kSignature[kTundraHeaderSize] = {0x18, 'T', 'U', 'N', 'D', 'R', 'A', '2', '4'};
constexpr uint8_t kMove = 1, kForeground = 2, kBackground = 4, kBoth = 6;

// The colours of a file, each as the nearest of the VGA's sixteen, and how many
// distinct ones were not one of them exactly.
class ColourMatcher {
 public:
  int Foreground(const uint8_t* bytes) { return Match(bytes, foreground_); }
  int Background(const uint8_t* bytes) { return Match(bytes, background_); }
  int Inexact() const { return inexact_; }

 private:
  // The last colour matched and its index. The starting value lies above every 24-bit colour, so
  // the first lookup cannot hit it by chance. Foreground and background each have their own, so
  // alternating codes do not push each other out.
  struct Last {
    uint32_t rgb = 0xFFFFFFFF;
    int index = 0;
  };

  // The colour's last three of four bytes are red, green and blue.
  int Match(const uint8_t* bytes, Last& last) {
    const uint32_t rgb = static_cast<uint32_t>(bytes[1] << 16 | bytes[2] << 8 | bytes[3]);
    // A repeated colour skips the palette search, and also Count, which already had it the first
    // time.
    if (rgb == last.rgb) return last.index;
    const Rgb colour{bytes[1], bytes[2], bytes[3]};
    const int index = NearestColour(colour, palette_);
    if (palette_.colours[static_cast<size_t>(index)] != colour) Count(rgb);
    last = {rgb, index};
    return index;
  }
  // The colours seen are kept in a set while they are few, then as one bit for
  // each of the 2^24 (2 MiB), so that no file makes them take more.
  void Count(uint32_t rgb) {
    // An empty bits_ means the set is still in use. The 4096th distinct colour moves them all into
    // 262144 words of 64 bits and empties the set; that colour was counted on insertion.
    if (bits_.empty()) {
      if (!few_.insert(rgb).second) return;
      ++inexact_;
      if (few_.size() < kFewColours) return;
      bits_.resize((1u << 24) / 64);
      for (const uint32_t seen : few_) bits_[seen / 64] |= uint64_t{1} << (seen % 64);
      few_.clear();
      return;
    }
    uint64_t& word = bits_[rgb / 64];
    const uint64_t bit = uint64_t{1} << (rgb % 64);
    if ((word & bit) == 0) ++inexact_;
    word |= bit;
  }

  static constexpr size_t kFewColours = 4096;

  const PicturePalette palette_{};
  Last foreground_, background_;
  std::unordered_set<uint32_t> few_;
  std::vector<uint64_t> bits_;
  int inexact_ = 0;
};

// Each byte is widened before its shift: 80h or more shifted by 24 would not fit a signed int.
uint32_t BigEndian32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

}  // namespace

bool RecogniseTundra(std::span<const uint8_t> head, uint64_t) {
  return head.size() >= kTundraHeaderSize && std::memcmp(head.data(), kSignature, kTundraHeaderSize) == 0;
}

LoadEnding ReadTundra(ByteSource& source, PageView page, LoadMonitor& monitor) {
  const SauceLayout layout = LocateSauce(source);
  const uint64_t end = PictureDataEnd(source, layout);
  std::array<uint8_t, kTundraHeaderSize> header{};
  // The whole header must lie before the end of the picture data.
  if (end < kTundraHeaderSize || !ReadExactly(source, 0, header) || !RecogniseTundra(header, end)) {
    return LoadEnding::NotStarted;
  }
  ByteStream bytes(source, kTundraHeaderSize, end, monitor);
  if (!bytes.Start()) return LoadEnding::NotStarted;
  page.Clear();

  const int recorded = layout.present ? SauceWidth(layout.record) : 0;
  const int64_t width = recorded > 0 ? recorded : page.Width();
  PicturePlacer placer(page, monitor);
  ColourMatcher colours;
  int foreground = kBlankCell.attribute & 0x0F, background = kBlankCell.attribute >> 4;
  bool brightBackground = false;
  // 64 bits wide, because a move can set either to as much as 2^32 - 1.
  int64_t row = 0, column = 0;
  std::array<uint8_t, 9> operands{};
  LoadEnding ending = LoadEnding::Complete;

  while (!bytes.AtEnd()) {
    // A move past the end of a line wraps to the next one at the next character.
    if (column >= width) {
      // The excess is not carried over: column 200 on an 80-column line becomes column 0 of the
      // next row.
      column = 0;
      ++row;
      monitor.HourglassStep();
    }
    uint8_t character = bytes.Next();
    if (character == kMove) {
      // Operands cut short by the end of the data leave the loop without moving or drawing; the
      // stream's own ending is then returned.
      if (bytes.Take(std::span(operands).first(8)) < 8) break;
      row = BigEndian32(&operands[0]);
      column = BigEndian32(&operands[4]);
      continue;
    }
    if (character == kForeground || character == kBackground || character == kBoth) {
      // Operand 0 is the character, 1 to 4 the first colour and 5 to 8 the second, which only the
      // code for both has.
      const size_t size = character == kBoth ? 9 : 5;
      if (bytes.Take(std::span(operands).first(size)) < size) break;
      if (character == kForeground || character == kBoth) foreground = colours.Foreground(&operands[1]);
      if (character == kBackground) background = colours.Background(&operands[1]);
      if (character == kBoth) background = colours.Background(&operands[5]);
      // A background of 8 or more sets attribute bit 7, which means a bright background only with
      // iCE colours. The monitor is told once per load.
      if (background >= 8 && !brightBackground) {
        brightBackground = true;
        monitor.IceColoursSelected();
      }
      // The operand is drawn without being tested as a code, so characters 1, 2, 4 and 6 can be
      // drawn this way.
      character = operands[0];
    }
    // Tested only when a character is to be drawn: a move below the page does not end the load if
    // another move brings the cursor back first.
    if (!placer.RowInsidePage(row)) {
      ending = LoadEnding::Cut;
      break;
    }
    // Foreground 14 on background 1 gives attribute 1Eh.
    placer.Put(row, column, Cell{character, static_cast<uint8_t>(foreground | background << 4)});
    ++column;
  }
  if (colours.Inexact() > 0) monitor.ColoursBroughtToNearest(colours.Inexact());
  return ending == LoadEnding::Cut ? ending : bytes.Ending();
}

}  // namespace vx
