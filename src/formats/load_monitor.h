#pragma once

#include "formats/picture_look.h"

namespace vx {

// What a loader tells the world while it reads, and how it learns to stop. The
// base class shows nothing and never stops: loads from tests and fuzzers use it.
class LoadMonitor {
 public:
  virtual ~LoadMonitor() = default;
  // A picture line was finished (a line break or a wrap): the hourglass turns.
  virtual void HourglassStep() {}
  // Asked once every few thousand bytes read: true when the user asked to stop.
  virtual bool StopRequested() { return false; }
  // The text asked for bright backgrounds in place of blink (ESC[?33h): its
  // attribute bit 7 means a background.
  virtual void IceColoursSelected() {}
  // The picture is wider than the page, as its SAUCE record says, and drew
  // past the page's right edge: those cells were dropped. Told once a load.
  virtual void PictureWiderThanPage() {}
  // The file says how large its picture is (XBin and iCE Draw headers), before
  // any cell is read: told once a load, whatever the page's size.
  virtual void PictureSize(int /*columns*/, int /*lines*/) {}
  // The file brings colours or a font of its own (XBin, Artworx, iCE Draw).
  virtual void PaletteRead(const PicturePalette&) {}
  virtual void FontRead(const PictureFont&) {}
  // Colours the file gives beyond the sixteen (SGR 38;5, 38;2, 48;..., and
  // 24-bit foregrounds and backgrounds) were drawn as the nearest of the
  // palette: told once at the end of a load, with how many distinct colours.
  virtual void ColoursBroughtToNearest(int /*distinctColours*/) {}
  // Characters of the file that code page 437 has no glyph for were drawn as
  // the closest glyph: told once at the end of a load, with how many.
  virtual void CharactersReplaced(int /*count*/) {}
};

}  // namespace vx
