#include <string>

#include "formats/ansi_sequences.h"
#include "formats/utf8_ansi_writer.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace vx {

namespace {

constexpr uint8_t kDefaultAttr = 7;

// The glyph a cell's character shows, as the text a UTF-8 terminal draws it
// from: character 0 as a space, FFh as the no-break space it stands for, the
// control characters as their symbols.
void PutGlyph(std::string& out, uint8_t character) {
  if (character == 0) {
    out += ' ';
  } else if (character == 0xFF) {
    AppendUtf8(out, U'\u00A0');
  } else {
    AppendUtf8(out, Cp437ToUnicode(character));
  }
}

// ";38;2;R;G;B" or ";48;2;R;G;B".
void PutRgb(std::string& out, char ground, Rgb colour) {
  out += ';';
  out += ground;
  out += "8;2;";
  out += std::to_string(colour.red);
  out += ';';
  out += std::to_string(colour.green);
  out += ';';
  out += std::to_string(colour.blue);
}

class Utf8AnsiWriter {
 public:
  Utf8AnsiWriter(const PageView& page, SaveRegion region, const Utf8AnsiOptions& options)
      : page_(page), region_(page.Fit(region)), options_(options) {}

  std::string Write(const RowHook& onRow) {
    out_.reserve(static_cast<size_t>(region_.Width()) * region_.Height() * 4 + 16);
    out_ += "\x1b[0m";
    for (int line = region_.top; line <= region_.bottom; ++line) {
      TickRow(onRow);
      Row(page_.Line(line));
    }
    return std::move(out_);
  }

 private:
  // A cell that shows nothing on the terminal's own black: a row's run of
  // them at its end is left to the line end.
  bool EmptyOnBlack(Cell cell) const {
    const bool blank = cell.character == 0 || cell.character == ' ';
    return blank && (cell.attribute & (options_.iceColours ? 0xF0 : 0x70)) == 0;
  }

  void Row(const Cell* cells) {
    int end = region_.right;
    while (end >= region_.left && EmptyOnBlack(cells[end])) --end;
    for (int column = region_.left; column <= end; ++column) {
      ChangeTo(cells[column].attribute);
      PutGlyph(out_, cells[column].character);
    }
    // Each row ends in the default colours, so that none of them reaches past
    // it on a wider screen.
    if (attr_ != kDefaultAttr) out_ += "\x1b[0m";
    attr_ = kDefaultAttr;
    out_ += "\r\n";
  }

  void ChangeTo(uint8_t attr) {
    if (attr == attr_) return;
    if (!options_.trueColour) {
      char change[16];
      out_.append(change, ansi::PutAttrChange(change, attr, attr_));
    } else {
      TrueColourChange(attr);
    }
    attr_ = attr;
  }

  // The colours themselves, from the palette: the foreground's bright half
  // needs no bold, and with iCE colours neither does the background's.
  void TrueColourChange(uint8_t attr) {
    const bool blink = !options_.iceColours && (attr & ansi::kBlink) != 0;
    const bool blinked = !options_.iceColours && (attr_ & ansi::kBlink) != 0;
    std::string parameters;
    if (blinked && !blink) parameters += ";0";
    const int background = options_.iceColours ? attr >> 4 : (attr >> 4) & 7;
    PutRgb(parameters, '3', options_.palette.colours[attr & 15]);
    PutRgb(parameters, '4', options_.palette.colours[background]);
    out_ += "\x1b[";
    out_.append(parameters, 1);
    out_ += 'm';
    // Blink in a sequence of its own, after the background: readers take a
    // background's colour as the whole upper half of the attribute, and few
    // read as many as eleven parameters.
    if (blink && !blinked) out_ += "\x1b[5m";
  }

  const PageView& page_;
  const SaveRegion region_;
  const Utf8AnsiOptions& options_;
  uint8_t attr_ = kDefaultAttr;
  std::string out_;
};

}  // namespace

std::string WriteUtf8Ansi(const PageView& page, SaveRegion region, const Utf8AnsiOptions& options,
                          const RowHook& onRow) {
  return Utf8AnsiWriter(page, region, options).Write(onRow);
}

}  // namespace vx
