#include "viewer/vga_renderer.h"

#include <algorithm>

#include "render/cell_pixels.h"
#include "viewer/busy_sprite.h"

namespace vx {

namespace {

constexpr std::array<ViewModeInfo, 3> kViewModes = {{
    {ViewMode::View320, 320, 200, 320, 100, 160, 1},
    {ViewMode::View640, 640, 400, 640, 200, 320, 2},
    {ViewMode::View1024, 1024, 768, 1024, 384, 512, 3},
}};

constexpr uint32_t kBankBytes = 65536;

}  // namespace

const ViewModeInfo* InfoOf(ViewMode mode) {
  for (const ViewModeInfo& info : kViewModes) {
    if (info.mode == mode) return &info;
  }
  return nullptr;
}

ViewMode ViewModeFromSetting(uint8_t vgaResolution) {
  switch (vgaResolution) {
    case 0: return ViewMode::View320;
    case 1: return ViewMode::View640;
    case 2: return ViewMode::View1024;
    default: return ViewMode::None;
  }
}

VgaRenderer::VgaRenderer(VideoAdapter& adapter, ViewedPage page)
    : adapter_(adapter), svga_(adapter), page_(page) {
  page_.width = std::clamp(page_.width, 0, kMaxWidth);
}

void VgaRenderer::Start() {
  svga_.DetectChipset();
  mode_ = ViewMode::None;
  info_ = nullptr;
}

int VgaRenderer::LeftEdge() const { return info_ == nullptr ? 0 : info_->centre - page_.width / 2; }

int VgaRenderer::PixelRows() const { return info_ == nullptr ? 0 : 2 * info_->linesShown; }

bool VgaRenderer::SetAdapterMode(ViewMode mode) {
  switch (mode) {
    case ViewMode::View320: return adapter_.SetMode(VideoAdapter::kMode320x200);
    case ViewMode::View640: return svga_.SetSvgaMode(ModesOf(svga_.Chipset()).mode640);
    case ViewMode::View1024: return svga_.SetSvgaMode(ModesOf(svga_.Chipset()).mode1024);
    case ViewMode::None: return false;
  }
  return false;
}

VgaRenderer::ModeChange VgaRenderer::SetViewMode(ViewMode mode) {
  if (mode == mode_ && mode != ViewMode::None) return ModeChange::Unchanged;
  const uint16_t displayModeBefore = adapter_.Mode();
  if (!SetAdapterMode(mode)) {
    // A chipset that changes the display before it finds the mode refused
    // leaves neither the old view nor the new one: the old one is set anew.
    if (mode_ != ViewMode::None && adapter_.Mode() != displayModeBefore) {
      const ViewMode previous = mode_;
      mode_ = ViewMode::None;
      SetViewMode(previous);
    }
    return ModeChange::Failed;
  }
  mode_ = mode;
  info_ = InfoOf(mode);
  top_ = 0;
  palette_.Reset(page_.colours);
  // The mode change loaded the text colours: a picture of its own colours
  // has them put in their place.
  for (int entry = 0; entry < 16; ++entry) {
    if (page_.colours[entry] != kBasePalette[entry]) adapter_.SetDacColour(static_cast<uint8_t>(entry), page_.colours[entry]);
  }
  bank_ = 0;
  svga_.SetBank(0);
  BuildRowTable();
  DrawWholeView();
  return ModeChange::Changed;
}

void VgaRenderer::BuildRowTable() {
  for (int y = 0; y < kMaxPixelRows; ++y) {
    const uint32_t linear = static_cast<uint32_t>(y) * static_cast<uint32_t>(info_->bytesPerRow);
    rows_[y] = {static_cast<uint8_t>(linear / kBankBytes), static_cast<uint16_t>(linear % kBankBytes)};
  }
}

void VgaRenderer::SelectBank(int bank) {
  if (bank == bank_) return;
  bank_ = bank;
  svga_.SetBank(bank);
}

// A row whose span crosses the end of a bank is written in two pieces: up to
// the end of the bank, and the rest from the start of the next one.
void VgaRenderer::WritePixelRow(int row, int x, std::span<const uint8_t> pixels) {
  if (row >= info_->height) return;
  const uint32_t linear = rows_[row].bank * kBankBytes + rows_[row].offset + static_cast<uint32_t>(x);
  const auto address = linear % kBankBytes;
  const size_t first = std::min<size_t>(pixels.size(), kBankBytes - address);
  SelectBank(static_cast<int>(linear / kBankBytes));
  adapter_.WriteWindow(address, pixels.first(first));
  if (first == pixels.size()) return;
  SelectBank(bank_ + 1);
  adapter_.WriteWindow(0, pixels.subspan(first));
}

void VgaRenderer::ReadPixelRow(int row, int x, std::span<uint8_t> pixels) {
  if (row >= info_->height) return;
  const uint32_t linear = rows_[row].bank * kBankBytes + rows_[row].offset + static_cast<uint32_t>(x);
  const auto address = linear % kBankBytes;
  const size_t first = std::min<size_t>(pixels.size(), kBankBytes - address);
  SelectBank(static_cast<int>(linear / kBankBytes));
  adapter_.ReadWindow(address, pixels.first(first));
  if (first == pixels.size()) return;
  SelectBank(bank_ + 1);
  adapter_.ReadWindow(0, pixels.subspan(first));
}

void VgaRenderer::WriteRowPair(int pair) {
  WritePixelRow(2 * pair, LeftEdge(), UpperRow());
  WritePixelRow(2 * pair + 1, LeftEdge(), LowerRow());
}

uint8_t VgaRenderer::BlendPixel(int foreground, int background, Shade shade) {
  const DacColour colour = BlendColour(foreground, background, shade, page_.colours);
  uint8_t& entry = blendEntries_[static_cast<size_t>(shade) * 256 + static_cast<size_t>(foreground * 16 + background)];
  if (entry >= ViewPalette::kFirstBlend && entry <= palette_.FillCount() && palette_.Entry(entry) == colour) {
    return entry;
  }
  entry = palette_.PixelFor(colour, adapter_);
  return entry;
}

void VgaRenderer::RenderLine(int line) {
  const int width = page_.width;
  if (line < 0 || line > page_.lastLine) {
    std::fill_n(upper_.begin(), width, uint8_t{0});
    std::fill_n(lower_.begin(), width, uint8_t{0});
    return;
  }
  const Cell* cells = page_.lines[line];
  for (int x = 0; x < width; ++x) {
    const Cell cell = cells[x];
    // The blink bit shows as a bright background.
    const int foreground = cell.attribute & 0x0F;
    const int background = cell.attribute >> 4;
    uint8_t up = 0;
    uint8_t down = 0;
    switch (kCellClasses[cell.character]) {
      case CellClass::LightShade: up = down = BlendPixel(foreground, background, Shade::Light); break;
      case CellClass::MediumShade: up = down = BlendPixel(foreground, background, Shade::Medium); break;
      case CellClass::DarkShade: up = down = BlendPixel(foreground, background, Shade::Dark); break;
      case CellClass::LowerHalf:
        up = static_cast<uint8_t>(background);
        down = static_cast<uint8_t>(foreground);
        break;
      case CellClass::Nothing: break;
      case CellClass::Solid: up = down = static_cast<uint8_t>(foreground); break;
      case CellClass::Space: up = down = static_cast<uint8_t>(background); break;
      case CellClass::Other:
        up = static_cast<uint8_t>(foreground);
        down = static_cast<uint8_t>(background);
        break;
    }
    upper_[x] = up;
    lower_[x] = down;
  }
}

void VgaRenderer::BusyStep(int counter) {
  if (counter == 0) {
    const std::array<uint8_t, BusySprite::kWidth> black{};
    for (int row = 0; row < BusySprite::kHeight; ++row) WritePixelRow(row, 0, black);
    return;
  }
  const int frame = BusySprite::FrameAt(counter);
  if (frame < 0) return;
  for (int row = 0; row < BusySprite::kHeight; ++row) WritePixelRow(row, 0, BusySprite::Row(frame, row));
}

void VgaRenderer::DrawWholeView() {
  int busy = 1;
  for (int pair = 0; pair < info_->linesShown; ++pair) {
    RenderLine(top_ + pair);
    WriteRowPair(pair);
    BusyStep(busy);
    busy = busy + 1 == BusySprite::kCounterWrap ? 1 : busy + 1;
  }
  BusyStep(0);
}

void VgaRenderer::MoveRows(int from, int to) {
  const std::span<uint8_t> row(moved_.data(), static_cast<size_t>(page_.width));
  ReadPixelRow(from, LeftEdge(), row);
  WritePixelRow(to, LeftEdge(), row);
}

// Down: the picture moves up by 2k pixel rows, read back from video memory,
// and only the k lines that come into view at the bottom are drawn. It may
// stop with up to k - 1 black lines below the last one.
bool VgaRenderer::ScrollDown() {
  if (info_ == nullptr || top_ + info_->linesShown - 1 >= page_.lastLine) return false;
  const int step = info_->linesPerStep;
  const int shift = 2 * step;
  for (int y = shift; y < PixelRows(); ++y) MoveRows(y, y - shift);
  const int lastPair = info_->linesShown - 1;
  for (int pair = lastPair - step + 1; pair <= lastPair; ++pair) {
    ++top_;
    RenderLine(top_ + lastPair);
    WriteRowPair(pair);
  }
  return true;
}

// Up: the picture moves down (from the bottom up), and the k lines that come
// into view at the top are drawn, the last into pixel rows 0 and 1. T stays a
// multiple of k, so it never goes below 0.
bool VgaRenderer::ScrollUp() {
  if (info_ == nullptr || top_ == 0) return false;
  const int step = info_->linesPerStep;
  const int shift = 2 * step;
  for (int y = PixelRows() - 1; y >= shift; --y) MoveRows(y - shift, y);
  for (int pair = step - 1; pair >= 0; --pair) {
    --top_;
    RenderLine(top_);
    WriteRowPair(pair);
  }
  return true;
}

}  // namespace vx
