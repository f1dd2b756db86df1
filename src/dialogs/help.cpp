#include "dialogs/help.h"

#include "core/widgets.h"
#include "platform/key_codes.h"
#include "screens/help_pages.h"
#include "screens/screen_images.h"

namespace vx {

namespace {

ScreenImageId HelpPageImage(int page) { return static_cast<ScreenImageId>(static_cast<int>(ScreenImageId::HelpPage1) + page - 1); }

// The help loop reads keys the way a plain BIOS read gives them: a key without a
// character (character code 0, or 0xE0 for the grey cursor-pad keys of an
// enhanced keyboard) is read again for its scan code. So PgUp and the letter
// "I" both give 0x49, PgDn and "Q" both 0x51.
uint8_t HelpKeyByte(uint16_t code) {
  return static_cast<uint8_t>(keys::IsExtendedKey(code) ? code >> 8 : code & 0xFF);
}

}  // namespace

void ShowHelpPages(Editor& editor) {
  int page = 1;
  ShowScreen(editor.Screen(), HelpPageImage(page));
  for (;;) {
    const uint8_t key = HelpKeyByte(NextKey(editor));
    if (key == keys::kEscapeCharacter) return;
    if (key == keys::ScanCode(keys::kPageUp)) {
      page = page == 1 ? kHelpPageCount : page - 1;
    } else if (key == keys::ScanCode(keys::kPageDown)) {
      page = page == kHelpPageCount ? 1 : page + 1;
    } else {
      continue;
    }
    ShowScreen(editor.Screen(), HelpPageImage(page));
  }
}

}  // namespace vx
