#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/page_view.h"

// The picture writers: each turns a region of a page into the bytes of one file
// format, with no screen, keyboard or file access. The returned string holds
// bytes, not text: every value 00h-FFh may occur.
namespace vx {

// "End Ansi With Eof Character".
enum class EofCharacter : uint8_t { AllFiles = 0, NoFiles = 1, JustAnsiAndAscii = 2 };

// What an ANSI file does to the screen before the picture.
enum class VideoPreparation : uint8_t { None = 0, HomeCursor = 1, ClearScreen = 2 };

struct AnsiOptions {
  VideoPreparation preparation = VideoPreparation::None;
  // Longest physical line to aim for; 0 = no limit. 1-31 act as 32, above 255 as 255.
  uint16_t maxLineLength = 0;
  bool startWithDefaultColour = true;
  bool endWithDefaultColour = true;
  EofCharacter eof = EofCharacter::JustAnsiAndAscii;
  // Attribute bit 7 is a bright background (iCE mode) rather than blink: an
  // empty cell with it is not on black. It is still written as blink, which is
  // how iCE files say bright background.
  bool iceColours = false;
  // Every row ends with CR LF, a row that fills the 80th column too, and in the
  // default colours, with nothing that relies on the screen wrapping at 80
  // columns: a screen of any width from 80 up shows the same picture. Off, a
  // full row wraps by itself, as the PC's screen does.
  bool explicitRowEnds = false;
};

// The SGR sequence that turns a terminal showing `oldAttr` into one showing
// `newAttr`, with only the parameters that differ; empty when they are equal.
std::string AnsiAttrChange(uint8_t newAttr, uint8_t oldAttr);
// The SGR sequence for `attr` from any state that has no bold and no blink.
std::string AnsiFullAttr(uint8_t attr);
// The line-length rule bounds a user's number: 1-31 become 32, above 255 255.
uint16_t NormaliseLineLength(unsigned requested);

// The display width of the text formats: a row that fills it wraps by itself.
inline constexpr int kFullWidth = 80;

// The cells of a region that a text format cannot give back as they are, and
// why. The writers write them all the same; the save asks first.
struct UncarriedCells {
  int count = 0;
  std::bitset<256> characters;   // characters a reader takes for something else
  bool highAttributes = false;   // PCBoard: attributes F0h-FFh come back with another background
  bool eightiethColumn = false;  // PCBoard: the 80th cell of a full-width row is given up
  // The file's last 128 bytes read back as a SAUCE record, which ends the
  // picture where it begins.
  bool recordEnd = false;
  // The page has colours or a font of its own that the format has no room for:
  // the file is shown in the VGA's.
  bool palette = false;
  bool font = false;

  // Whether anything at all is lost.
  bool Any() const { return count > 0 || palette || font; }
};
// "3 cells this format cannot keep (characters 10 and 26).", "This format
// cannot keep the picture's own palette and font.", or both: "3 cells this
// format cannot keep (character 26), nor the picture's own font."
std::string DescribeUncarried(const UncarriedCells& cells);

// ANSI text for a region at most 80 columns wide.
std::string WriteAnsi(const PageView& page, SaveRegion region, const AnsiOptions& options,
                      const RowHook& onRow = {});
// The cells of the region WriteAnsi cannot give back: control characters the
// loader acts on, and ESC (27), which starts a sequence. Character 0 comes back
// as a space, or as an empty cell when on black: it looks the same.
UncarriedCells AnsiUncarriedCells(const PageView& page, SaveRegion region);

// "Ascii Save Method".
enum class AsciiSaveMethod : uint8_t { Optimize = 0, Full = 1 };

// The characters alone, for a region at most 80 columns wide.
std::string WriteAscii(const PageView& page, SaveRegion region, AsciiSaveMethod method, EofCharacter eof,
                       const RowHook& onRow = {});
// The characters of the region WriteAscii cannot give back: those ANSI cannot,
// as the same loader reads the file. Colours are not the format's to keep.
UncarriedCells AsciiUncarriedCells(const PageView& page, SaveRegion region);

// Two upper-case hexadecimal digits, high half first.
std::array<char, 2> HexByte(uint8_t value);

// Raw cells, row after row.
std::string WriteBinary(const PageView& page, SaveRegion region, EofCharacter eof, const RowHook& onRow = {});

// The self-showing DOS program: the viewer stub, then whole 80-column rows.
inline constexpr int kComStubSize = 397;
inline constexpr int kComRowsOffset = 0x0B2;  // the stub byte that holds the row count
extern const std::array<uint8_t, kComStubSize> kComViewerStub;
// The rows a COM file holds: from the region's top line, 26 to 100 of them (a
// bottom above the top counts as one line).
SaveRegion FitComRegion(SaveRegion region);
// Writes the rows FitComRegion gives for the region.
std::string WriteCom(const PageView& page, SaveRegion region, const RowHook& onRow = {});

// Source exports.
inline constexpr int kMaxExportLines = 400;
inline constexpr std::string_view kDefaultImageIdentifier = "VELLUMAX_IMAGE";
// The first 400 lines of a taller region; expects top <= bottom, as
// PageView::Fit leaves it.
SaveRegion LimitExportRegion(SaveRegion region);
// Each writes the region cut to the page, then by LimitExportRegion.
std::string WritePascal(const PageView& page, SaveRegion region, std::string_view identifier,
                        const RowHook& onRow = {});
std::string WriteC(const PageView& page, SaveRegion region, std::string_view identifier,
                   const RowHook& onRow = {});
std::string WriteAsm(const PageView& page, SaveRegion region, std::string_view identifier,
                     const RowHook& onRow = {});

}  // namespace vx
