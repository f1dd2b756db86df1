#include "platform/terminal/graphics_presenter.h"

#include "platform/terminal/chafa_library.h"

#include <algorithm>
#include <string>

#include "platform/utf8.h"

namespace vx {

namespace {

// Above this many bytes a present is wrapped in a synchronised update, as the
// text screen's presents are.
constexpr size_t kSynchronisedUpdateBytes = 1024;
// A cell's size in pixels where the terminal does not tell it: common enough,
// and only its proportion matters when the frame is fitted in.
constexpr int kGuessedCellWidth = 10;
constexpr int kGuessedCellHeight = 20;
// The largest sizes libchafa is given. A terminal can report any size, and
// libchafa's allocations end the process when they fail: a cell beyond 64 x
// 128 pixels or a picture beyond 4096 x 4096 pixels goes out as symbols, and
// symbols never make a picture of more cells than 4096 x 4096 pixels hold
// (libchafa works on 8 x 8 pixels a symbol).
constexpr int kLargestCellWidth = 64;
constexpr int kLargestCellHeight = 128;
constexpr int kLargestPicturePixels = 4096;
constexpr int kSymbolPixels = 8;
// Hides the cursor and clears the terminal in the default rendition.
constexpr std::string_view kClearScreen = "\x1b[?25l\x1b[0m\x1b[2J";
// Deletes every kitty picture shown and frees its data, quietly (no answer).
constexpr std::string_view kDeleteKittyPictures = "\x1b_Ga=d,d=A,q=2\x1b\\";

void AppendNumber(int value, std::string& out) { out.append(std::to_string(value)); }

void AppendMove(int column, int row, std::string& out) {
  out.append("\x1b[");
  AppendNumber(row + 1, out);
  out.push_back(';');
  AppendNumber(column + 1, out);
  out.push_back('H');
}

::ChafaCanvasMode CanvasModeFor(ColourMode colours) {
  switch (colours) {
    case ColourMode::TrueColour: return CHAFA_CANVAS_MODE_TRUECOLOR;
    // The 240 colours above the terminal's 16 theme colours, which no one
    // can know.
    case ColourMode::Palette256: return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColourMode::Ansi16: return CHAFA_CANVAS_MODE_INDEXED_16;
  }
  return CHAFA_CANVAS_MODE_TRUECOLOR;
}

// The caption's text fitted to `columns`: controls shown as '?', cut at a
// character boundary, padded with spaces to the whole width.
std::string FittedCaption(std::string_view caption, int columns) {
  std::string fitted;
  int width = 0;
  for (size_t i = 0; i < caption.size() && width < columns;) {
    const auto lead = static_cast<unsigned char>(caption[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (lead < 0x20 || lead == 0x7F || (lead >= 0x80 && lead < 0xC0) || i + length > caption.size()) {
      fitted.push_back('?');
      i += 1;
    } else {
      fitted.append(caption.substr(i, length));
      i += length;
    }
    ++width;
  }
  fitted.append(static_cast<size_t>(columns - width), ' ');
  return fitted;
}

}  // namespace

GraphicsPresenter::GraphicsPresenter(GraphicsOutput output, ColourMode colours)
    : output_(output), colours_(colours), captionCodes_(colours) {
  chafa_ = ChafaLibrary::Load(unavailable_);
  if (chafa_ == nullptr) return;
  // The program has one thread; libchafa would start more to convert a frame
  // that takes it about a millisecond.
  chafa_->set_n_threads(1);
  symbols_ = chafa_->symbol_map_new();
  chafa_->symbol_map_add_by_tags(symbols_, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
  // The sequences of a modern terminal: only its kitty and sixel forms are used.
  termInfo_ = chafa_->term_db_get_fallback_info(chafa_->term_db_get_default());
}

GraphicsPresenter::~GraphicsPresenter() {
  if (chafa_ == nullptr) return;
  if (symbolCanvas_ != nullptr) chafa_->canvas_unref(symbolCanvas_);
  chafa_->symbol_map_unref(symbols_);
  chafa_->term_info_unref(termInfo_);
}

void GraphicsPresenter::SetTerminalSize(const TerminalGeometry& geometry) {
  if (geometry.columns == terminal_.columns && geometry.rows == terminal_.rows &&
      geometry.cellWidth == terminal_.cellWidth && geometry.cellHeight == terminal_.cellHeight) {
    return;
  }
  terminal_ = geometry;
  fullRedraw_ = true;
}

void GraphicsPresenter::SetFrame(const GraphicsFrame& frame, std::string_view caption) {
  const int width = std::max(frame.width, 0);
  const int height = std::max(frame.height, 0);
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint8_t> palette(256 * 3);
  if (frame.palette != nullptr) {
    for (size_t i = 0; i < 256; ++i) {
      const DacColour colour = (*frame.palette)[i];
      palette[3 * i] = DacLevelToByte(colour.red);
      palette[3 * i + 1] = DacLevelToByte(colour.green);
      palette[3 * i + 2] = DacLevelToByte(colour.blue);
    }
  }
  // A frame without its pixels or palette shows black.
  const bool whole = frame.palette != nullptr && frame.pixels.size() >= count;
  const bool samePixels = whole ? pixels_.size() == count && std::equal(pixels_.begin(), pixels_.end(), frame.pixels.begin())
                                : pixels_ == std::vector<uint8_t>(count, 0);
  if (width != frameWidth_ || height != frameHeight_ || !samePixels || palette != palette_) {
    frameChanged_ = true;
    frameWidth_ = width;
    frameHeight_ = height;
    if (whole) {
      pixels_.assign(frame.pixels.begin(), frame.pixels.begin() + static_cast<std::ptrdiff_t>(count));
    } else {
      pixels_.assign(count, 0);
    }
    palette_ = std::move(palette);
  }
  if (caption != caption_) {
    captionChanged_ = true;
    caption_ = caption;
  }
}

void GraphicsPresenter::ScaleFrame(int width, int height, std::vector<uint8_t>& rgba) const {
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // The frame's columns each pixel of a row covers: [firstColumn[x], firstColumn[x + 1]).
  std::vector<int> firstColumn(static_cast<size_t>(width) + 1);
  for (int x = 0; x <= width; ++x) {
    firstColumn[static_cast<size_t>(x)] = static_cast<int>(static_cast<long>(x) * frameWidth_ / width);
  }
  std::vector<uint32_t> sums(static_cast<size_t>(width) * 3);
  std::vector<uint32_t> counts(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    const int top = static_cast<int>(static_cast<long>(y) * frameHeight_ / height);
    const int bottom = std::max(top + 1, static_cast<int>(static_cast<long>(y + 1) * frameHeight_ / height));
    std::fill(sums.begin(), sums.end(), 0);
    std::fill(counts.begin(), counts.end(), 0);
    for (int frameY = top; frameY < bottom; ++frameY) {
      const uint8_t* row = pixels_.data() + static_cast<size_t>(frameY) * static_cast<size_t>(frameWidth_);
      for (int x = 0; x < width; ++x) {
        const int left = firstColumn[static_cast<size_t>(x)];
        const int right = std::max(left + 1, firstColumn[static_cast<size_t>(x) + 1]);
        uint32_t* sum = &sums[static_cast<size_t>(x) * 3];
        for (int frameX = left; frameX < right; ++frameX) {
          const uint8_t* colour = &palette_[static_cast<size_t>(row[frameX]) * 3];
          sum[0] += colour[0];
          sum[1] += colour[1];
          sum[2] += colour[2];
        }
        counts[static_cast<size_t>(x)] += static_cast<uint32_t>(right - left);
      }
    }
    uint8_t* out = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int x = 0; x < width; ++x) {
      const uint32_t n = counts[static_cast<size_t>(x)];
      const uint32_t* sum = &sums[static_cast<size_t>(x) * 3];
      out[4 * x] = static_cast<uint8_t>((sum[0] + n / 2) / n);
      out[4 * x + 1] = static_cast<uint8_t>((sum[1] + n / 2) / n);
      out[4 * x + 2] = static_cast<uint8_t>((sum[2] + n / 2) / n);
      out[4 * x + 3] = 0xFF;
    }
  }
}

// The frame as large as the terminal holds it whole, proportions kept, centred
// across and at the top; the last row is the caption's. Pixels where the
// cell's size is known or guessed within bounds and the picture stays within
// bounds, else symbols.
GraphicsPresenter::Placement GraphicsPresenter::PlaceFrame(GraphicsOutput wanted) const {
  const int rows = terminal_.rows >= 2 ? terminal_.rows - 1 : terminal_.rows;
  if (chafa_ == nullptr || frameWidth_ <= 0 || frameHeight_ <= 0 || terminal_.columns < 1 || rows < 1) return {};
  const bool cellKnown = terminal_.cellWidth > 0 && terminal_.cellHeight > 0;
  const bool cellBounded = terminal_.cellWidth <= kLargestCellWidth && terminal_.cellHeight <= kLargestCellHeight;
  Placement placement;
  placement.output = cellBounded ? wanted : GraphicsOutput::Symbols;
  placement.cellWidth = cellKnown && cellBounded ? terminal_.cellWidth : kGuessedCellWidth;
  placement.cellHeight = cellKnown && cellBounded ? terminal_.cellHeight : kGuessedCellHeight;
  const int largestCells = kLargestPicturePixels / kSymbolPixels;
  const bool symbols = placement.output == GraphicsOutput::Symbols;
  placement.columns = symbols ? std::min(terminal_.columns, largestCells) : terminal_.columns;
  placement.rows = symbols ? std::min(rows, largestCells) : rows;
  const int boxColumns = placement.columns;
  const int boxRows = placement.rows;
  const float fontRatio = static_cast<float>(placement.cellWidth) / static_cast<float>(placement.cellHeight);
  chafa_->calc_canvas_geometry(frameWidth_, frameHeight_, &placement.columns, &placement.rows, fontRatio, TRUE, FALSE);
  placement.columns = std::clamp(placement.columns, 1, boxColumns);
  placement.rows = std::clamp(placement.rows, 1, boxRows);
  if (!symbols && (static_cast<long>(placement.columns) * placement.cellWidth > kLargestPicturePixels ||
                   static_cast<long>(placement.rows) * placement.cellHeight > kLargestPicturePixels)) {
    return PlaceFrame(GraphicsOutput::Symbols);
  }
  placement.left = (terminal_.columns - placement.columns) / 2;
  return placement;
}

::ChafaCanvasConfig* GraphicsPresenter::NewCanvasConfig(const Placement& placement) const {
  ::ChafaCanvasConfig* config = chafa_->canvas_config_new();
  chafa_->canvas_config_set_geometry(config, placement.columns, placement.rows);
  chafa_->canvas_config_set_cell_geometry(config, placement.cellWidth, placement.cellHeight);
  switch (placement.output) {
    case GraphicsOutput::Symbols:
      chafa_->canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
      chafa_->canvas_config_set_canvas_mode(config, CanvasModeFor(colours_));
      chafa_->canvas_config_set_symbol_map(config, symbols_);
      break;
    case GraphicsOutput::Sixel: chafa_->canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS); break;
    case GraphicsOutput::Kitty: chafa_->canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_KITTY); break;
  }
  return config;
}

void GraphicsPresenter::Present(std::string& out) {
  if (frameWidth_ <= 0) return;
  const Placement placement = PlaceFrame(output_);
  if (placement != shownPlacement_) fullRedraw_ = true;
  if (!fullRedraw_ && !frameChanged_ && !captionChanged_) return;
  const size_t start = out.size();
  if (fullRedraw_) {
    out.append(kClearScreen);
    if (output_ == GraphicsOutput::Kitty) out.append(kDeleteKittyPictures);
    shownPlacement_ = placement;
    shownCells_.clear();
    foreground_ = background_ = -1;
  }
  if (chafa_ == nullptr) {
    if (fullRedraw_) {
      out.append("\x1b[1;1H\x1b[0m");
      out.append(FittedCaption("The viewer cannot show pictures: " + unavailable_, terminal_.columns - 1));
    }
  } else if ((fullRedraw_ || frameChanged_) && placement.columns > 0) {
    if (placement.output == GraphicsOutput::Symbols) {
      DrawSymbols(placement, out);
    } else {
      DrawPixels(placement, out);
    }
  }
  if (fullRedraw_ || captionChanged_) DrawCaption(out);
  fullRedraw_ = frameChanged_ = captionChanged_ = false;
  if (out.size() - start > kSynchronisedUpdateBytes) {
    out.insert(start, "\x1b[?2026h");
    out.append("\x1b[?2026l");
  }
}

// Only the cells whose look changed are sent: a space shows only its
// background, a full block only its foreground, and a symbol in one colour
// shows as a space in it.
void GraphicsPresenter::DrawSymbols(const Placement& placement, std::string& out) {
  if (symbolCanvas_ == nullptr || placement != symbolPlacement_) {
    if (symbolCanvas_ != nullptr) chafa_->canvas_unref(symbolCanvas_);
    ::ChafaCanvasConfig* config = NewCanvasConfig(placement);
    symbolCanvas_ = chafa_->canvas_new(config);
    chafa_->canvas_config_unref(config);
    symbolPlacement_ = placement;
  }
  // libchafa's own scaling costs more than its symbols: it is given the frame
  // at the size it works at.
  const int width = placement.columns * kSymbolPixels;
  const int height = placement.rows * kSymbolPixels;
  ScaleFrame(width, height, scaled_);
  ::ChafaCanvas* canvas = symbolCanvas_;
  chafa_->canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, scaled_.data(), width, height, width * 4);
  const size_t cells = static_cast<size_t>(placement.columns) * static_cast<size_t>(placement.rows);
  if (shownCells_.size() != cells) shownCells_.assign(cells, SymbolCell{});
  for (int row = 0; row < placement.rows; ++row) {
    int cursorColumn = -1;  // where the cursor is on this row, -1 unknown
    for (int column = 0; column < placement.columns; ++column) {
      SymbolCell cell;
      cell.symbol = chafa_->canvas_get_char_at(canvas, column, row);
      if (colours_ == ColourMode::TrueColour) {
        chafa_->canvas_get_colors_at(canvas, column, row, &cell.foreground, &cell.background);
      } else {
        chafa_->canvas_get_raw_colors_at(canvas, column, row, &cell.foreground, &cell.background);
      }
      if (cell.foreground == cell.background && cell.background >= 0) cell.symbol = U' ';
      if (cell.symbol == U' ') cell.foreground = -1;
      if (cell.symbol == U'\u2588') cell.background = -1;
      SymbolCell& shown = shownCells_[static_cast<size_t>(row) * static_cast<size_t>(placement.columns) +
                                      static_cast<size_t>(column)];
      if (cell == shown) continue;
      if (cursorColumn != column) AppendMove(placement.left + column, row, out);
      AppendColours(cell.foreground, cell.background, out);
      AppendUtf8(out, cell.symbol);
      cursorColumn = column + 1;
      shown = cell;
    }
  }
}

// Pixels are sent whole: neither kitty nor sixel output can change a part of
// a picture in place. A kitty picture is a separate object: the ones shown
// before go, so that they do not pile up in the terminal.
void GraphicsPresenter::DrawPixels(const Placement& placement, std::string& out) {
  ::ChafaCanvasConfig* config = NewCanvasConfig(placement);
  ::ChafaCanvas* canvas = chafa_->canvas_new(config);
  std::vector<uint8_t> rgba;
  ScaleFrame(frameWidth_, frameHeight_, rgba);
  chafa_->canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), frameWidth_, frameHeight_,
                               frameWidth_ * 4);
  GString* picture = chafa_->canvas_print(canvas, termInfo_);
  if (output_ == GraphicsOutput::Kitty) out.append(kDeleteKittyPictures);
  AppendMove(placement.left, 0, out);
  out.append(picture->str, picture->len);
  chafa_->string_free(picture, TRUE);
  chafa_->canvas_unref(canvas);
  chafa_->canvas_config_unref(config);
  foreground_ = background_ = -1;
}

void GraphicsPresenter::DrawCaption(std::string& out) {
  if (terminal_.rows < 2 || terminal_.columns < 1) return;
  AppendMove(0, terminal_.rows - 1, out);
  out.append("\x1b[0;");
  out.append(captionCodes_.Foreground(7));
  out.push_back(';');
  out.append(captionCodes_.Background(0));
  out.push_back('m');
  out.append(FittedCaption(caption_, terminal_.columns - 1));
  foreground_ = background_ = -1;
}

void GraphicsPresenter::AppendColour(int colour, bool isForeground, std::string& out) const {
  switch (colours_) {
    case ColourMode::TrueColour:
      out.append(isForeground ? "38;2;" : "48;2;");
      AppendNumber(colour >> 16 & 0xFF, out);
      out.push_back(';');
      AppendNumber(colour >> 8 & 0xFF, out);
      out.push_back(';');
      AppendNumber(colour & 0xFF, out);
      break;
    case ColourMode::Palette256:
      out.append(isForeground ? "38;5;" : "48;5;");
      AppendNumber(colour, out);
      break;
    case ColourMode::Ansi16:
      AppendNumber((isForeground ? 30 : 40) + (colour >= 8 ? 60 + colour - 8 : colour), out);
      break;
  }
}

void GraphicsPresenter::AppendColours(int foreground, int background, std::string& out) {
  const bool newForeground = foreground != foreground_ && foreground >= 0;
  const bool newBackground = background != background_ && background >= 0;
  if (!newForeground && !newBackground) return;
  out.append("\x1b[");
  if (newForeground) AppendColour(foreground, true, out);
  if (newForeground && newBackground) out.push_back(';');
  if (newBackground) AppendColour(background, false, out);
  out.push_back('m');
  if (newForeground) foreground_ = foreground;
  if (newBackground) background_ = background;
}

void GraphicsPresenter::Clear(std::string& out) {
  out.append(kClearScreen);
  if (output_ == GraphicsOutput::Kitty) out.append(kDeleteKittyPictures);
  shownCells_.clear();
  shownPlacement_ = {};
  fullRedraw_ = true;
  foreground_ = background_ = -1;
}

}  // namespace vx
