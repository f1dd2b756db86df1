#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/ansi_commands.h"
#include "formats/avatar_loader.h"
#include "formats/block_reader.h"
#include "formats/cp437_folds.h"
#include "formats/sauce_reading.h"
#include "formats/text_pen.h"
#include "formats/utf8_ansi_loader.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

// The text formats that mix codes of their own with ANSI's control sequences:
// Avatar's Ctrl+V commands and repeats, and UTF-8 text whose characters stand
// for code page 437's. Their bytes are read one token at a time; the
// sequences after ESC are carried out as the ANSI reader carries them out.
namespace vx {

namespace {

using ansi_text::kEscape;

enum class Dialect : uint8_t { Avatar, Utf8 };

// Avatar's codes.
constexpr uint8_t kClearScreen = 0x0C, kCommand = 0x16, kRepeat = 0x19;
// The attribute ^L leaves.
constexpr uint8_t kAvatarClearAttribute = 0x03;

class MixedTextInterpreter {
 public:
  MixedTextInterpreter(BlockReader& reader, PageView page, LoadMonitor& monitor, int pictureWidth, bool iceColours,
                       Dialect dialect)
      : reader_(reader), commands_(page, monitor, pictureWidth, iceColours), dialect_(dialect) {
    for (int byte = 0; byte < 256; ++byte) {
      const auto b = static_cast<uint8_t>(byte);
      plain_[b] = !EndsRun<kEscape>(b) && !(dialect == Dialect::Avatar && (b == kCommand || b == kRepeat)) &&
                  !(dialect == Dialect::Utf8 && b >= 0x80);
    }
  }

  LoadEnding Run() {
    const LoadEnding ending = Interpret();
    commands_.Finish();
    if (replaced_ > 0) Pen().monitor.CharactersReplaced(replaced_);
    return ending;
  }

 private:
  LoadEnding Interpret() {
    while (!reader_.AtEnd()) {
      if (!Token()) return LoadEnding::Cut;
    }
    return reader_.Ending();
  }

  // Interprets the token at the read position. False when a character fell
  // below the page.
  bool Token() {
    const uint8_t byte = reader_.Current();
    const bool wrapped = wrapped_;
    wrapped_ = false;
    if (plain_[byte]) {
      if (insertMode_) {
        reader_.Advance();
        return PutCharacter(byte);
      }
      if (!Pen().RowInsidePage()) return false;
      const std::span<const uint8_t> run = reader_.Run();
      const auto end = std::find_if(run.begin(), run.end(), [this](uint8_t b) { return !plain_[b]; });
      reader_.Skip(Pen().PutRun<kEscape>(run.first(static_cast<size_t>(end - run.begin()))));
      wrapped_ = Pen().column == 0;  // the run filled the line
      return true;
    }
    if (byte == '\r' || byte == '\n') {
      Pen().LineBreak(reader_);
      // UTF-8 text is made for today's terminals, where the cursor waits at
      // a full line's end: the line break after it moves on once, not twice.
      if (wrapped && dialect_ == Dialect::Utf8) --Pen().row;
      return true;
    }
    if (byte == kEscape) {
      reader_.Advance();
      if (reader_.Is('[')) {
        reader_.Advance();
        insertMode_ = false;
        // Colours leave the cursor waiting at a full line's end; moves do not.
        if (commands_.ControlSequence(reader_) == 'm') wrapped_ = wrapped;
      } else if (reader_.Is(']')) {
        reader_.Advance();
        ansi_text::Commands::SkipTerminalCommand(reader_);
        wrapped_ = wrapped;
      } else if (!reader_.AtEnd()) {
        reader_.Advance();  // a lone ESC takes the byte after it along
      }
      return true;
    }
    if (dialect_ == Dialect::Avatar) {
      switch (byte) {
        case kClearScreen:
          reader_.Advance();
          ClearScreen();
          return true;
        case kCommand:
          reader_.Advance();
          return AvatarCommand();
        case kRepeat:
          reader_.Advance();
          return Repeat();
        default:
          break;
      }
    }
    if (byte >= 0x80) return Utf8Glyph();
    // BEL, BS, TAB and VT are drawn in place, as the ANSI reader draws them.
    if (!Pen().RowInsidePage()) return false;
    Pen().PutInPlace(1);
    reader_.Advance();
    return true;
  }

  // One character at the cursor, which moves on and wraps at the line's
  // end; in insert mode the rest of the line moves right first.
  bool PutCharacter(uint8_t character) {
    if (!Pen().RowInsidePage()) return false;
    if (insertMode_ && Pen().column < Pen().page.Width()) {
      Cell* line = Pen().page.WritableLine(static_cast<int>(Pen().row));
      std::copy_backward(line + Pen().column, line + Pen().page.Width() - 1, line + Pen().page.Width());
    }
    Pen().PutInPlace(character);
    if (++Pen().column == Pen().width) {
      Pen().column = 0;
      ++Pen().row;
      Pen().monitor.HourglassStep();
      wrapped_ = true;
    }
    return true;
  }

  // The next byte of a command's arguments; false at the end of the data.
  bool Next(uint8_t& byte) {
    if (reader_.AtEnd()) return false;
    byte = reader_.Current();
    reader_.Advance();
    return true;
  }

  // ---- UTF-8 ----

  // A character of two to four bytes, as its code page 437 character or the
  // closest one (counted). Bytes that are not UTF-8 are the code page's
  // characters they are, so nothing of the file is lost.
  bool Utf8Glyph() {
    std::array<char, 4> bytes{};
    size_t count = 0;
    bytes[count++] = static_cast<char>(reader_.Current());
    reader_.Advance();
    const auto lead = static_cast<uint8_t>(bytes[0]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    while (count < length && !reader_.AtEnd() && (reader_.Current() & 0xC0) == 0x80) {
      bytes[count++] = static_cast<char>(reader_.Current());
      reader_.Advance();
    }
    const Utf8Character character = Utf8CharacterAt(std::string_view(bytes.data(), count), 0);
    if (!character.codepoint || character.length != count) {
      for (size_t i = 0; i < count; ++i) {
        if (!PutCharacter(static_cast<uint8_t>(bytes[i]))) return false;
      }
      return true;
    }
    const char32_t codepoint = *character.codepoint;
    if (codepoint == 0xFEFF) return true;  // a byte order mark says only that the text is UTF-8
    if (const auto glyph = UnicodeToCp437(codepoint)) return PutCharacter(*glyph);
    ++replaced_;
    const Cp437Fold fold = FoldToCp437(codepoint);
    return fold.dropped || PutCharacter(fold.character);
  }

  // ---- Avatar ----

  // ^L: the page blanked, the cursor home, the attribute 3.
  void ClearScreen() {
    insertMode_ = false;
    Pen().ColourCode();
    Pen().ClearPage();
    Pen().row = 0;
    Pen().column = 0;
    Pen().attribute = kAvatarClearAttribute;
  }

  void SetAttribute(uint8_t attribute) {
    Pen().ColourCode();
    Pen().attribute = attribute;
  }

  // ^Y character count: the character, count times.
  bool Repeat() {
    uint8_t character = 0, count = 0;
    if (!Next(character) || !Next(count)) return true;
    for (int n = 0; n < count; ++n) {
      if (!PutCharacter(character)) return false;
    }
    return true;
  }

  // After ^V. Every command but ^V^Y ends insert mode.
  bool AvatarCommand() {
    uint8_t code = 0;
    if (!Next(code)) return true;
    if (code != 0x19) insertMode_ = false;
    uint8_t a = 0, b = 0, c = 0, d = 0, e = 0;
    switch (code) {
      case 0x01:  // attribute
        if (Next(a)) SetAttribute(a);
        break;
      case 0x02:  // blink on
        SetAttribute(static_cast<uint8_t>(Pen().attribute | 0x80));
        break;
      case 0x03:  // up
        Pen().row = std::max<int64_t>(Pen().row - 1, 0);
        break;
      case 0x04:  // down
        ++Pen().row;
        break;
      case 0x05:  // left
        Pen().column = std::max(Pen().column - 1, 0);
        break;
      case 0x06:  // right
        Pen().column = std::min(Pen().column + 1, Pen().width - 1);
        break;
      case 0x07:  // clear to the end of the line in the attribute
        FillArea(Pen().row, Pen().column, 1, Pen().page.Width() - Pen().column, Cell{0, Pen().attribute});
        break;
      case 0x08:  // row, column: from 1
        if (Next(a) && Next(b)) {
          Pen().row = std::max<int>(a, 1) - 1;
          Pen().column = std::min(std::max<int>(b, 1) - 1, Pen().width - 1);
        }
        break;
      case 0x09:  // insert mode, until the next command
        insertMode_ = true;
        break;
      case 0x0A:  // lines, top, left, bottom, right: the area scrolls up
      case 0x0B:  // or down
        if (Next(a) && Next(b) && Next(c) && Next(d) && Next(e)) Scroll(code == 0x0A ? a : -a, b, c, d, e);
        break;
      case 0x0C:  // attribute, lines, columns: the area from the cursor blanked
        if (Next(a) && Next(b) && Next(c)) {
          SetAttribute(a);
          FillArea(Pen().row, Pen().column, b, c, Cell{0, a});
        }
        break;
      case 0x0D:  // attribute, character, lines, columns: the area filled
        if (Next(a) && Next(b) && Next(c) && Next(d)) {
          SetAttribute(a);
          FillArea(Pen().row, Pen().column, c, d, Cell{b, a});
        }
        break;
      case 0x0E:  // the character at the cursor deleted, the rest of the line moving left
        DeleteCharacter();
        break;
      case 0x19:  // count of characters, the characters, repeats
        return RepeatPattern();
      default:  // an unknown command is its two bytes
        break;
    }
    return true;
  }

  // The cells of `lines` lines of `columns` cells from (row, column), as far
  // as they lie on the page.
  void FillArea(int64_t row, int column, int lines, int columns, Cell cell) {
    const int64_t lastRow = std::min<int64_t>(row + lines - 1, Pen().page.LastLine());
    const int left = std::max(column, 0), right = std::min(column + columns, Pen().page.Width());
    for (int64_t line = std::max<int64_t>(row, 0); line <= lastRow && left < right; ++line) {
      Cell* cells = Pen().page.WritableLine(static_cast<int>(line));
      std::fill(cells + left, cells + right, cell);
    }
    Pen().drawn = true;
  }

  // The area (corners from 1) moves `lines` lines up (down when negative);
  // the lines it leaves are blank in the attribute.
  void Scroll(int lines, int top, int left, int bottom, int right) {
    const int first = std::max(top, 1) - 1, last = std::min(bottom - 1, Pen().page.LastLine());
    const int from = std::max(left, 1) - 1, to = std::min(right, Pen().page.Width());
    if (first > last || from >= to) return;
    const Cell blank{0, Pen().attribute};
    const int height = last - first + 1;
    const int shift = std::clamp(lines, -height, height);
    const bool up = shift > 0;
    for (int step = 0; step < height; ++step) {
      const int line = up ? first + step : last - step;
      const int source = line + shift;
      Cell* cells = Pen().page.WritableLine(line);
      if (shift != 0 && source >= first && source <= last) {
        const Cell* sourceCells = Pen().page.WritableLine(source);
        std::copy(sourceCells + from, sourceCells + to, cells + from);
      } else {
        std::fill(cells + from, cells + to, blank);
      }
    }
    Pen().drawn = true;
  }

  void DeleteCharacter() {
    if (!Pen().RowInsidePage() || Pen().column >= Pen().page.Width()) return;
    Cell* line = Pen().page.WritableLine(static_cast<int>(Pen().row));
    std::copy(line + Pen().column + 1, line + Pen().page.Width(), line + Pen().column);
    line[Pen().page.Width() - 1] = Cell{0, Pen().attribute};
  }

  // ^V^Y length, the pattern's characters, count: the pattern, count times.
  bool RepeatPattern() {
    uint8_t length = 0, count = 0;
    std::array<uint8_t, 256> pattern{};
    if (!Next(length)) return true;
    for (int n = 0; n < length; ++n) {
      if (!Next(pattern[static_cast<size_t>(n)])) return true;
    }
    if (!Next(count)) return true;
    for (int time = 0; time < count; ++time) {
      for (int n = 0; n < length; ++n) {
        if (!PutCharacter(pattern[static_cast<size_t>(n)])) return false;
      }
    }
    return true;
  }

  TextPen& Pen() { return commands_.Pen(); }

  BlockReader& reader_;
  ansi_text::Commands commands_;
  const Dialect dialect_;
  std::array<bool, 256> plain_{};  // written in runs: no code of the dialect
  bool insertMode_ = false;
  bool wrapped_ = false;  // the last character filled its line
  int replaced_ = 0;
};

LoadEnding ReadMixedText(ByteSource& source, PageView page, LoadMonitor& monitor, Dialect dialect) {
  const SauceLayout layout = LocateSauce(source);
  BlockReader reader(source, layout.dataEnd, monitor);
  if (!reader.Start()) return LoadEnding::NotStarted;
  page.Clear();
  return MixedTextInterpreter(reader, page, monitor, RecordedWidth(layout), SauceSaysIce(layout.record), dialect)
      .Run();
}

// Whether a record names a font: every font SAUCE names is one of a code
// page's (IBM VGA, IBM EGA 437, Amiga Topaz, ...), not Unicode's.
bool NamesFont(const SauceRecord& record) {
  const uint8_t first = record.bytes[sauce::kFiller];
  return first != 0 && first != ' ';
}

// Checks UTF-8 byte by byte over blocks: the bytes still wanted by the
// character begun, the range the next one must fall in, and the code point so
// far. Counts the characters of more than one byte, and those of them the
// code page can show (as they are or folded).
class Utf8Check {
 public:
  // False at the first byte that is not UTF-8.
  bool Take(std::span<const uint8_t> bytes) {
    for (const uint8_t byte : bytes) {
      if (wanted_ > 0) {
        if (byte < low_ || byte > high_) return false;
        codepoint_ = codepoint_ << 6 | (byte & 0x3Fu);
        low_ = 0x80;
        high_ = 0xBF;
        if (--wanted_ == 0) Count();
        continue;
      }
      if (byte < 0x80) continue;
      low_ = 0x80;
      high_ = 0xBF;
      if (byte >= 0xC2 && byte <= 0xDF) {
        wanted_ = 1;
        codepoint_ = byte & 0x1Fu;
      } else if (byte >= 0xE0 && byte <= 0xEF) {
        wanted_ = 2;
        codepoint_ = byte & 0x0Fu;
        if (byte == 0xE0) low_ = 0xA0;   // no overlong forms
        if (byte == 0xED) high_ = 0x9F;  // no surrogates
      } else if (byte >= 0xF0 && byte <= 0xF4) {
        wanted_ = 3;
        codepoint_ = byte & 0x07u;
        if (byte == 0xF0) low_ = 0x90;
        if (byte == 0xF4) high_ = 0x8F;  // nothing past U+10FFFF
      } else {
        return false;
      }
    }
    return true;
  }
  bool Complete() const { return wanted_ == 0; }
  // Some characters of more than one byte, at least half of them shown:
  // code page 437 bytes that happen to pair as UTF-8 (DBh B0h is U+06F0)
  // make letters of scripts the code page has nothing of.
  bool LooksLikeText() const { return multiByte_ > 0 && 2 * shown_ >= multiByte_; }

 private:
  void Count() {
    ++multiByte_;
    if (UnicodeToCp437(codepoint_)) {
      ++shown_;
      return;
    }
    const Cp437Fold fold = FoldToCp437(codepoint_);
    shown_ += fold.dropped || fold.character != '?';
  }

  int wanted_ = 0;
  uint8_t low_ = 0x80, high_ = 0xBF;
  char32_t codepoint_ = 0;
  uint64_t multiByte_ = 0, shown_ = 0;
};

}  // namespace

bool IsUtf8Text(ByteSource& source) {
  const SauceLayout layout = LocateSauce(source);
  if (layout.present && NamesFont(layout.record)) return false;
  // The first 8 MiB tell: a huge file is not read through twice (the reader
  // itself stops at the page's end).
  constexpr uint64_t kLookedAt = uint64_t{8} << 20;
  const uint64_t end = std::min({layout.dataEnd, source.Size(), kLookedAt});
  Utf8Check check;
  constexpr size_t kChunk = 65536;
  std::vector<uint8_t> buffer(source.Bytes() != nullptr ? 0 : kChunk);
  for (uint64_t offset = 0; offset < end;) {
    const auto wanted = static_cast<size_t>(std::min<uint64_t>(kChunk, end - offset));
    std::span<const uint8_t> bytes;
    if (const uint8_t* all = source.Bytes()) {
      bytes = {all + offset, wanted};
    } else {
      const int64_t count = source.ReadAt(offset, std::span<uint8_t>(buffer.data(), wanted));
      if (count <= 0) break;  // read as far as it can be; the reader meets the failure again
      bytes = {buffer.data(), static_cast<size_t>(count)};
    }
    // The data end at the first byte 26.
    const auto mark = std::find(bytes.begin(), bytes.end(), BlockReader::kEndOfFileMark);
    const bool ends = mark != bytes.end();
    if (!check.Take(bytes.first(static_cast<size_t>(mark - bytes.begin())))) return false;
    if (ends) break;
    offset += bytes.size();
  }
  return (check.Complete() || end == kLookedAt) && check.LooksLikeText();
}

LoadEnding ReadUtf8Ansi(ByteSource& source, PageView page, LoadMonitor& monitor) {
  return ReadMixedText(source, page, monitor, Dialect::Utf8);
}

LoadEnding ReadAvatar(ByteSource& source, PageView page, LoadMonitor& monitor) {
  return ReadMixedText(source, page, monitor, Dialect::Avatar);
}

}  // namespace vx
