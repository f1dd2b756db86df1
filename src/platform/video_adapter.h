#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vx {

// One colour register of the DAC: red, green and blue levels of 0-63.
struct DacColour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend constexpr bool operator==(DacColour, DacColour) = default;
};

using DacPalette = std::array<DacColour, 256>;

// The 256 colour registers as the video BIOS loads them on every mode change:
// the 16 text colours, 16 greys, 216 colours around the hue circle in three
// brightnesses and three saturations, and 8 blacks.
DacPalette DefaultDacPalette();

// An 8-bit level of a DAC level 0-63, as the display shows it (63 is 255).
constexpr uint8_t DacLevelToByte(uint8_t level) { return static_cast<uint8_t>(level * 255 / 63); }

// What the display shows in a graphics mode: `height` rows of `width` pixel
// values each, every value a colour register of `palette`.
struct GraphicsFrame {
  int width = 0;
  int height = 0;
  std::span<const uint8_t> pixels;
  const DacPalette* palette = nullptr;
};

// The PC's display adapter as the viewer drives it: video memory seen through
// the 64 KB window at segment A000h, the DAC, and the services of its video
// BIOS and VESA BIOS that set modes and move the window. It stands for an SVGA
// card with a VESA BIOS (VBE 1.2): standard VGA mode 13h, and the VESA modes
// 100h (640 x 400) and 105h (1024 x 768) in 256 colours where its memory holds
// them, with window A in units of its granularity. Register-level programming
// of a particular chipset is not part of it: no terminal has such a chipset.
class VideoAdapter {
 public:
  // The BIOS mode numbers it knows.
  static constexpr uint16_t kTextMode = 0x03;
  static constexpr uint16_t kMode320x200 = 0x13;
  static constexpr uint16_t kVesa640x400 = 0x100;
  static constexpr uint16_t kVesa1024x768 = 0x105;
  // The status a VESA BIOS call returns in AX: supported and done, or failed.
  static constexpr uint16_t kVesaDone = 0x004F;
  static constexpr uint16_t kVesaFailed = 0x014F;
  static constexpr uint32_t kWindowBytes = 65536;

  struct Options {
    uint32_t memoryKb = 1024;
    uint16_t windowGranularityKb = 64;
    // False: a plain VGA, whose BIOS does not answer the VESA calls.
    bool vesaBios = true;
  };

  // What the VESA mode information call (4F01h) reports of a mode.
  struct VesaModeInfo {
    uint16_t status = kVesaFailed;
    uint16_t windowGranularityKb = 0;
    int width = 0;
    int height = 0;
  };

  VideoAdapter() : VideoAdapter(Options{}) {}
  explicit VideoAdapter(Options options);

  // Video BIOS set mode (interrupt 10h, AH = 0): text mode 3 or mode 13h. False
  // (the mode unchanged) for a mode the adapter has not got.
  bool SetMode(uint8_t mode);

  // VESA BIOS calls; each returns what AX holds afterwards.
  uint16_t VesaControllerInfo() const;  // 4F00h
  VesaModeInfo VesaModeInformation(uint16_t mode) const;  // 4F01h
  uint16_t VesaSetMode(uint16_t mode);  // 4F02h
  // 4F05h, BH = 0: moves window `window` (0 is A) to `position` granularity units.
  uint16_t VesaSetWindow(int window, uint16_t position);

  // Bytes written to and read from the window at A000h, from `address` on. The
  // window ends at 64 KB: what would go past its end is not written, and reads
  // there give 0xFF, as on the bus. In mode 13h the window shows the first
  // 64 KB whatever its position, as the BIOS's chained mode does.
  void WriteWindow(uint32_t address, std::span<const uint8_t> bytes);
  void ReadWindow(uint32_t address, std::span<uint8_t> bytes) const;

  // A colour register (port 3C8h the index, 3C9h red, green, blue); levels
  // above 63 keep their low six bits, as the DAC does.
  void SetDacColour(uint8_t index, DacColour colour);
  const DacPalette& Palette() const { return palette_; }

  uint16_t Mode() const { return mode_; }
  bool InGraphicsMode() const { return mode_ != kTextMode; }
  // The picture the display shows; empty in text mode.
  GraphicsFrame VisibleFrame() const;
  // How often the window was asked to move (VESA call 4F05h): bank switches.
  int WindowCalls() const { return windowCalls_; }

 private:
  struct Geometry {
    int width;
    int height;
  };
  static Geometry GeometryOf(uint16_t mode);
  bool HasVesaMode(uint16_t mode) const;
  void EnterMode(uint16_t mode);
  // Where the window's byte `address` lies in video memory.
  uint32_t WindowBase() const;

  Options options_;
  std::vector<uint8_t> memory_;
  DacPalette palette_;
  uint16_t mode_ = kTextMode;
  uint16_t windowPosition_ = 0;
  int windowCalls_ = 0;
};

}  // namespace vx
