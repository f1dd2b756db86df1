/*
 * Builds a complete XBin file in memory. Write goes through the region once, collecting each row
 * both raw and in runs, and keeps the shorter of the two; the header comes after that, because its
 * flags depend on the outcome. CompressRow picks each run by looking ahead with the three counting
 * functions, which share RunFrom and its limit.
 */
#include <algorithm>
#include <span>
#include <string>

#include "formats/format_table.h"
#include "formats/xbin.h"
#include "platform/vga_glyphs.h"

namespace vx::xbin {

namespace {

// Low byte first, as the reader's Word expects: 400 (190h) becomes 90h 01h. Bits above the
// sixteenth are lost.
void PutWord(std::string& out, int value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// How many cells from `at` share what `same` compares, at most kLongestRun.
template <typename Same>
int RunFrom(std::span<const Cell> row, size_t at, Same same) {
  // The cell at `at` counts itself, so the result is at least 1 and `at` must lie inside the row.
  size_t end = at + 1;
  while (end < row.size() && end - at < kLongestRun && same(row[at], row[end])) ++end;
  return static_cast<int>(end - at);
}
int PairRun(std::span<const Cell> row, size_t at) { return RunFrom(row, at, [](Cell a, Cell b) { return a == b; }); }
int CharacterRun(std::span<const Cell> row, size_t at) {
  return RunFrom(row, at, [](Cell a, Cell b) { return a.character == b.character; });
}
int AttributeRun(std::span<const Cell> row, size_t at) {
  return RunFrom(row, at, [](Cell a, Cell b) { return a.attribute == b.attribute; });
}

// The length must be 1-64: 0 would spill into the kind's bits. SameAttribute with length 10 gives
// 2 << 6 | 9, 89h.
void PutRun(std::string& out, RunKind kind, int length) {
  out.push_back(static_cast<char>(static_cast<uint8_t>(kind) << 6 | (length - 1)));
}

// One row in runs, none crossing its end. Repeated pairs first, then a shared
// character or attribute, else literal pairs until one of those starts.
void CompressRow(std::span<const Cell> row, std::string& out) {
  // Each branch moves `at` on by 1 or more cells, so the loop ends.
  size_t at = 0;
  while (at < row.size()) {
    const int pairs = PairRun(row, at);
    const int characters = CharacterRun(row, at);
    const int attributes = AttributeRun(row, at);
    // A pair run takes 3 bytes at any length, against 4 for two raw cells.
    if (pairs >= 2) {
      PutRun(out, RunKind::SamePair, pairs);
      out.push_back(static_cast<char>(row[at].character));
      out.push_back(static_cast<char>(row[at].attribute));
      at += static_cast<size_t>(pairs);
    } else if (characters >= 3 || attributes >= 3) {
      // The shared run ends where repeated pairs would do better.
      const bool byCharacter = characters >= attributes;
      // On a tie the character is shared; either kind takes the length plus 2 bytes, so three
      // cells take 5 instead of 7 as literals.
      const int longest = byCharacter ? characters : attributes;
      int length = 1;
      while (length < longest && PairRun(row, at + static_cast<size_t>(length)) < 3) ++length;
      PutRun(out, byCharacter ? RunKind::SameCharacter : RunKind::SameAttribute, length);
      out.push_back(static_cast<char>(byCharacter ? row[at].character : row[at].attribute));
      for (int i = 0; i < length; ++i) {
        const Cell cell = row[at + static_cast<size_t>(i)];
        out.push_back(static_cast<char>(byCharacter ? cell.attribute : cell.character));
      }
      at += static_cast<size_t>(length);
    } else {
      // The first cell is taken without looking, as the tests above have found no run worth
      // starting at it.
      int length = 1;
      while (length < kLongestRun && at + static_cast<size_t>(length) < row.size()) {
        const size_t next = at + static_cast<size_t>(length);
        // Stricter than the tests above, since leaving a literal run often costs another run byte
        // to resume it. Two equal pairs in the middle stay literal: 4 bytes there, against 3 plus
        // that extra byte.
        if (PairRun(row, next) >= 3 || CharacterRun(row, next) >= 4 || AttributeRun(row, next) >= 4) break;
        ++length;
      }
      PutRun(out, RunKind::Literal, length);
      for (int i = 0; i < length; ++i) {
        const Cell cell = row[at + static_cast<size_t>(i)];
        out.push_back(static_cast<char>(cell.character));
        out.push_back(static_cast<char>(cell.attribute));
      }
      at += static_cast<size_t>(length);
    }
  }
}

// Null stands for the ROM font. A font given here has passed the size check in Write, so its rows
// match the header's height and glyph count.
void PutFont(std::string& out, const PictureFont* font) {
  if (font != nullptr) {
    out.append(reinterpret_cast<const char*>(font->rows.data()), font->rows.size());
    return;
  }
  for (const auto& glyph : kVgaGlyphs) out.append(reinterpret_cast<const char*>(glyph.data()), glyph.size());
}

}  // namespace

std::string Write(const PageView& page, Region region, const formats::WriteOptions& options) {
  // Must come first: the row pointers and the header's width and height rely on a region inside
  // the page.
  region = page.Fit(region);
  const int width = region.Width();
  const int height = region.Height();
  // A font whose rows do not make whole glyphs of a height a file can hold is
  // not the page's: the ROM font stands in.
  const PictureFont* font = options.font;
  if (font != nullptr &&
      (font->height < 1 || font->height > kMostFontHeight || (font->characters != 256 && font->characters != 512) ||
       font->rows.size() != static_cast<size_t>(font->height) * static_cast<size_t>(font->characters))) {
    font = nullptr;
  }
  // Taken after the check, so a refused font of 512 characters does not leave its flag behind.
  const bool font512 = font != nullptr && font->characters == 512;
  // Both are written even when the options give neither, so both flags are set at all times.
  uint8_t flags = kHasPalette | kHasFont;
  if (options.iceColours) flags |= kNonBlink;
  if (font512) flags |= kFont512;

  std::string raw;
  std::string runs;
  raw.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 2);
  for (int line = region.top; line <= region.bottom; ++line) {
    // One span per row is what keeps a run from crossing a row's end.
    const std::span<const Cell> row(page.Line(line) + region.left, static_cast<size_t>(width));
    for (const Cell cell : row) {
      raw.push_back(static_cast<char>(cell.character));
      raw.push_back(static_cast<char>(cell.attribute));
    }
    CompressRow(row, runs);
    TickRow(options.onRow);
  }
  // Runs can be longer than raw: 80 cells with nothing in common take 162 bytes in runs of 64 and
  // 16, against 160. A tie goes to raw.
  const bool compressed = runs.size() < raw.size();
  if (compressed) flags |= kCompressed;

  std::string out(kSignature.begin(), kSignature.end());
  PutWord(out, width);
  PutWord(out, height);
  out.push_back(static_cast<char>(font != nullptr ? font->height : 16));
  out.push_back(static_cast<char>(flags));
  const PicturePalette palette = options.palette != nullptr ? *options.palette : PicturePalette{};
  for (const Rgb colour : palette.colours) {
    out.push_back(static_cast<char>(EightBitsToSix(colour.red)));
    out.push_back(static_cast<char>(EightBitsToSix(colour.green)));
    out.push_back(static_cast<char>(EightBitsToSix(colour.blue)));
  }
  PutFont(out, font);
  out += compressed ? runs : raw;
  // JustAnsiAndAscii adds no mark here, as an XBin is neither.
  if (options.eof == EofCharacter::AllFiles) out.push_back('\x1a');
  return out;
}

}  // namespace vx::xbin
