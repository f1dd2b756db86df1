#include "formats/ansi_loader.h"

#include <cstdint>

#include "formats/ansi_commands.h"
#include "formats/block_reader.h"
#include "formats/sauce_reading.h"
#include "formats/text_pen.h"
#include "formats/utf8_ansi_loader.h"

namespace vx {

namespace {

using ansi_text::kEscape;

class AnsiInterpreter {
 public:
  AnsiInterpreter(BlockReader& reader, PageView page, LoadMonitor& monitor, int pictureWidth, bool iceColours)
      : reader_(reader), commands_(page, monitor, pictureWidth, iceColours) {}

  LoadEnding Run() {
    const LoadEnding ending = Interpret();
    commands_.Finish();
    return ending;
  }

 private:
  LoadEnding Interpret() {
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
          if (!Pen().RowInsidePage()) return kBelowPage;
          at += Pen().PutRun<kEscape>(block.subspan(at));
          break;
        case ByteClass::InPlaceControl:
          if (!Pen().RowInsidePage()) return kBelowPage;
          Pen().PutInPlace(1);
          ++at;
          break;
        case ByteClass::LineBreak:
          if (at + 1 == size) return at;
          at += block[at + 1] == TextPen::kLineFeed ? 2 : 1;
          Pen().NewLine();
          break;
        case ByteClass::FormatByte: {
          if (at + 1 == size) return at;
          if (block[at + 1] != '[') {
            if (block[at + 1] == ']') return at;  // a terminal's command: read byte by byte
            at += 2;  // a lone ESC takes the byte after it along
            break;
          }
          ansi_text::BlockRest rest{block.subspan(at + 2)};
          ansi_text::ReadParameters(rest, commands_.ParametersToFill());
          if (rest.AtEnd()) return at;
          at += 2 + rest.position + 1;
          commands_.Execute(rest.Current());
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
        Pen().LineBreak(reader_);
        break;
      case ByteClass::FormatByte:
        reader_.Advance();
        if (reader_.Is('[')) {
          reader_.Advance();
          commands_.ControlSequence(reader_);
        } else if (reader_.Is(']')) {
          reader_.Advance();
          ansi_text::Commands::SkipTerminalCommand(reader_);
        } else if (!reader_.AtEnd()) {
          reader_.Advance();  // a lone ESC takes the byte after it along
        }
        break;
      case ByteClass::InPlaceControl:
        if (!Pen().RowInsidePage()) return false;
        Pen().PutInPlace(1);
        reader_.Advance();
        break;
      case ByteClass::Character:
        if (!Pen().RowInsidePage()) return false;
        reader_.Skip(Pen().PutRun<kEscape>(reader_.Run()));
        break;
    }
    return true;
  }

  TextPen& Pen() { return commands_.Pen(); }

  BlockReader& reader_;
  ansi_text::Commands commands_;
};

}  // namespace

LoadEnding ReadAnsi(ByteSource& source, PageView page, LoadMonitor& monitor) {
  const SauceLayout layout = LocateSauce(source);
  BlockReader reader(source, layout.dataEnd, monitor);
  if (!reader.Start()) return LoadEnding::NotStarted;
  page.Clear();
  return AnsiInterpreter(reader, page, monitor, RecordedWidth(layout), SauceSaysIce(layout.record)).Run();
}

LoadEnding ReadAnsiFile(ByteSource& source, PageView page, LoadMonitor& monitor) {
  if (IsUtf8Text(source)) return ReadUtf8Ansi(source, page, monitor);
  return ReadAnsi(source, page, monitor);
}

LoadResult LoadAnsi(ByteSource& source, PageView page, LoadMonitor& monitor) {
  return TextLoadResult(ReadAnsi(source, page, monitor));
}

LoadResult LoadAnsi(std::span<const uint8_t> bytes, PageView page, LoadMonitor& monitor) {
  MemorySource source(bytes);
  return LoadAnsi(source, page, monitor);
}

}  // namespace vx
