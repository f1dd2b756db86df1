#include "render/terminal_look.h"

#include <vterm.h>

#include <algorithm>
#include <memory>

#include "platform/cp437.h"
#include "platform/utf8.h"
#include "platform/vga_palette.h"

namespace vx {

namespace {

constexpr char kEofMark = '\x1a';
constexpr char kEscape = '\x1b';

// Where the control sequence that starts at `at` (an ESC) ends: after its
// final byte, or at the end of the bytes.
size_t SequenceEnd(std::string_view bytes, size_t at) {
  if (at + 1 >= bytes.size()) return bytes.size();
  if (bytes[at + 1] != '[') return at + 2;
  for (size_t end = at + 2; end < bytes.size(); ++end) {
    const auto byte = static_cast<uint8_t>(bytes[end]);
    if (byte >= 0x40 && byte <= 0x7E) return end + 1;
  }
  return bytes.size();
}

// The file up to its end-of-file mark, as the text a terminal is sent: the
// control sequences and the line controls as they are, every other byte of a
// code page 437 file as its glyph in UTF-8.
std::string TerminalText(std::string_view bytes, TextEncoding encoding) {
  bytes = bytes.substr(0, std::min(bytes.find(kEofMark), bytes.size()));
  if (encoding == TextEncoding::Utf8) return std::string(bytes);
  std::string text;
  text.reserve(bytes.size() * 2);
  for (size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<uint8_t>(bytes[at]);
    if (byte == static_cast<uint8_t>(kEscape)) {
      const size_t end = SequenceEnd(bytes, at);
      text.append(bytes.substr(at, end - at));
      at = end;
      continue;
    }
    // BEL, BS, TAB, LF, VT, FF and CR act as they do on the PC's screen.
    if (byte >= 7 && byte <= 13) {
      text += static_cast<char>(byte);
    } else {
      AppendUtf8(text, byte == 0 ? U' ' : Cp437ToUnicode(byte));
    }
    ++at;
  }
  return text;
}

// A colour of the emulator as a VGA colour 0-15; `whenDefault` for the
// terminal's own.
int VgaColourOf(const VTermColor& colour, int whenDefault) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return whenDefault;
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
    const int index = colour.indexed.idx;
    // SGR numbers red first, the PC blue first: the two bits trade places.
    return (index & 8) | (index & 2) | (index >> 2 & 1) | (index & 1) << 2;
  }
  if (VTERM_COLOR_IS_RGB(&colour)) return NearestColourIndex({colour.rgb.red, colour.rgb.green, colour.rgb.blue}, kVgaColours);
  return whenDefault;
}

struct VtermDeleter {
  void operator()(VTerm* vterm) const { vterm_free(vterm); }
};

}  // namespace

TerminalLook LookInTerminal(std::string_view bytes, TextEncoding encoding, int columns, int rows) {
  TerminalLook look;
  look.columns = std::max(columns, 1);
  look.rows = std::max(rows, 1);
  const std::unique_ptr<VTerm, VtermDeleter> vterm(vterm_new(look.rows, look.columns));
  vterm_set_utf8(vterm.get(), 1);
  VTermScreen* screen = vterm_obtain_screen(vterm.get());
  vterm_screen_reset(screen, 1);
  const std::string text = TerminalText(bytes, encoding);
  vterm_input_write(vterm.get(), text.data(), text.size());
  vterm_screen_flush_damage(screen);
  look.cells.resize(static_cast<size_t>(look.columns) * look.rows);
  for (int row = 0; row < look.rows; ++row) {
    for (int column = 0; column < look.columns; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
      int foreground = VgaColourOf(cell.fg, 7);
      int background = VgaColourOf(cell.bg, 0);
      if (cell.attrs.bold && foreground < 8) foreground |= 8;
      if (cell.attrs.reverse) std::swap(foreground, background);
      const uint32_t codepoint = cell.chars[0];
      const uint8_t character =
          codepoint == 0 ? ' ' : UnicodeToCp437(static_cast<char32_t>(codepoint)).value_or(static_cast<uint8_t>('?'));
      const int blink = cell.attrs.blink ? 0x80 : 0;
      const Cell shown{character, static_cast<uint8_t>(foreground | (background & 7) << 4 | blink)};
      look.cells[static_cast<size_t>(row) * look.columns + column] = shown;
      const bool blank = (character == ' ' || character == 0xFF) && (shown.attribute & 0x70) == 0;
      if (!blank) look.usedRows = row + 1;
    }
  }
  return look;
}

Reliances FindReliances(std::string_view bytes, TextEncoding encoding, bool iceColours) {
  Reliances reliances;
  const std::string_view data = bytes.substr(0, std::min(bytes.find(kEofMark), bytes.size()));
  bool ice = iceColours;
  bool blinkSeen = false;
  for (size_t at = data.find(kEscape); at != std::string_view::npos; at = data.find(kEscape, at + 1)) {
    const size_t end = SequenceEnd(data, at);
    const std::string_view sequence = data.substr(at, end - at);
    if (sequence == "\x1b" "7" || sequence == "\x1b" "8") reliances.cursorMoves = true;
    if (sequence.size() < 3 || sequence[1] != '[') continue;
    const char final = sequence.back();
    const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
    if (parameters == "?33" && final == 'h') ice = true;
    // Moves that draw out of reading order: up, back, to a place, and a saved
    // place. Moving forward or down only skips cells, as any terminal does.
    if (std::string_view("ADEFGHdfsu").find(final) != std::string_view::npos && !parameters.starts_with('?')) {
      reliances.cursorMoves = true;
    }
    if (final == 'm') {
      size_t from = 0;
      while (from <= parameters.size()) {
        const size_t next = std::min(parameters.find_first_of(";:", from), parameters.size());
        const std::string_view number = parameters.substr(from, next - from);
        // 38 and 48 take their colour's numbers along: 5 there is no blink.
        if (number == "38" || number == "48") break;
        if (number == "5" || number == "6") blinkSeen = true;
        from = next + 1;
      }
    }
  }
  if (blinkSeen) (ice ? reliances.iceColours : reliances.blink) = true;
  // Down to the last picture line, however the file was written.
  constexpr int kMostRows = 1000;
  const long lineEnds = std::count(data.begin(), data.end(), '\n');
  const int rows = static_cast<int>(std::clamp<long>(lineEnds + static_cast<long>(data.size() / 80) + 2, 25, kMostRows));
  const TerminalLook narrow = LookInTerminal(bytes, encoding, 80, rows);
  const TerminalLook wide = LookInTerminal(bytes, encoding, 200, rows);
  for (int row = 0; row < rows && !reliances.wrapAt80; ++row) {
    for (int column = 0; column < wide.columns; ++column) {
      const Cell shown = wide.At(column, row);
      const Cell expected = column < 80 ? narrow.At(column, row) : Cell{' ', 7};
      const bool bothBlank = (shown.character == ' ' || shown.character == 0xFF) && shown.character == expected.character &&
                             (shown.attribute & 0x70) == (expected.attribute & 0x70);
      if (!(shown == expected) && !bothBlank) {
        reliances.wrapAt80 = true;
        break;
      }
    }
  }
  return reliances;
}

std::string DescribeReliances(const Reliances& reliances) {
  std::string text;
  const auto add = [&text](bool relies, const char* what) {
    if (!relies) return;
    if (!text.empty()) text += ", ";
    text += what;
  };
  add(reliances.wrapAt80, "80-column wrap");
  add(reliances.blink, "blink");
  add(reliances.iceColours, "iCE colours");
  add(reliances.cursorMoves, "cursor moves");
  return text;
}

}  // namespace vx
