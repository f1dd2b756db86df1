/*
 * Drives the SAUCE setup screen with a scripted keyboard, then checks the screen and the bytes
 * left in the page's record. Keys are queued first and loop passes use them up. The last queued
 * key closes the screen, so expectations about it run in the keyboard's wait hook just before that
 * key, while expectations about the record come afterwards. The fixture gives each test its own
 * editor, so no record or switch carries over.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/view.h"
#include "platform/key_codes.h"
#include "save/save.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::TestEditor;

// Returns the raw bytes, padding included, so a comparison also checks what fills the rest of the
// field. The range must lie inside the record.
std::string Field(const PageInfo& page, int offset, int size) {
  return std::string(reinterpret_cast<const char*>(page.sauce.bytes.data()) + offset, static_cast<size_t>(size));
}

class SauceScreen : public ::testing::Test {
 protected:
  void Keys(std::initializer_list<uint16_t> codes) {
    for (uint16_t code : codes) test.platform.keyboard.Push(code);
  }
  void Text(std::string_view text) { test.platform.keyboard.Type(text); }
  // Runs the keys and looks at the screen while the program waits for the last one.
  void RunLookingAtTheEnd(const std::function<void()>& look) {
    // The hook refers to locals of this call, so the earlier hook has to be put back before
    // returning.
    std::function<void()> previous = std::move(test.platform.keyboard.onWait);
    test.platform.keyboard.onWait = [&] {
      // One pending key means that all the earlier ones have taken effect and the screen is still
      // open.
      if (test.platform.keyboard.Pending() == 1) look();
    };
    while (test.platform.keyboard.Pending() != 0) RunLoopPass(test.editor, 0);
    test.platform.keyboard.onWait = std::move(previous);
  }
  PageInfo& Page() { return test.editor.CurrentPageInfo(); }

  TestEditor test;
};

TEST_F(SauceScreen, ShowsTheSwitchTheFieldsAndTheMarker) {
  std::memcpy(Page().sauce.bytes.data() + sauce::kTitle, "Sunrise", 7);
  Keys({keys::Alt('d'), keys::kEscape});
  RunLookingAtTheEnd([&] {
    EXPECT_EQ(test.ScreenText(12).substr(53, 3), "NO ");
    EXPECT_EQ(test.ScreenCell(53, 12).attribute, 0x0F);
    EXPECT_EQ(test.ScreenText(16).substr(30, 20), std::string("Quib Productions    "));
    EXPECT_EQ(test.ScreenCell(30, 16).attribute, 0x07);
    // The seven letters sit on 28 blanks, which shows the whole 35-column field.
    EXPECT_EQ(test.ScreenText(18).substr(30, 35), "Sunrise" + std::string(28, ' '));
    EXPECT_EQ(test.ScreenText(14).substr(30, 20), std::string(20, ' '));
    EXPECT_EQ(test.ScreenCell(15, 12), (Cell{0x10, 0x04}));
    EXPECT_EQ(test.ScreenCell(15, 14), (Cell{0x00, 0x04}));
  });
  EXPECT_EQ(test.ScreenText(0).substr(0, 10), "(  1,   1)") << "the editor screen is back";
}

TEST_F(SauceScreen, TheMarkerWrapsAround) {
  struct Case {
    std::initializer_list<uint16_t> moves;
    int row;
  };
  // The marker has four stops, rows 12, 14, 16 and 18. Up from 12 wraps to 18 and a second one
  // gives 16; four times Down returns to 12. Left and a letter do not move it.
  const Case cases[] = {
      {{keys::kDown}, 14},
      {{keys::kPadDown, keys::kDown}, 16},
      {{keys::kUp}, 18},
      {{keys::kDown, keys::kDown, keys::kDown, keys::kDown}, 12},
      {{keys::kPadUp, keys::kPadUp}, 16},
      {{keys::kLeft, keys::CharacterKey('x')}, 12},
  };
  for (const Case& c : cases) {
    // A new editor for each case starts the marker on row 12 again.
    TestEditor fresh;
    fresh.platform.keyboard.Push(keys::Alt('d'));
    for (uint16_t key : c.moves) fresh.platform.keyboard.Push(key);
    fresh.platform.keyboard.Push(keys::kEscape);
    int marked = -1;
    fresh.platform.keyboard.onWait = [&] {
      if (fresh.platform.keyboard.Pending() != 1) return;
      for (int row : {12, 14, 16, 18}) {
        if (fresh.ScreenCell(15, row).character == 0x10) marked = row;
      }
    };
    while (fresh.platform.keyboard.Pending() != 0) RunLoopPass(fresh.editor, 0);
    EXPECT_EQ(marked, c.row);
  }
}

TEST_F(SauceScreen, EnterTogglesTheSwitch) {
  Keys({keys::Alt('d'), keys::kEnter, keys::kEscape});
  RunLookingAtTheEnd([&] { EXPECT_EQ(test.ScreenText(12).substr(53, 3), "YES"); });
  EXPECT_EQ(Page().useSauce, 1);
  test.Press({keys::Alt('d'), keys::kPadEnter, keys::kEscape});
  EXPECT_EQ(Page().useSauce, 0);
  // Flipping the switch does not count as a change to the picture.
  EXPECT_EQ(Page().modified, 0);
}

TEST_F(SauceScreen, TypedFieldsArePaddedWithSpaces) {
  // Down from the switch reaches the author, two more reach the title, and Up from there the
  // group. The title gets 40 letters but holds 35, so the last five are dropped.
  Keys({keys::Alt('d'), keys::kDown, keys::kEnter});
  Text("ART\r");
  Keys({keys::kDown, keys::kDown, keys::kEnter});
  Text(std::string(40, 't') + "\r");
  Keys({keys::kUp, keys::kEnter, keys::kEnter, keys::kEscape});  // the group, emptied
  RunLookingAtTheEnd([&] { EXPECT_EQ(test.ScreenText(14).substr(30, 20), "ART" + std::string(17, ' ')); });
  EXPECT_EQ(Field(Page(), sauce::kAuthor, 20), "ART" + std::string(17, ' '));
  EXPECT_EQ(Field(Page(), sauce::kTitle, 35), std::string(35, 't'));
  EXPECT_EQ(Field(Page(), sauce::kGroup, 20), std::string(20, ' '));
}

TEST_F(SauceScreen, EscapeInAFieldKeepsItsValue) {
  const std::string group = Field(Page(), sauce::kGroup, 20);
  Keys({keys::Alt('d'), keys::kDown, keys::kDown, keys::kEnter});
  Text("New group");
  // The first Escape leaves the field and drops the typed text, the second closes the screen.
  test.Press({keys::kEscape, keys::kEscape});
  EXPECT_EQ(Field(Page(), sauce::kGroup, 20), group);
}

TEST_F(SauceScreen, FiftyLinesComeBackAfterwards) {
  SetTextLines(test.editor, true);
  Keys({keys::Alt('d'), keys::kEscape});
  int rowsDuring = 0;
  // The row count has to be taken in the hook, because closing the screen brings the 50 rows back.
  RunLookingAtTheEnd([&] { rowsDuring = test.platform.screen.Rows(); });
  EXPECT_EQ(rowsDuring, 25);
  EXPECT_EQ(test.platform.screen.Rows(), 50);
  EXPECT_TRUE(test.State().lines50);
}

TEST_F(SauceScreen, OnlyInNormalMode) {
  test.State().editMode = EditMode::BlockMark;
  SauceSetup(test.editor);  // reads no key: the test would fail if it did
  EXPECT_EQ(Page().useSauce, 0);
}

TEST_F(SauceScreen, EditSauceFieldTakesSpacesAndBackspace) {
  // The literal is split because "\x08c" would be read as the single escape 0x8C. Backspace
  // removes the b, so "a c" is left, and Left changes nothing.
  test.platform.keyboard.Type("a b\x08" "c");
  test.platform.keyboard.Push({keys::kLeft, keys::kEnter});
  const FieldEntry entry = EditSauceField(test.editor, 20, 30, 14);
  EXPECT_TRUE(entry.confirmed);
  EXPECT_EQ(entry.text, "a c");
  EXPECT_EQ(test.platform.screen.CursorShape(), TextScreen::kCursorHidden);
  test.platform.keyboard.Type("zz");
  test.platform.keyboard.Push(keys::kEscape);
  EXPECT_FALSE(EditSauceField(test.editor, 20, 30, 14).confirmed);
}

}  // namespace
}  // namespace vx
