#include "formats/pcboard_loader.h"

#include <array>

#include "formats/block_reader.h"
#include "formats/text_pen.h"

namespace vx {

namespace {

constexpr uint8_t kCodeStart = '@';

// Upper-case hex digit value, or -1; PCBoard codes know no lower-case digits.
int HexDigit(uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

class PcBoardInterpreter {
 public:
  PcBoardInterpreter(BlockReader& reader, PageView page, LoadMonitor& monitor, int pictureWidth)
      : reader_(reader), pen_(page, monitor, pictureWidth) {}

  LoadEnding Run() {
    while (!reader_.AtEnd()) {
      switch (kByteClasses<kCodeStart>[reader_.Current()]) {
        case ByteClass::LineBreak:
          pen_.LineBreak(reader_);
          break;
        case ByteClass::FormatByte:
          reader_.Advance();
          if (reader_.Is('X')) {
            reader_.Advance();
            ColourCode();
          } else {
            SkipMacro();
          }
          break;
        case ByteClass::InPlaceControl:
          if (!pen_.RowInsidePage()) return LoadEnding::Cut;
          pen_.PutInPlace(0);
          reader_.Advance();
          break;
        case ByteClass::Character:
          if (!pen_.RowInsidePage()) return LoadEnding::Cut;
          reader_.Skip(pen_.PutRun<kCodeStart>(reader_.Run()));
          break;
      }
    }
    return reader_.Ending();
  }

 private:
  // After "@X": a background digit and a foreground digit, each consumed
  // whether it is valid or not. Any code, valid or not, says that the file
  // sets colours.
  void ColourCode() {
    pen_.ColourCode();
    if (reader_.AtEnd()) return;
    const uint8_t background = reader_.Current();
    const int value = HexDigit(background);
    if (background == 'F') {
      // Keeps the background and blink of the colour before; the foreground
      // digit then sets the foreground alone.
      pen_.attribute = previousAttribute_ & 0xF0;
    } else if (value >= 0) {
      pen_.attribute = static_cast<uint8_t>(value << 4);
    }
    reader_.Advance();
    if (reader_.AtEnd()) return;
    const int foreground = HexDigit(reader_.Current());
    if (foreground >= 0) pen_.attribute = static_cast<uint8_t>(pen_.attribute + foreground);
    reader_.Advance();
    previousAttribute_ = pen_.attribute;
  }

  // "@" + text + "@" (a PCBoard macro such as @USER@) is dropped whole; without
  // a closing "@" the rest of the data goes with it.
  void SkipMacro() {
    while (!reader_.AtEnd() && reader_.Current() != kCodeStart) reader_.Advance();
    if (!reader_.AtEnd()) reader_.Advance();
  }

  BlockReader& reader_;
  TextPen pen_;
  uint8_t previousAttribute_ = 0;
};

}  // namespace

LoadEnding ReadPcBoard(ByteSource& source, PageView page, LoadMonitor& monitor) {
  return LoadText<PcBoardInterpreter>(source, page, monitor);
}

LoadResult LoadPcBoard(ByteSource& source, PageView page, LoadMonitor& monitor) {
  return TextLoadResult(ReadPcBoard(source, page, monitor));
}

LoadResult LoadPcBoard(std::span<const uint8_t> bytes, PageView page, LoadMonitor& monitor) {
  MemorySource source(bytes);
  return LoadPcBoard(source, page, monitor);
}

}  // namespace vx
