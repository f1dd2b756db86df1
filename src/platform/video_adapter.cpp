#include "platform/video_adapter.h"

#include <algorithm>

namespace vx {

namespace {

constexpr DacColour kTextColours[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// The five levels of each run of 24 hues, from the least to the most: three
// saturations at full brightness, then at about half and a quarter.
constexpr uint8_t kHueLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
};

// Around the hue circle from blue through magenta, red, yellow, green and cyan:
// for each step the level index (into a row of kHueLevels) of red, green, blue.
constexpr uint8_t kHueSteps[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};

}  // namespace

DacPalette DefaultDacPalette() {
  DacPalette palette{};
  std::copy(std::begin(kTextColours), std::end(kTextColours), palette.begin());
  for (int i = 0; i < 16; ++i) palette[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
  int index = 32;
  for (const auto& levels : kHueLevels) {
    for (const auto& step : kHueSteps) palette[index++] = {levels[step[0]], levels[step[1]], levels[step[2]]};
  }
  // Entries 248-255 stay black.
  return palette;
}

VideoAdapter::VideoAdapter(Options options) : options_(options), palette_(DefaultDacPalette()) {
  // Every VGA has at least 256 KB; a granularity of 0 would never move the window.
  options_.memoryKb = std::max<uint32_t>(options_.memoryKb, 256);
  if (options_.windowGranularityKb == 0) options_.windowGranularityKb = 64;
  memory_.resize(static_cast<size_t>(options_.memoryKb) * 1024);
}

VideoAdapter::Geometry VideoAdapter::GeometryOf(uint16_t mode) {
  switch (mode) {
    case kMode320x200: return {320, 200};
    case kVesa640x400: return {640, 400};
    case kVesa1024x768: return {1024, 768};
    default: return {0, 0};
  }
}

bool VideoAdapter::HasVesaMode(uint16_t mode) const {
  if (!options_.vesaBios || (mode != kVesa640x400 && mode != kVesa1024x768)) return false;
  const Geometry geometry = GeometryOf(mode);
  return static_cast<size_t>(geometry.width) * static_cast<size_t>(geometry.height) <= memory_.size();
}

void VideoAdapter::EnterMode(uint16_t mode) {
  // A mode set clears video memory, loads the default colours and puts the
  // window back at the start of memory.
  mode_ = mode;
  std::fill(memory_.begin(), memory_.end(), uint8_t{0});
  palette_ = DefaultDacPalette();
  windowPosition_ = 0;
}

bool VideoAdapter::SetMode(uint8_t mode) {
  if (mode != kTextMode && mode != kMode320x200) return false;
  EnterMode(mode);
  return true;
}

uint16_t VideoAdapter::VesaControllerInfo() const { return options_.vesaBios ? kVesaDone : uint16_t{0x4F00}; }

VideoAdapter::VesaModeInfo VideoAdapter::VesaModeInformation(uint16_t mode) const {
  VesaModeInfo info;
  // A BIOS without VESA services leaves AX as it was.
  if (!options_.vesaBios) {
    info.status = 0x4F01;
    return info;
  }
  // Bit 15 of a mode number asks the mode set to keep video memory; the mode
  // is the same.
  mode &= 0x7FFF;
  if (!HasVesaMode(mode)) return info;
  const Geometry geometry = GeometryOf(mode);
  info.status = kVesaDone;
  info.windowGranularityKb = options_.windowGranularityKb;
  info.width = geometry.width;
  info.height = geometry.height;
  return info;
}

uint16_t VideoAdapter::VesaSetMode(uint16_t mode) {
  if (!options_.vesaBios) return 0x4F02;
  const bool keepMemory = (mode & 0x8000) != 0;
  mode &= 0x7FFF;
  if (!HasVesaMode(mode)) return kVesaFailed;
  std::vector<uint8_t> kept;
  if (keepMemory) kept = memory_;
  EnterMode(mode);
  if (keepMemory) memory_ = std::move(kept);
  return kVesaDone;
}

uint16_t VideoAdapter::VesaSetWindow(int window, uint16_t position) {
  if (!options_.vesaBios) return 0x4F05;
  ++windowCalls_;
  const uint64_t base = static_cast<uint64_t>(position) * options_.windowGranularityKb * 1024;
  if (window != 0 || base >= memory_.size()) return kVesaFailed;
  windowPosition_ = position;
  return kVesaDone;
}

uint32_t VideoAdapter::WindowBase() const {
  if (mode_ == kMode320x200) return 0;
  return static_cast<uint32_t>(windowPosition_) * options_.windowGranularityKb * 1024;
}

void VideoAdapter::WriteWindow(uint32_t address, std::span<const uint8_t> bytes) {
  if (address >= kWindowBytes) return;
  const uint32_t inWindow = std::min<uint32_t>(static_cast<uint32_t>(bytes.size()), kWindowBytes - address);
  const size_t start = static_cast<size_t>(WindowBase()) + address;
  if (start >= memory_.size()) return;
  const size_t count = std::min<size_t>(inWindow, memory_.size() - start);
  std::copy_n(bytes.begin(), count, memory_.begin() + static_cast<std::ptrdiff_t>(start));
}

void VideoAdapter::ReadWindow(uint32_t address, std::span<uint8_t> bytes) const {
  std::fill(bytes.begin(), bytes.end(), uint8_t{0xFF});
  if (address >= kWindowBytes) return;
  const uint32_t inWindow = std::min<uint32_t>(static_cast<uint32_t>(bytes.size()), kWindowBytes - address);
  const size_t start = static_cast<size_t>(WindowBase()) + address;
  if (start >= memory_.size()) return;
  const size_t count = std::min<size_t>(inWindow, memory_.size() - start);
  std::copy_n(memory_.begin() + static_cast<std::ptrdiff_t>(start), count, bytes.begin());
}

void VideoAdapter::SetDacColour(uint8_t index, DacColour colour) {
  palette_[index] = {static_cast<uint8_t>(colour.red & 63), static_cast<uint8_t>(colour.green & 63),
                     static_cast<uint8_t>(colour.blue & 63)};
}

GraphicsFrame VideoAdapter::VisibleFrame() const {
  const Geometry geometry = GeometryOf(mode_);
  GraphicsFrame frame;
  if (geometry.width == 0) return frame;
  frame.width = geometry.width;
  frame.height = geometry.height;
  frame.pixels = std::span<const uint8_t>(memory_.data(), static_cast<size_t>(geometry.width) * geometry.height);
  frame.palette = &palette_;
  return frame;
}

}  // namespace vx
