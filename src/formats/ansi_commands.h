#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>

#include "formats/block_reader.h"
#include "formats/nearest_colour.h"
#include "formats/picture_look.h"
#include "formats/text_pen.h"

// The control sequences of ANSI text (ESC "[" parameters, final byte) as the
// text readers carry them out with their pen: the ANSI reader, and the readers
// of text that mixes them with codes of its own (Avatar, UTF-8).
namespace vx::ansi_text {

inline constexpr uint8_t kEscape = 27;

// The parameters of one control sequence: sixteen slots of 8 bits. The
// renditions and modes look at the first nine only; the slots after them hold
// the values of a colour of more than sixteen that begins among those nine
// (ESC[0;38;2;r;g;b;48;2;r;g;bm needs eleven).
struct Parameters {
  static constexpr int kSlots = 16;
  static constexpr int kApplied = 9;
  std::array<uint8_t, kSlots> values{};
  int count = 0;
  bool privateMode = false;  // the list began with "?"
  // Bit n: parameter n + 1 followed a ":" (a part of the one before it, as in
  // 38:2::r:g:b), not a ";".
  uint16_t joined = 0;
  // A parameter is 38 or 48: a colour beyond the sixteen may follow.
  bool extendedColour = false;

  // Parameter n (from 1); a missing one reads as 0.
  uint8_t operator[](int n) const { return n <= count ? values[static_cast<size_t>(n - 1)] : 0; }
  // The parameter as a count or position, where 0 means 1.
  int AtLeastOne(int n) const { return std::max<int>((*this)[n], 1); }
  bool Joined(int index) const { return index < kSlots && (joined >> index & 1) != 0; }
};

// Parameter 30 + i or 40 + i names ANSI colour i; the attribute wants the PC's
// colour number, which swaps red and blue.
inline constexpr uint8_t kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Most renditions keep some bits of the attribute and set others: attribute :=
// (attribute AND keep) OR set, looked up by parameter. Reverse (7) and hidden
// (8) move bits and are worked out apart. Unknown parameters (4, 22, 25, 27,
// 39, 49, ...) keep everything.
struct Rendition {
  uint8_t keep = 0xFF;
  uint8_t set = 0;
};

inline constexpr std::array<Rendition, 256> kRenditions = [] {
  std::array<Rendition, 256> table{};
  table[0] = {0x00, 0x07};
  table[1] = {0xFF, 0x08};  // bright foreground
  table[2] = {0xF7, 0x00};
  table[5] = table[6] = {0xFF, 0x80};  // blink, or a bright background where blinking is off
  for (int colour = 0; colour < 8; ++colour) {
    table[30 + colour] = {0xF8, kPcColour[colour]};                             // foreground; bright stays
    table[40 + colour] = {0x8F, static_cast<uint8_t>(kPcColour[colour] << 4)};  // background; blink stays
  }
  return table;
}();

inline uint8_t ApplyRendition(uint8_t attribute, uint8_t parameter) {
  switch (parameter) {
    case 7:  // swap the two colours; brightness and blink stay where they are
      return static_cast<uint8_t>((attribute & 0x88) | (attribute & 0x07) << 4 | (attribute & 0x70) >> 4);
    case 8:  // hidden: the foreground takes the background colour, not bright
      return static_cast<uint8_t>((attribute & 0x70) | (attribute & 0x70) >> 4);
    default:
      return static_cast<uint8_t>((attribute & kRenditions[parameter].keep) | kRenditions[parameter].set);
  }
}

// The colour of xterm's 256 that `index` 16-255 names: the 6 x 6 x 6 cube,
// then 24 greys.
inline Rgb Xterm256Colour(uint8_t index) {
  if (index >= 232) {
    const auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  constexpr uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

// Colours beyond the sixteen, drawn as the nearest of the palette. Each colour
// is looked up once; the distinct ones that are not exactly a colour the
// attribute can take are counted.
class NearestColours {
 public:
  // The attribute colour for `colour`.
  uint8_t Nearest(Rgb colour) {
    const uint32_t key =
        static_cast<uint32_t>(colour.red) << 16 | static_cast<uint32_t>(colour.green) << 8 | colour.blue;
    if (const auto known = known_.find(key); known != known_.end()) return known->second;
    const auto nearest = static_cast<uint8_t>(NearestColour(colour, palette_));
    known_.emplace(key, nearest);
    if (palette_.colours[nearest] != colour) ++brought_;
    return nearest;
  }
  int Brought() const { return brought_; }

 private:
  PicturePalette palette_;
  std::unordered_map<uint32_t, uint8_t> known_;
  int brought_ = 0;
};

// The input the parameters are read from: the block reader itself or, much
// quicker as the position stays in a register, the rest of its block.
struct BlockRest {
  std::span<const uint8_t> bytes;
  uint32_t position = 0;
  bool AtEnd() const { return position >= bytes.size(); }
  uint8_t Current() const { return bytes[position]; }
  bool Is(uint8_t byte) const { return !AtEnd() && bytes[position] == byte; }
  void Advance() { ++position; }
};

// Reads the parameter list up to the final byte from `input`. Values wrap
// modulo 256 (300 reads as 44); a fourth digit begins the next parameter;
// parameters past the sixteenth are read and dropped. Fills `parameters` in
// place: a copy of freshly stored bytes would wait on those byte stores.
// Always inlined: it is the heart of the readers' quick way through a block.
template <typename Input>
[[gnu::always_inline]] inline void ReadParameters(Input& input, Parameters& parameters) {
  // The parameter being read stays in a register and is stored once whole:
  // adding each digit to the stored byte waited on the store before it. Slots
  // past the count are never read, so they need no clearing.
  int count = 0;
  unsigned value = 0;
  int digits = 0;
  unsigned joined = 0;
  bool extended = false;
  auto finishParameter = [&] {
    extended |= (value == 38) | (value == 48);
    if (count < Parameters::kSlots) parameters.values[static_cast<size_t>(count)] = static_cast<uint8_t>(value);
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
    } else if (byte == ':') {
      finishParameter();
      if (count < Parameters::kSlots) joined |= 1u << count;
    } else {
      break;
    }
  }
  // A parameter still being read counts; a ";" at the end added none.
  if (digits > 0) finishParameter();
  parameters.count = std::min(count, Parameters::kSlots);
  parameters.joined = static_cast<uint16_t>(joined);
  parameters.extendedColour = extended;
}

// Carries out control sequences with a text reader's pen, which it holds: the
// reader draws with it too (a pen reached through a pointer would be read
// again from memory after every store of a cell).
class Commands {
 public:
  // `iceColours`: attribute bit 7 is a bright background from the start (the
  // file's SAUCE record says so).
  Commands(PageView page, LoadMonitor& monitor, int pictureWidth, bool iceColours)
      : pen_(page, monitor, pictureWidth), iceColours_(iceColours) {}

  TextPen& Pen() { return pen_; }

  // After ESC "[" at the reader's position: reads the sequence (quickly from
  // the block, byte by byte when it goes on in the next) and carries it out.
  // Returns its final byte; 0 when the data ended inside it.
  uint8_t ControlSequence(BlockReader& reader) {
    if (reader.AtEnd()) return 0;
    BlockRest rest{reader.Run()};
    ReadParameters(rest, parameters_);
    if (!rest.AtEnd()) {
      const uint8_t final = rest.Current();
      reader.Skip(rest.position + 1);
      Execute(final);
      return final;
    }
    // The sequence goes on in the next block: read it again, byte by byte.
    ReadParameters(reader, parameters_);
    if (reader.AtEnd()) return 0;  // the data ended inside the sequence
    const uint8_t final = reader.Current();
    reader.Advance();
    Execute(final);
    return final;
  }

  // After ESC "]" at the reader's position: a terminal's command (a window
  // title, a link) that draws nothing. It ends at BEL or at ESC and a
  // backslash, and, so that one left open cannot take the rest of the file,
  // at a line break (which stays to be read).
  static void SkipTerminalCommand(BlockReader& reader) {
    constexpr uint8_t kBell = 7;
    while (!reader.AtEnd()) {
      const uint8_t byte = reader.Current();
      if (byte == TextPen::kCarriageReturn || byte == TextPen::kLineFeed) return;
      reader.Advance();
      if (byte == kBell) return;
      if (byte == kEscape) {
        if (reader.Is('\\')) reader.Advance();
        return;
      }
    }
  }

  // Tells the monitor how many colours were drawn as the nearest; once, when
  // the reading has ended.
  void Finish() {
    if (colours_.Brought() > 0) pen_.monitor.ColoursBroughtToNearest(colours_.Brought());
  }

  // The parameters the next Execute carries out, for a reader that reads them itself.
  Parameters& ParametersToFill() { return parameters_; }

  // Renditions, by far the most common, are carried out in the reader's own
  // loop; every other sequence is a call away.
  [[gnu::always_inline]] void Execute(uint8_t final) {
    if (final == 'm') {
      SelectRendition(parameters_);
    } else {
      ExecuteOther(final);
    }
  }

 private:
  [[gnu::noinline]] void ExecuteOther(uint8_t final) {
    const Parameters& p = parameters_;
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
        if (SelectsIceColours(p)) {
          iceColours_ = true;
          pen_.monitor.IceColoursSelected();
        }
        break;
      case 't':
        TrueColour(p);
        break;
      default:  // every unknown final byte does nothing
        break;
    }
  }


  // ESC[?33h: attribute bit 7 is a bright background. It changes nothing on
  // the page; the mode is the editor's.
  static bool SelectsIceColours(const Parameters& p) {
    constexpr uint8_t kIceMode = 33;
    const auto first = p.values.begin() + 1, end = p.values.begin() + std::min(p.count, Parameters::kApplied);
    return p.privateMode && first < end && std::find(first, end, kIceMode) != end;
  }

  // Every parameter in order; none at all counts as one 0. Any rendition,
  // even one that changes nothing, says that the file sets colours. The
  // attribute stays in a register through the common renditions; a colour
  // beyond the sixteen goes the long way.
  [[gnu::always_inline]] void SelectRendition(const Parameters& p) {
    if (p.extendedColour) [[unlikely]] {
      SelectRenditionWithColours(p);
      return;
    }
    pen_.ColourCode();
    uint8_t attribute = pen_.attribute;
    if (p.count == 0) attribute = ApplyRendition(attribute, 0);
    const int applied = std::min(p.count, Parameters::kApplied);
    for (int n = 0; n < applied; ++n) attribute = ApplyRendition(attribute, p.values[static_cast<size_t>(n)]);
    pen_.attribute = attribute;
  }

  // SelectRendition where a colour beyond the sixteen may be among the
  // renditions.
  [[gnu::noinline]] void SelectRenditionWithColours(const Parameters& p) {
    pen_.ColourCode();
    uint8_t attribute = pen_.attribute;
    if (p.count == 0) attribute = ApplyRendition(attribute, 0);
    const int applied = std::min(p.count, Parameters::kApplied);
    for (int n = 0; n < applied; ++n) {
      const uint8_t value = p.values[static_cast<size_t>(n)];
      if ((value == 38 || value == 48) && n + 1 < p.count) {
        n = ExtendedColour(p, n, attribute);
      } else {
        attribute = ApplyRendition(attribute, value);
      }
    }
    pen_.attribute = attribute;
  }

  // 38 (foreground) or 48 (background) at `at`, then 5;n (xterm's 256) or
  // 2;r;g;b, or the same joined by ":" (38:5:n, 38:2::r:g:b, 38:2:r:g:b).
  // Returns the index of the last parameter it took.
  int ExtendedColour(const Parameters& p, int at, uint8_t& attribute) {
    const bool background = p.values[static_cast<size_t>(at)] == 48;
    int end = at + 1;  // past the parameters of the colour
    const bool joined = p.Joined(at + 1);
    if (joined) {
      while (end < p.count && p.Joined(end)) ++end;
    } else {
      // An unknown kind leaves the 38 or 48 alone, as an unknown rendition.
      const uint8_t named = p.values[static_cast<size_t>(at + 1)];
      end = std::min(at + (named == 5 ? 3 : named == 2 ? 5 : 1), p.count);
    }
    const int taken = end - at - 1;  // the kind and its values
    const uint8_t kind = p.values[static_cast<size_t>(at + 1)];
    auto value = [&](int n) { return p.values[static_cast<size_t>(at + 1 + n)]; };
    if (kind == 5 && taken >= 2) {
      SetIndexed(value(1), background, attribute);
    } else if (kind == 2 && taken >= 4) {
      // With a colour space id (38:2:id:r:g:b) the colour is the last three.
      const int first = taken - 3;
      SetColour({value(first), value(first + 1), value(first + 2)}, background, attribute);
    }
    return end - 1;
  }

  // Colour `index` of xterm's 256: the first sixteen are the ANSI colours
  // (dark, then bright), drawn as exactly the attribute's.
  void SetIndexed(uint8_t index, bool background, uint8_t& attribute) {
    if (index >= 16) {
      SetColour(Xterm256Colour(index), background, attribute);
      return;
    }
    SetAttributeColour(static_cast<uint8_t>(kPcColour[index & 7] | (index & 8)), background, attribute);
  }

  // A 24-bit colour as the nearest of the sixteen.
  void SetColour(Rgb colour, bool background, uint8_t& attribute) {
    SetAttributeColour(colours_.Nearest(colour), background, attribute);
  }

  // A file that gives a background beyond the eight dark ones this way was
  // made for a terminal where every background shows and nothing blinks: it
  // is drawn for bright backgrounds, as if it had asked for them (ESC[?33h).
  void SetAttributeColour(uint8_t colour, bool background, uint8_t& attribute) {
    if (!background) {
      attribute = static_cast<uint8_t>((attribute & 0xF0) | colour);
      return;
    }
    if (colour >= 8 && !iceColours_) {
      iceColours_ = true;
      pen_.monitor.IceColoursSelected();
    }
    attribute = static_cast<uint8_t>((attribute & 0x0F) | colour << 4);
  }

  // ESC[0;r;g;bt sets the background, ESC[1;r;g;bt the foreground, to a
  // 24-bit colour; a "t" with other parameters (a terminal's window
  // controls) does nothing.
  [[gnu::noinline]] void TrueColour(const Parameters& p) {
    if (p.count != 4 || p[1] > 1 || p.privateMode) return;
    pen_.ColourCode();
    uint8_t attribute = pen_.attribute;
    SetColour({p[2], p[3], p[4]}, p[1] == 0, attribute);
    pen_.attribute = attribute;
  }

  TextPen pen_;
  bool iceColours_;
  Parameters parameters_;
  NearestColours colours_;
  int64_t savedRow_ = 0;
  int savedColumn_ = 0;
};

}  // namespace vx::ansi_text
