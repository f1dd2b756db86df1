// The virtual display adapter and the SVGA services over it: detection as a
// VESA adapter, its modes, the banked window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/video_adapter.h"
#include "viewer/svga.h"

namespace vx {
namespace {

TEST(Svga, AdapterWithVesaBiosIsFoundAsVesa) {
  VideoAdapter adapter;
  Svga svga(adapter);
  // Detection has to run before Chipset() is asked, and the mode number below comes from the
  // detected chipset's row of the table.
  svga.DetectChipset();
  EXPECT_EQ(svga.Chipset(), SvgaChipset::Vesa);
  EXPECT_TRUE(svga.SetSvgaMode(ModesOf(SvgaChipset::Vesa).mode640));
  EXPECT_EQ(adapter.Mode(), VideoAdapter::kVesa640x400);
  EXPECT_EQ(svga.WindowGranularityKb(), 64);
  EXPECT_EQ(adapter.VisibleFrame().width, 640);
  EXPECT_EQ(adapter.VisibleFrame().height, 400);
}

TEST(Svga, PlainVgaHasNoChipsetAndNoSvgaMode) {
  VideoAdapter::Options options;
  options.vesaBios = false;
  VideoAdapter adapter(options);
  Svga svga(adapter);
  svga.DetectChipset();
  EXPECT_EQ(svga.Chipset(), SvgaChipset::NoChipset);
  // The table gives 0 for NoChipset, so this asks for mode 0. The next line asks with a real VESA
  // number, which must be refused as well.
  EXPECT_FALSE(svga.SetSvgaMode(ModesOf(svga.Chipset()).mode640));
  EXPECT_FALSE(svga.SetSvgaMode(0x100));
  EXPECT_FALSE(adapter.InGraphicsMode());
  EXPECT_TRUE(adapter.SetMode(VideoAdapter::kMode320x200)) << "mode 13h is every VGA's";
}

// A 0 in the table means that the chipset has no mode of that size; SetSvgaMode fails when it is
// given one.
TEST(Svga, ModeTableKeepsEveryChipsetsNumbers) {
  EXPECT_EQ(ModesOf(SvgaChipset::Vesa).mode640, 0x100);
  EXPECT_EQ(ModesOf(SvgaChipset::Vesa).mode1024, 0x105);
  EXPECT_EQ(ModesOf(SvgaChipset::TsengET3000).mode1024, 0);
  EXPECT_EQ(ModesOf(SvgaChipset::Video7).mode640, 0x50);
  EXPECT_EQ(ModesOf(SvgaChipset::Video7).mode1024, 0);
  EXPECT_EQ(ModesOf(SvgaChipset::ChipsTech453).mode1024, 0x7E);
  EXPECT_EQ(ModesOf(SvgaChipset::NoChipset).mode640, 0);
}

TEST(Svga, ModeZeroFailsWithoutTouchingTheDisplay) {
  VideoAdapter adapter;
  Svga svga(adapter);
  svga.DetectChipset();
  // Starts from a graphics mode set on purpose, so that a mode changed by the failing call would
  // be noticed.
  ASSERT_TRUE(adapter.SetMode(VideoAdapter::kMode320x200));
  EXPECT_FALSE(svga.SetSvgaMode(0));
  EXPECT_EQ(adapter.Mode(), VideoAdapter::kMode320x200);
}

// One adapter to try: the step its window moves in, the bank to select and the address expected
// for it.
struct BankCase {
  uint16_t granularityKb;
  int bank;
  uint32_t linear;  // where the window's first byte lands in video memory
};

// A bank is 64 KB of video memory whatever units the window moves in.
TEST(Svga, BankMovesTheWindowBy64KbInGranularityUnits) {
  // Bank 5 with 4 KB steps needs window position 5 * 64 / 4 = 80, and 80 * 4 KB is again 5 *
  // 65536. Using the bank number as the position would be right for 64 KB steps alone. Bank 11 is
  // the last one of a 1024 x 768 picture, which fills 12 banks.
  const BankCase cases[] = {{64, 1, 65536}, {64, 11, 11 * 65536}, {4, 1, 65536}, {4, 5, 5 * 65536}, {16, 3, 3 * 65536}};
  for (const BankCase& c : cases) {
    VideoAdapter::Options options;
    options.windowGranularityKb = c.granularityKb;
    VideoAdapter adapter(options);
    Svga svga(adapter);
    svga.DetectChipset();
    ASSERT_TRUE(svga.SetSvgaMode(0x105));
    svga.SetBank(c.bank);
    const std::vector<uint8_t> mark = {42};
    adapter.WriteWindow(0, mark);
    const GraphicsFrame frame = adapter.VisibleFrame();
    // With one byte to a pixel, the index in the frame equals the address in video memory.
    EXPECT_EQ(frame.pixels[c.linear], 42) << "granularity " << c.granularityKb << " bank " << c.bank;
  }
}

TEST(VideoAdapter, WindowEndsAt64Kb) {
  VideoAdapter adapter;
  ASSERT_EQ(adapter.VesaSetMode(0x100), VideoAdapter::kVesaDone);
  const std::vector<uint8_t> bytes(32, 9);
  // Of the 32 bytes, 65536 - 65520 = 16 fit in the window, so byte 15 is the last one written, at
  // 65535.
  adapter.WriteWindow(65520, bytes);
  const GraphicsFrame frame = adapter.VisibleFrame();
  EXPECT_EQ(frame.pixels[65535], 9);
  EXPECT_EQ(frame.pixels[65536], 0) << "the bytes past the window's end are not written";
  std::vector<uint8_t> read(32);
  adapter.ReadWindow(65520, read);
  EXPECT_EQ(read[15], 9);
  // The buffer began as zeros, so 0xFF was put there by ReadWindow for an address past the
  // window's end.
  EXPECT_EQ(read[16], 0xFF);
}

TEST(VideoAdapter, ModeSetClearsMemoryAndLoadsTheDefaultColours) {
  VideoAdapter adapter;
  ASSERT_TRUE(adapter.SetMode(VideoAdapter::kMode320x200));
  // Changes a colour and some pixels first, so that the mode set has something to undo. Colour
  // parts run from 0 to 63.
  adapter.SetDacColour(17, {1, 2, 3});
  const std::vector<uint8_t> bytes(10, 5);
  adapter.WriteWindow(0, bytes);
  ASSERT_EQ(adapter.VesaSetMode(0x105), VideoAdapter::kVesaDone);
  EXPECT_EQ(adapter.VisibleFrame().pixels[0], 0);
  const DacPalette& dac = adapter.Palette();
  EXPECT_EQ(dac[17], (DacColour{5, 5, 5})) << "the second of the default greys";
  EXPECT_EQ(dac[6], (DacColour{42, 21, 0}));
  EXPECT_EQ(dac[16], (DacColour{0, 0, 0}));
  EXPECT_EQ(dac[32], (DacColour{0, 0, 63}));
  EXPECT_EQ(dac[40], (DacColour{63, 0, 0}));
  EXPECT_EQ(dac[255], (DacColour{0, 0, 0}));
  EXPECT_EQ(adapter.VesaSetMode(0x101), VideoAdapter::kVesaFailed) << "640 x 480 is not offered";
  // The refused mode leaves the earlier one in place.
  EXPECT_EQ(adapter.Mode(), 0x105);
}

}  // namespace
}  // namespace vx
