/*
 * Turns the text of a drawn screen into cells, one line at a time. ParseScreenArt cuts the text at
 * newlines and hands each line to a Parser, which remembers the current layer and how many rows
 * each layer has received. The rows setting must come before any layer because it allocates the
 * cells; the layers may then come in any order, each filling its own part of the same cells. The
 * first fault stops the parse and is reported with its line number.
 */
#include "screens/screen_art.h"

#include <array>
#include <charconv>
#include <optional>

#include "platform/cp437.h"

namespace vx {

namespace {

constexpr int kColumns = 80;
// Rows spells this limit out in its error message, so the two must change together.
constexpr int kMaxRows = 50;

// Decodes one UTF-8 sequence from the front of `text`; nullopt on a broken one.
std::optional<char32_t> TakeCodePoint(std::string_view& text) {
  // Reads the first byte unchecked, so `text` must not be empty; LayerLine tests for that before
  // each cell.
  const auto lead = static_cast<unsigned char>(text[0]);
  int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || text.size() < static_cast<size_t>(extra) + 1) return std::nullopt;
  // The shifted mask keeps the lead byte's payload bits. For E2 96 88, extra is 2 and the mask
  // 0x0F, so code goes from 2 to 0x96 to 0x2588.
  char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = code << 6 | (next & 0x3F);
  }
  // Bytes are taken only once the whole sequence has passed, so a broken one leaves `text` as it
  // was.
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
    // Skipped lines may stand between layer rows too. A "#" glyph in the picture is no comment,
    // since its line starts with "|".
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
    // Without the test for 0 rows, a text that never gave them would pass, as each count would
    // equal 0.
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
    // The number must use up the whole value, so "25x" fails. Rows that are already set mean a
    // second setting, which would wipe the cells read so far.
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

  // The layer's count is not reset, so a heading given twice goes on filling where that layer
  // stopped.
  bool Start(Layer layer) {
    if (art_.rows == 0) return Fail("the rows must be given before the layers");
    layer_ = layer;
    return true;
  }

  bool LayerLine(std::string_view line) {
    if (layer_ == Layer::None) return Fail("a layer row before any layer heading");
    // None is 0, so the three real layers use counts 0, 1 and 2.
    int& row = filled_[static_cast<int>(layer_) - 1];
    if (row >= art_.rows) return Fail("more layer rows than the picture has");
    // A lone "|" is both first and last character; the size test keeps size() - 2 from wrapping
    // round.
    if (line.size() < 2 || line.back() != '|') return Fail("a layer row ends with \"|\"");
    std::string_view body = line.substr(1, line.size() - 2);
    Cell* cells = art_.cells.data() + static_cast<size_t>(row) * kColumns;
    for (int column = 0; column < kColumns; ++column) {
      if (body.empty()) return Fail("a layer row shorter than 80 cells");
      if (!ReadCell(cells[column], body)) return false;
    }
    // Width is counted in glyphs taken, not bytes, since one glyph may need several bytes.
    if (!body.empty()) return Fail("a layer row longer than 80 cells");
    ++row;
    return true;
  }

  bool ReadCell(vx::Cell& cell, std::string_view& body) {
    if (layer_ == Layer::Characters) {
      const std::optional<char32_t> code = TakeCodePoint(body);
      const std::optional<uint8_t> character = code ? UnicodeToCp437(*code) : std::nullopt;
      if (!character) return Fail("a glyph that is not in code page 437");
      cell.character = *character;
      return true;
    }
    const int digit = HexDigit(body.front());
    if (digit < 0) return Fail("a colour that is not a hex digit");
    body.remove_prefix(1);
    if (layer_ == Layer::Foreground) {
      cell.attribute = static_cast<uint8_t>((cell.attribute & 0xF0) | digit);
    } else {
      // Only the high half changes, so layer order does not matter: 9 over 0x07 gives 0x97.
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

bool ParseScreenArt(std::string_view text, ScreenArt& art, std::string& error) {
  // The parser writes straight into `art`, so after a fault it holds whatever was read up to
  // there.
  art = ScreenArt{};
  Parser parser(art, error);
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a newline is still parsed: the whole rest is taken and the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!parser.Line(++number, line)) return false;
  }
  return parser.Finish();
}

}  // namespace vx
