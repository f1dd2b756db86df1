#pragma once

#include <cstdint>
#include <string>

#include "core/editor.h"
#include "platform/graphics.h"
#include "platform/services.h"
#include "viewer/vga_renderer.h"

namespace vx {

// What the viewer runs on besides the page it shows.
struct ViewerServices {
  VideoAdapter& adapter;
  GraphicsPort& graphics;
  Keyboard& keyboard;
  Speaker& speaker;
};

struct ViewerOptions {
  uint8_t vgaResolution = 0;  // the view it starts in (the setting's value)
  bool vgaPresent = true;     // false: every view fails
  // The picture's file name, which a saved view is named after; empty for a
  // new page.
  std::string pictureName;
};

// The viewer's key loop on `page`: the view the setting names, then F1-F3 for
// the views, the arrows and PgUp/PgDn to scroll, P to save the view as a PNG,
// Escape or Enter to leave. Returns at once when the first view cannot be set.
// The frame stays on the display: the caller takes it off.
void RunViewerLoop(ViewerServices services, ViewedPage page, const ViewerOptions& options);

// The viewer on the editor's working page, until the user leaves; the caller
// then sets the text mode again and redraws.
void ViewPicture(Editor& editor);
// Alt+V: ViewPicture, then the display in text mode again with the text
// screen shown whole.
void RunViewer(Editor& editor);

}  // namespace vx
