// Alt+O: what storing the settings does to the pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::TestEditor;

uint16_t Key(char c) { return keys::CharacterKey(static_cast<uint8_t>(c)); }

// Reads the settings back from the file into a fresh record, so a test sees what reached the disk
// and not what the editor holds in memory. A missing file fails the calling test, but the record
// is still returned.
ConfigRecord Stored(TestEditor& test) {
  ConfigRecord record;
  ConfigFile file{test.editor.configFile.programPath};
  ReadConfig(record, file);
  EXPECT_TRUE(file.configFound);
  return record;
}

// Alt+O, no saving at the question before it, then "Sort Filenames" (page 1,
// item 7) switched, then `more`.
std::vector<uint16_t> SwitchSorting(std::initializer_list<uint16_t> more) {
  // Six Downs lead from item 1 to item 7, and Enter switches it.
  std::vector<uint16_t> keys = {keys::Alt('o'), Key('n'),    keys::kDown, keys::kDown, keys::kDown,
                                keys::kDown,    keys::kDown, keys::kDown, keys::kEnter};
  keys.insert(keys.end(), more);
  return keys;
}

// "S" stores the settings and leaves the setup screen. Screen row 0 belongs to the status line, so
// the page's first line is looked for on row 1.
TEST(SetupCommand, SettingsThatKeepTheCanvasKeepThePages) {
  TestEditor test;
  test.Type("keep");
  test.Press(SwitchSorting({Key('S')}));
  EXPECT_EQ(test.PageCell(0, 0), (Cell{'k', 0x07})) << "the page is not emptied";
  EXPECT_EQ(test.editor.CurrentPageInfo().modified, 1);
  EXPECT_EQ(test.State().cursorColumn, 4);
  EXPECT_EQ(Stored(test).sortFileNames, 0);
  EXPECT_EQ(test.ScreenText(1).substr(0, 4), "keep") << "the editor is shown again";
}

// Enter switches item 1, the canvas width, from 0 to 1. The file must not be written before the
// second question is answered: after ESC there is none on the disk, and the record in memory is
// put back.
TEST(SetupCommand, ANewCanvasWidthAsksAboutThePagesAndACancelKeepsEverything) {
  TestEditor test;
  test.Type("keep");
  // No saving before the setup screen; 160 columns; ESC at the second question.
  test.Press({keys::Alt('o'), Key('n'), keys::kEnter, Key('S'), keys::kEscape});
  EXPECT_EQ(test.PageCell(0, 0), (Cell{'k', 0x07}));
  EXPECT_EQ(test.State().canvasWidth, 80);
  EXPECT_EQ(test.editor.config.screenWidth, 0) << "the old settings are back";
  EXPECT_FALSE(std::filesystem::exists(test.editor.configFile.programPath));

  // Answered no: the canvas becomes 160 columns wide, empty.
  test.Press({keys::Alt('o'), Key('n'), keys::kEnter, Key('S'), Key('n')});
  EXPECT_EQ(test.State().canvasWidth, 160);
  EXPECT_EQ(test.PageCell(0, 0), kBlankCell);
  EXPECT_EQ(Stored(test).screenWidth, 1);
  EXPECT_TRUE(testing::InvariantsHold(test.State()));
}

TEST(SetupCommand, ASettingsFileThatCannotBeWrittenIsReportedAndTheEditorRunsOn) {
  TestEditor test;
  // A plain file used as a folder makes the write fail whatever rights the test runs with.
  const std::filesystem::path notAFolder = test.folder.Path() / "file";
  std::ofstream(notAFolder) << "x";
  test.editor.configFile.programPath = (notAFolder / "vellumax.cfg").string();
  test.Type("keep");
  std::string message;
  // Waits until the pushed keys are used up, reads the bottom row, then pushes a key to answer the
  // message. Once a message is held, nothing more is pushed.
  test.platform.keyboard.onWait = [&] {
    if (test.platform.keyboard.Pending() == 0 && message.empty()) {
      message = test.ScreenText(test.State().screenRows - 1);
      test.platform.keyboard.Push(Key('x'));
    }
  };
  test.Press(SwitchSorting({keys::kPageUp, keys::kEnter, Key('S')}));  // "Write Tab Setup To Disk" too
  EXPECT_NE(message.find("not written"), std::string::npos) << message;
  EXPECT_EQ(test.editor.config.sortFileNames, 0) << "the settings run on in memory";
  EXPECT_EQ(test.editor.config.writeTabSetup, 1);
  EXPECT_EQ(test.PageCell(0, 0), (Cell{'k', 0x07}));
  EXPECT_FALSE(test.State().quitRequested);
}

}  // namespace
}  // namespace vx
