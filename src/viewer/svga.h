#pragma once

#include <cstdint>

#include "platform/video_adapter.h"

namespace vx {

enum class SvgaChipset : uint8_t {
  ChipsTech451,
  ChipsTech452,
  ChipsTech453,
  Paradise,
  TsengET3000,
  TsengET4000,
  Trident1,
  Trident2,
  Trident8900,
  Ati1,
  Ati2,
  Oak,
  Video7,
  AheadA,
  AheadB,
  Vesa,
  Cirrus,
  NoChipset,
};

// A chipset's 256-colour modes for the two SVGA views: BIOS mode numbers, or
// VESA mode numbers for `Vesa`; 0 where it has none. (Some chipsets' 640-pixel
// mode is 640 x 480; the viewer uses its first 400 rows.)
struct SvgaModes {
  uint16_t mode640;
  uint16_t mode1024;
};

SvgaModes ModesOf(SvgaChipset chipset);

// The SVGA services over one adapter: the chipset found and what its
// detection and the last mode set left for the bank switch.
class Svga {
 public:
  explicit Svga(VideoAdapter& adapter) : adapter_(adapter) {}

  // Finds the chipset again. Only the VESA BIOS is asked: the register tests
  // that tell the other chipsets apart (indexed ports of the graphics
  // controller, sequencer and CRT controller, the video BIOS's signature)
  // need hardware no terminal has, so an adapter without a VESA BIOS is taken
  // as having no SVGA chipset, and its SVGA views fail.
  void DetectChipset();
  // Sets mode `mode` of the chipset's table; false when the chipset has no such
  // mode or the BIOS refuses it (the display then keeps its mode).
  bool SetSvgaMode(uint16_t mode);
  // Selects 64 KB bank `bank` of video memory for the window at A000h.
  void SetBank(int bank);

  SvgaChipset Chipset() const { return chipset_; }
  uint16_t WindowGranularityKb() const { return granularityKb_; }

 private:
  VideoAdapter& adapter_;
  SvgaChipset chipset_ = SvgaChipset::NoChipset;
  // From the mode information of the last VESA mode set; 0 until then.
  uint16_t granularityKb_ = 0;
};

}  // namespace vx
