#include "viewer/svga.h"

#include <array>

namespace vx {

namespace {

struct ChipsetModes {
  SvgaChipset chipset;
  SvgaModes modes;
};

constexpr std::array<ChipsetModes, 18> kChipsetModes = {{
    {SvgaChipset::ChipsTech451, {0x78, 0x7E}},
    {SvgaChipset::ChipsTech452, {0x78, 0x7E}},
    {SvgaChipset::ChipsTech453, {0x78, 0x7E}},
    {SvgaChipset::Paradise, {0x5E, 0x60}},
    {SvgaChipset::TsengET3000, {0x2E, 0}},
    {SvgaChipset::TsengET4000, {0x2F, 0x38}},
    {SvgaChipset::Trident1, {0x5C, 0x62}},
    {SvgaChipset::Trident2, {0x5C, 0x62}},
    {SvgaChipset::Trident8900, {0x5C, 0x62}},
    {SvgaChipset::Ati1, {0x61, 0x64}},
    {SvgaChipset::Ati2, {0x61, 0x64}},
    {SvgaChipset::Oak, {0x53, 0x59}},
    {SvgaChipset::Video7, {0x50, 0}},
    {SvgaChipset::AheadA, {0x60, 0x63}},
    {SvgaChipset::AheadB, {0x60, 0x63}},
    {SvgaChipset::Vesa, {VideoAdapter::kVesa640x400, VideoAdapter::kVesa1024x768}},
    {SvgaChipset::Cirrus, {0x5F, 0x60}},
    {SvgaChipset::NoChipset, {0, 0}},
}};

}  // namespace

SvgaModes ModesOf(SvgaChipset chipset) {
  for (const ChipsetModes& row : kChipsetModes) {
    if (row.chipset == chipset) return row.modes;
  }
  return {0, 0};
}

void Svga::DetectChipset() {
  chipset_ = SvgaChipset::NoChipset;
  granularityKb_ = 0;
  // A VESA BIOS is asked first, so an adapter that has one is driven through
  // it even when it would pass a chipset's own test.
  if (adapter_.VesaControllerInfo() == VideoAdapter::kVesaDone) chipset_ = SvgaChipset::Vesa;
}

bool Svga::SetSvgaMode(uint16_t mode) {
  if (mode == 0) return false;
  // Only a VESA adapter is ever found (see DetectChipset); the other chipsets'
  // ways of setting a mode and opening their extension registers go with the
  // register tests that would find them.
  if (chipset_ != SvgaChipset::Vesa) return false;
  const VideoAdapter::VesaModeInfo info = adapter_.VesaModeInformation(mode);
  granularityKb_ = info.status == VideoAdapter::kVesaDone ? info.windowGranularityKb : uint16_t{0};
  return adapter_.VesaSetMode(mode) == VideoAdapter::kVesaDone;
}

void Svga::SetBank(int bank) {
  if (chipset_ != SvgaChipset::Vesa || granularityKb_ == 0) return;
  // The window moves in units of the granularity: 64 KB is that many units.
  const int unitsPerBank = 64 / granularityKb_;
  adapter_.VesaSetWindow(0, static_cast<uint16_t>(bank * unitsPerBank));
}

}  // namespace vx
