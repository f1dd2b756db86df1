#pragma once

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
};

}  // namespace vx
