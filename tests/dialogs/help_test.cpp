/*
 * Feeds queued keys to the help screen and reads back the page number it draws. The keyboard's
 * `onWait` hook is the point of observation, since it sees the screen as it stands when a key is
 * about to be read. The last test goes through the editor's main loop instead of calling
 * ShowHelpPages, to see the screen mode change and come back.
 */
#include "dialogs/help.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/key_codes.h"
#include "screens/help_pages.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::TestEditor;

// Runs the help loop on `keys` and gives the page shown at each key read.
std::string PagesSeen(TestEditor& test, std::initializer_list<uint16_t> keys) {
  std::string pages;
  test.platform.keyboard.Push(keys);
  test.platform.keyboard.onWait = [&] {
    pages.push_back(static_cast<char>(test.platform.screen.At(kHelpPageNumberColumn, kHelpPageNumberRow).character));
  };
  ShowHelpPages(test.editor);
  // The hook refers to the local `pages`, so it must not outlive this call.
  test.platform.keyboard.onWait = nullptr;
  return pages;
}

TEST(HelpPages, TurnWithPgUpPgDnAndTheLettersIAndQ) {
  TestEditor test;
  const uint16_t q = keys::CharacterKey('Q'), i = keys::CharacterKey('I');
  // Forward through all six and round to page 1, back round to page 6 and on.
  EXPECT_EQ(PagesSeen(test, {keys::kPageDown, keys::kPadPageDown, q, keys::kPageDown, keys::kPageDown, keys::kPageDown,
                             keys::kPageUp, keys::kPadPageUp, i, keys::kPageUp, keys::kEscape}),
            "12345616543");
}

TEST(HelpPages, IgnoreOtherKeys) {
  TestEditor test;
  EXPECT_EQ(PagesSeen(test, {keys::CharacterKey('q'), keys::CharacterKey('i'), keys::kDown, keys::kEnter, keys::kF1,
                             keys::Alt('q'), keys::kCtrlPageDown, keys::kEscape}),
            "11111111");
}

TEST(HelpPages, EscapeReturnsAtOnce) {
  TestEditor test;
  // The PgDn behind Escape has to stay in the queue.
  test.platform.keyboard.Push({keys::kEscape, keys::kPageDown});
  ShowHelpPages(test.editor);
  EXPECT_EQ(test.platform.keyboard.Pending(), 1u);
  EXPECT_EQ(test.platform.screen.At(kHelpPageNumberColumn, kHelpPageNumberRow).character, '1');
}

TEST(HelpPages, AltHShowsThemIn25LinesAndRedrawsAfterwards) {
  TestEditor test;
  test.Press({keys::Alt('m')});
  // Without 50 lines to start from, the 25 seen during help would prove no switch.
  ASSERT_TRUE(test.State().lines50);
  ASSERT_EQ(test.platform.screen.Rows(), 50);
  test.Place(3, 2, 0, 0);
  const std::string statusLine = test.ScreenText(0);

  int rowsDuringHelp = 0;
  uint16_t cursorDuringHelp = 0;
  test.platform.keyboard.Push({keys::Alt('h'), keys::kPageDown, keys::kEscape});
  test.platform.keyboard.onWait = [&] {
    // Samples are taken only while page 2 is up; if it never appears, the row count stays 0 and
    // its check fails.
    if (test.platform.screen.At(kHelpPageNumberColumn, kHelpPageNumberRow).character == '2') {
      rowsDuringHelp = test.platform.screen.Rows();
      cursorDuringHelp = test.platform.screen.CursorShape();
    }
  };
  while (test.platform.keyboard.Pending() != 0) RunLoopPass(test.editor, 0);
  test.platform.keyboard.onWait = nullptr;

  EXPECT_EQ(rowsDuringHelp, 25);
  EXPECT_EQ(cursorDuringHelp, TextScreen::kCursorHidden);
  EXPECT_TRUE(test.State().lines50);
  EXPECT_EQ(test.platform.screen.Rows(), 50);
  EXPECT_EQ(test.ScreenText(0), statusLine);
  EXPECT_NE(test.platform.screen.CursorShape(), TextScreen::kCursorHidden);
  EXPECT_NE(test.platform.screen.At(kHelpPageNumberColumn, kHelpPageNumberRow).character, '2');
}

}  // namespace
}  // namespace vx
