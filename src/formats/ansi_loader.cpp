#include "formats/ansi_loader.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "formats/block_reader.h"
#include "formats/text_pen.h"

namespace vx {

namespace {

constexpr uint8_t kEscape = 27;

// The parameters of one control sequence: nine slots of 8 bits.
struct Parameters {
  static constexpr int kSlots = 9;
  std::array<uint8_t, kSlots> values{};
  int count = 0;
  bool privateMode = false;  // the list began with "?"

  // Parameter n (from 1); a missing one reads as 0.
  uint8_t operator[](int n) const { return n <= count ? values[n - 1] : 0; }
  // The parameter as a count or position, where 0 means 1.
  int AtLeastOne(int n) const { return std::max<int>((*this)[n], 1); }
};

// Parameter 30 + i or 40 + i names ANSI colour i; the attribute wants the PC's
// colour number, which swaps red and blue.
constexpr uint8_t kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Most renditions keep some bits of the attribute and set others: attribute :=
// (attribute AND keep) OR set, looked up by parameter. Reverse (7) and hidden
// (8) move bits and are worked out apart. Unknown parameters (4, 22, 25, 27,
// 39, 49, ...) keep everything.
struct Rendition {
  uint8_t keep = 0xFF;
  uint8_t set = 0;
};

constexpr std::array<Rendition, 256> kRenditions = [] {
  std::array<Rendition, 256> table{};
  table[0] = {0x00, 0x07};
  table[1] = {0xFF, 0x08};  // bright foreground
  table[2] = {0xF7, 0x00};
  table[5] = table[6] = {0xFF, 0x80};  // blink, or a bright background where blinking is off
  for (int colour = 0; colour < 8; ++colour) {
    table[30 + colour] = {0xF8, kPcColour[colour]};                                      // foreground; bright stays
    table[40 + colour] = {0x8F, static_cast<uint8_t>(kPcColour[colour] << 4)};  // background; blink stays
  }
  return table;
}();

uint8_t ApplyRendition(uint8_t attribute, uint8_t parameter) {
  switch (parameter) {
    case 7:  // swap the two colours; brightness and blink stay where they are
      return static_cast<uint8_t>((attribute & 0x88) | (attribute & 0x07) << 4 | (attribute & 0x70) >> 4);
    case 8:  // hidden: the foreground takes the background colour, not bright
      return static_cast<uint8_t>((attribute & 0x70) | (attribute & 0x70) >> 4);
    default:
      return static_cast<uint8_t>((attribute & kRenditions[parameter].keep) | kRenditions[parameter].set);
  }
}

class AnsiInterpreter {
 public:
  AnsiInterpreter(BlockReader& reader, PageView page, LoadMonitor& monitor, int pictureWidth)
      : reader_(reader), pen_(page, monitor, pictureWidth) {}

  LoadEnding Run() {
    while (!reader_.AtEnd()) {
      const uint32_t done = RunInBlock();
      if (done == kBelowPage) return LoadEnding::Cut;
      reader_.Skip(done);
      // A line break or sequence the block boundary cuts through goes on in
      // the next block: it is read byte by byte.
      if (!reader_.AtEnd() && !Token()) return LoadEnding::Cut;
    }
    return reader_.Ending();
  }

 private:
  static constexpr uint32_t kBelowPage = UINT32_MAX;

  // Interprets the whole tokens of the current block with the position in a
  // register (the quick way through nearly every byte) and returns how many
  // bytes they took; it stops before a token that runs past the block's end.
  // kBelowPage when a character fell below the page.
  uint32_t RunInBlock() {
    const std::span<const uint8_t> block = reader_.Run();
    const uint32_t size = static_cast<uint32_t>(block.size());
    uint32_t at = 0;
    while (at < size) {
      switch (kByteClasses<kEscape>[block[at]]) {
        case ByteClass::Character:
          if (!pen_.RowInsidePage()) return kBelowPage;
          at += pen_.PutRun<kEscape>(block.subspan(at));
          break;
        case ByteClass::InPlaceControl:
          if (!pen_.RowInsidePage()) return kBelowPage;
          pen_.PutInPlace(1);
          ++at;
          break;
        case ByteClass::LineBreak:
          if (at + 1 == size) return at;
          at += block[at + 1] == TextPen::kLineFeed ? 2 : 1;
          pen_.NewLine();
          break;
        case ByteClass::FormatByte: {
          if (at + 1 == size) return at;
          if (block[at + 1] != '[') {  // a lone ESC takes the byte after it along
            at += 2;
            break;
          }
          BlockRest rest{block.subspan(at + 2)};
          ReadParameters(rest, parameters_);
          if (rest.AtEnd()) return at;
          at += 2 + rest.position + 1;
          Execute(rest.Current(), parameters_);
          break;
        }
      }
    }
    return at;
  }

  // Interprets the one token at the read position, reading it byte by byte.
  // False when a character fell below the page.
  bool Token() {
    switch (kByteClasses<kEscape>[reader_.Current()]) {
      case ByteClass::LineBreak:
        pen_.LineBreak(reader_);
        break;
      case ByteClass::FormatByte:
        reader_.Advance();
        if (reader_.Is('[')) {
          reader_.Advance();
          ControlSequence();
        } else if (!reader_.AtEnd()) {
          reader_.Advance();  // a lone ESC takes the byte after it along
        }
        break;
      case ByteClass::InPlaceControl:
        if (!pen_.RowInsidePage()) return false;
        pen_.PutInPlace(1);
        reader_.Advance();
        break;
      case ByteClass::Character:
        if (!pen_.RowInsidePage()) return false;
        reader_.Skip(pen_.PutRun<kEscape>(reader_.Run()));
        break;
    }
    return true;
  }

  // Reads the parameter list up to the final byte from `input`: the block
  // reader itself, or (much quicker, as the position stays in a register) the
  // rest of the current block. Values wrap modulo 256 (300 reads as 44); a
  // fourth digit begins the next parameter; parameters past the ninth are read
  // and dropped. Fills `parameters` in place: a copy of freshly stored bytes
  // would wait on those byte stores.
  template <typename Input>
  static void ReadParameters(Input& input, Parameters& parameters) {
    // The parameter being read stays in a register and is stored once whole:
    // adding each digit to the stored byte waited on the store before it. Slots
    // past the count are never read, so they need no clearing.
    int count = 0;
    unsigned value = 0;
    int digits = 0;
    auto finishParameter = [&] {
      if (count < Parameters::kSlots) parameters.values[count] = static_cast<uint8_t>(value);
      if (count <= Parameters::kSlots) ++count;  // saturates: no number of ";" overflows it
      value = 0;
      digits = 0;
    };
    // A "?" right after "[" (private modes) stands for an empty first parameter.
    parameters.privateMode = input.Is('?');
    if (parameters.privateMode) {
      finishParameter();
      input.Advance();
    }
    for (; !input.AtEnd(); input.Advance()) {
      const uint8_t byte = input.Current();
      const unsigned digit = byte - static_cast<unsigned>('0');
      if (digit <= 9) {
        if (digits == 3) finishParameter();
        value = value * 10 + digit;
        ++digits;
      } else if (byte == ';') {
        finishParameter();
      } else {
        break;
      }
    }
    // A parameter still being read counts; a ";" at the end added none.
    if (digits > 0) finishParameter();
    parameters.count = std::min(count, Parameters::kSlots);
  }

  // The rest of the current block, read like the block reader.
  struct BlockRest {
    std::span<const uint8_t> bytes;
    uint32_t position = 0;
    bool AtEnd() const { return position >= bytes.size(); }
    uint8_t Current() const { return bytes[position]; }
    bool Is(uint8_t byte) const { return !AtEnd() && bytes[position] == byte; }
    void Advance() { ++position; }
  };

  // After ESC "[".
  void ControlSequence() {
    if (reader_.AtEnd()) return;
    BlockRest rest{reader_.Run()};
    ReadParameters(rest, parameters_);
    if (!rest.AtEnd()) {
      const uint8_t final = rest.Current();
      reader_.Skip(rest.position + 1);
      Execute(final, parameters_);
      return;
    }
    // The sequence goes on in the next block: read it again, byte by byte.
    ReadParameters(reader_, parameters_);
    if (reader_.AtEnd()) return;  // the data ended inside the sequence
    const uint8_t final = reader_.Current();
    reader_.Advance();
    Execute(final, parameters_);
  }

  void Execute(uint8_t final, const Parameters& p) {
    if (final == 'm') {  // by far the most common: tested before the jump table
      SelectRendition(p);
      return;
    }
    const int width = pen_.width;
    switch (final) {
      case 'A':
        pen_.row = std::max<int64_t>(pen_.row - p.AtLeastOne(1), 0);
        break;
      case 'B':
        pen_.row += p.AtLeastOne(1);
        break;
      case 'C':
        pen_.column = std::min(pen_.column + p.AtLeastOne(1), width - 1);
        break;
      case 'D':
        pen_.column = std::max(pen_.column - p.AtLeastOne(1), 0);
        break;
      case 'H':
      case 'f':
        // A line holds W cells: a column beyond the last is held at the last,
        // as "C" does. The row is left free, as "B" leaves it.
        pen_.row = p.AtLeastOne(1) - 1;
        pen_.column = std::min(p.AtLeastOne(2) - 1, width - 1);
        break;
      case 'J':
        if (p[1] == 2) {
          pen_.ClearPage();
          pen_.row = 0;
          pen_.column = 0;
        }
        break;
      case 'K':
        if (pen_.RowInsidePage() && pen_.column < pen_.page.Width()) {
          Cell* line = pen_.page.WritableLine(static_cast<int>(pen_.row));
          std::fill(line + pen_.column, line + pen_.page.Width(), kBlankCell);
        }
        pen_.column = width - 1;
        break;
      case 's':
        savedRow_ = pen_.row;
        savedColumn_ = pen_.column;
        break;
      case 'u':
        pen_.row = savedRow_;
        pen_.column = savedColumn_;
        break;
      case 'h':
        if (SelectsIceColours(p)) pen_.monitor.IceColoursSelected();
        break;
      default:  // every unknown final byte does nothing
        break;
    }
  }

  // ESC[?33h: attribute bit 7 is a bright background. It changes nothing on
  // the page; the mode is the editor's.
  static bool SelectsIceColours(const Parameters& p) {
    constexpr uint8_t kIceMode = 33;
    const auto first = p.values.begin() + 1, end = p.values.begin() + p.count;
    return p.privateMode && std::find(first, end, kIceMode) != end;
  }

  // Every parameter in order; none at all counts as one 0. Any rendition,
  // even one that changes nothing, says that the file sets colours.
  void SelectRendition(const Parameters& p) {
    pen_.ColourCode();
    uint8_t attribute = pen_.attribute;
    if (p.count == 0) attribute = ApplyRendition(attribute, 0);
    for (int n = 0; n < p.count; ++n) attribute = ApplyRendition(attribute, p.values[static_cast<size_t>(n)]);
    pen_.attribute = attribute;
  }

  BlockReader& reader_;
  TextPen pen_;
  Parameters parameters_;
  int64_t savedRow_ = 0;
  int savedColumn_ = 0;
};

}  // namespace

LoadEnding ReadAnsi(ByteSource& source, PageView page, LoadMonitor& monitor) {
  return LoadText<AnsiInterpreter>(source, page, monitor);
}

LoadResult LoadAnsi(ByteSource& source, PageView page, LoadMonitor& monitor) {
  return TextLoadResult(ReadAnsi(source, page, monitor));
}

LoadResult LoadAnsi(std::span<const uint8_t> bytes, PageView page, LoadMonitor& monitor) {
  MemorySource source(bytes);
  return LoadAnsi(source, page, monitor);
}

}  // namespace vx
