// Every glyph of code page 437 can be typed: the terminal sends its Unicode
// character, and the character lands on the page. The glyphs of the control
// codes (the smileys, the bullet, the note) included: their BIOS codes are
// keys that act (Enter, Tab, Alt+keypad 4), and several are in no F-key set.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal/key_decoder.h"
#include "test_editor.h"

namespace vx {
namespace {

TEST(TypedGlyphs, EveryGlyphTypedReachesThePage) {
  const std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create("xterm-256color");
  ASSERT_NE(decoder, nullptr);
  testing::TestEditor test;
  for (int character = 1; character <= 0xFF; ++character) {
    const std::string typed = Cp437ToUtf8(std::string(1, static_cast<char>(character)));
    decoder->Push(typed);
    TerminalEvent event;
    ASSERT_EQ(decoder->Next(event), KeyDecoder::Status::Event) << "code " << character;
    ASSERT_EQ(event.kind, TerminalEvent::Kind::Key) << "code " << character;
    test.Place(0, 0, 0, 0);
    test.Press({event.key});
    EXPECT_EQ(test.PageCell(0, 0).character, character) << "typed " << typed << " (key 0x" << std::hex << event.key << ")";
    EXPECT_EQ(test.State().cursorColumn, 1) << "typed " << typed;
  }
}

}  // namespace
}  // namespace vx
