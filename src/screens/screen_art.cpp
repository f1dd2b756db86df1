#include "screens/screen_art.h"

#include <array>
#include <charconv>
#include <optional>

namespace vx {

namespace {

constexpr int kColumns = 80;
constexpr int kMaxRows = 50;

// Code page 437 in Unicode; the control codes 1-31 and 127 have glyphs of their
// own on the PC, and 0 stands for itself.
constexpr std::array<char32_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Decodes one UTF-8 sequence from the front of `text`; nullopt on a broken one.
std::optional<char32_t> TakeCodePoint(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || text.size() < static_cast<size_t>(extra) + 1) return std::nullopt;
  char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = code << 6 | (next & 0x3F);
  }
  text.remove_prefix(static_cast<size_t>(extra) + 1);
  return code;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

enum class Layer { None, Characters, Foreground, Background };

class Parser {
 public:
  Parser(ScreenArt& art, std::string& error) : art_(art), error_(error) {}

  bool Line(int number, std::string_view line) {
    lineNumber_ = number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') return true;
    if (line.starts_with("rows ")) return Rows(line.substr(5));
    if (line.starts_with("cleared ")) return Cleared(line.substr(8));
    if (line == "[characters]") return Start(Layer::Characters);
    if (line == "[foreground]") return Start(Layer::Foreground);
    if (line == "[background]") return Start(Layer::Background);
    if (line.front() == '|') return LayerLine(line);
    return Fail("a line that is neither a setting, a layer heading nor a layer row");
  }

  bool Finish() {
    for (int filled : filled_) {
      if (art_.rows == 0 || filled != art_.rows) return Fail("a layer has fewer rows than the picture");
    }
    return true;
  }

 private:
  bool Fail(std::string_view what) {
    error_ = "line " + std::to_string(lineNumber_) + ": " + std::string(what);
    return false;
  }

  bool Rows(std::string_view value) {
    int rows = 0;
    const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), rows);
    if (fault != std::errc() || end != value.data() + value.size() || rows < 1 || rows > kMaxRows || art_.rows != 0) {
      return Fail("the rows are given once, as a number from 1 to 50");
    }
    art_.rows = rows;
    art_.cells.assign(static_cast<size_t>(rows) * kColumns, Cell{' ', 0x07});
    return true;
  }

  bool Cleared(std::string_view value) {
    if (value != "yes" && value != "no") return Fail("cleared is yes or no");
    art_.clearing = value == "yes" ? ScreenClearing::Cleared : ScreenClearing::Kept;
    return true;
  }

  bool Start(Layer layer) {
    if (art_.rows == 0) return Fail("the rows must be given before the layers");
    layer_ = layer;
    return true;
  }

  bool LayerLine(std::string_view line) {
    if (layer_ == Layer::None) return Fail("a layer row before any layer heading");
    int& row = filled_[static_cast<int>(layer_) - 1];
    if (row >= art_.rows) return Fail("more layer rows than the picture has");
    if (line.size() < 2 || line.back() != '|') return Fail("a layer row ends with \"|\"");
    std::string_view body = line.substr(1, line.size() - 2);
    Cell* cells = art_.cells.data() + static_cast<size_t>(row) * kColumns;
    for (int column = 0; column < kColumns; ++column) {
      if (body.empty()) return Fail("a layer row shorter than 80 cells");
      if (!ReadCell(cells[column], body)) return false;
    }
    if (!body.empty()) return Fail("a layer row longer than 80 cells");
    ++row;
    return true;
  }

  bool ReadCell(vx::Cell& cell, std::string_view& body) {
    if (layer_ == Layer::Characters) {
      const std::optional<char32_t> code = TakeCodePoint(body);
      const int character = code ? Cp437FromUnicode(*code) : -1;
      if (character < 0) return Fail("a glyph that is not in code page 437");
      cell.character = static_cast<uint8_t>(character);
      return true;
    }
    const int digit = HexDigit(body.front());
    if (digit < 0) return Fail("a colour that is not a hex digit");
    body.remove_prefix(1);
    if (layer_ == Layer::Foreground) {
      cell.attribute = static_cast<uint8_t>((cell.attribute & 0xF0) | digit);
    } else {
      cell.attribute = static_cast<uint8_t>((cell.attribute & 0x0F) | digit << 4);
    }
    return true;
  }

  ScreenArt& art_;
  std::string& error_;
  int lineNumber_ = 0;
  Layer layer_ = Layer::None;
  std::array<int, 3> filled_{};
};

}  // namespace

int Cp437FromUnicode(char32_t codePoint) {
  if (codePoint == 0) return -1;  // a file has no use for a NUL; a blank is a space
  for (int character = 0; character < 256; ++character) {
    if (kCp437[character] == codePoint) return character;
  }
  return -1;
}

bool ParseScreenArt(std::string_view text, ScreenArt& art, std::string& error) {
  art = ScreenArt{};
  Parser parser(art, error);
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!parser.Line(++number, line)) return false;
  }
  return parser.Finish();
}

}  // namespace vx
