#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/graphics_queries.h"
#include "platform/terminal/vga_colours.h"
#include "platform/video_adapter.h"

// libchafa's types (chafa.h stays out of this header).
struct ChafaCanvas;
struct ChafaCanvasConfig;
struct ChafaSymbolMap;
struct ChafaTermInfo;

namespace vx {

struct ChafaLibrary;

// The terminal's size in cells and, where known, a cell's size in pixels.
struct TerminalGeometry {
  int columns = 80;
  int rows = 24;
  int cellWidth = 0;
  int cellHeight = 0;
};

// Turns a graphics frame into the bytes that make a terminal show it, through
// libchafa: pixels (kitty graphics, sixels) or coloured block symbols. The
// frame is scaled to fit the terminal whole, keeping its proportions, above a
// caption line on the last row. It remembers what the terminal shows: an
// unchanged frame sends nothing, and in symbols mode a changed frame sends
// only the cells whose look changed (a space's foreground does not show).
// Symbols are drawn from the frame scaled here to the size libchafa works at,
// on a canvas kept while the placement stays. Pure: it produces bytes and never touches a
// terminal.
class GraphicsPresenter {
 public:
  GraphicsPresenter(GraphicsOutput output, ColourMode colours);
  ~GraphicsPresenter();
  GraphicsPresenter(const GraphicsPresenter&) = delete;
  GraphicsPresenter& operator=(const GraphicsPresenter&) = delete;

  // Another size: the next present draws everything again.
  void SetTerminalSize(const TerminalGeometry& geometry);
  // The terminal's content is unknown: the next present draws everything.
  void Invalidate() { fullRedraw_ = true; }
  // What the terminal is to show: `frame` (copied, through its palette) and
  // `caption` on the last row.
  void SetFrame(const GraphicsFrame& frame, std::string_view caption);
  // Appends to `out` the bytes that bring the terminal to the frame.
  void Present(std::string& out);
  // Appends the bytes that take the frame off the terminal (pictures a
  // terminal keeps apart from its cells included), leaving it cleared.
  void Clear(std::string& out);

  GraphicsOutput Output() const { return output_; }

 private:
  struct SymbolCell {
    char32_t symbol = 0;
    int foreground = -1;  // packed RGB, or a palette index
    int background = -1;
    friend bool operator==(const SymbolCell&, const SymbolCell&) = default;
  };
  struct Placement {
    int columns = 0;
    int rows = 0;
    int left = 0;
    // The output used: pixels only where the sizes are within bounds.
    GraphicsOutput output = GraphicsOutput::Symbols;
    int cellWidth = 0;  // a cell's size in pixels as libchafa is told it
    int cellHeight = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
  };

  Placement PlaceFrame(GraphicsOutput wanted) const;
  ::ChafaCanvasConfig* NewCanvasConfig(const Placement& placement) const;
  void DrawSymbols(const Placement& placement, std::string& out);
  // The frame in RGBA (8 bits a channel), `width` x `height` pixels, each the
  // average of the frame's pixels it covers.
  void ScaleFrame(int width, int height, std::vector<uint8_t>& rgba) const;
  void DrawPixels(const Placement& placement, std::string& out);
  void DrawCaption(std::string& out);
  void AppendColours(int foreground, int background, std::string& out);
  void AppendColour(int colour, bool isForeground, std::string& out) const;

  // libchafa, opened by the first presenter; without it the terminal shows
  // why (unavailable_) above the caption, and no frame.
  const ChafaLibrary* chafa_ = nullptr;
  std::string unavailable_;
  GraphicsOutput output_;
  ColourMode colours_;
  SgrColourCodes captionCodes_;
  ::ChafaSymbolMap* symbols_ = nullptr;
  ::ChafaTermInfo* termInfo_ = nullptr;
  TerminalGeometry terminal_;

  // The frame as it came: palette indexes and the palette in RGB.
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> palette_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  std::string caption_;
  bool frameChanged_ = false;
  bool captionChanged_ = false;
  bool fullRedraw_ = true;

  ::ChafaCanvas* symbolCanvas_ = nullptr;
  Placement symbolPlacement_;
  std::vector<uint8_t> scaled_;

  Placement shownPlacement_;
  std::vector<SymbolCell> shownCells_;
  int foreground_ = -1;  // the rendition the terminal has now
  int background_ = -1;
};

}  // namespace vx
