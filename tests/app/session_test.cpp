/*
 * Runs the startup report with and without extended memory and a mouse, and compares the console
 * text, the clock and the mouse flag.
 */
#include <gtest/gtest.h>

#include "app/session.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::EditorOptions;
using testing::TestEditor;

TEST(StartupReport, NamesWhatWasFound) {
  struct Case {
    bool xms;
    bool mouse;
    const char* expected;
  };
  const Case cases[] = {
      {true, true,
       "Vellumax v1.2\n\nBase memory 1048576 bytes.\nXMS Available, v3.0  (16384K)\n"
       "VGA graphic card detected.\nMicrosoft or compatable mouse detected.\n"},
      {false, false,
       "Vellumax v1.2\n\nBase memory 1048576 bytes.\nNo XMS Available.\n"
       "VGA graphic card detected.\nNo mouse detected.\n"},
  };
  for (const Case& c : cases) {
    // A new editor for each case keeps the first report's text out of the second comparison. The
    // memory and mouse values must be set before the report reads them.
    TestEditor test(EditorOptions{.xmsPresent = c.xms, .setUp = false});
    test.platform.host.freeMemory = 1048576;
    test.platform.mouse.installed = c.mouse;
    StartupReport(test.editor);
    EXPECT_EQ(test.platform.host.console, c.expected);
    EXPECT_EQ(test.platform.clock.now, 1000u);
    EXPECT_EQ(test.State().mousePresent, c.mouse);
  }
}

}  // namespace
}  // namespace vx
