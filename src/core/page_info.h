#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "formats/picture_look.h"
#include "formats/sauce_record.h"

namespace vx {

// What the editor keeps about each page besides its cells.
struct PageInfo {
  uint8_t useSauce = 0;  // nonzero: append the SAUCE record when saved
  uint8_t modified = 0;  // nonzero: changed since cleared, loaded or saved
  SauceRecord sauce;
  // The comment lines (64 bytes each) the record came with from a loaded file,
  // written back before it; the record's own count is written from them.
  std::vector<uint8_t> sauceComments;
  // The colours and the font the picture loaded into the page brought with
  // it: the page is shown in them and saved with them. None: the VGA's.
  std::optional<PicturePalette> palette;
  std::optional<PictureFont> font;
};

}  // namespace vx
