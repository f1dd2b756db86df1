/*
 * Checks how the program's parameters are handled and how the settings and the start file are read
 * at start-up, on a headless platform whose console, clock and keyboard the tests read or feed.
 * HandleCommandLine gives 0 or 1 when a parameter was dealt with, and no value when the editor is
 * to start. Each run has its own temporary folder with the settings path inside it, so the cases
 * share no files.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::TemporaryFolder;

// The order of the members matters: the editor is built from the platform's services, so the
// platform must come first and is destroyed after it.
struct CommandLineRun {
  TemporaryFolder folder;
  HeadlessPlatform platform;
  Editor editor{platform.Services()};
  CommandLineRun() { editor.configFile.programPath = (folder.Path() / "vellumax.cfg").string(); }
  // True for whatever has that name, a folder or FIFO included, not just for a regular file.
  bool ConfigExists() { return std::filesystem::exists(editor.configFile.programPath); }
};

TEST(CommandLine, ResetInAnyCaseWritesTheFactoryRecordAndEnds) {
  for (const char* word : {"!RESET", "!reset", "!ReSeT"}) {
    SCOPED_TRACE(word);
    CommandLineRun run;
    {
      // The inner block closes the stream, so the bytes are in the file before the command line is
      // handled.
      std::ofstream out(run.editor.configFile.programPath, std::ios::binary);
      out << "some bytes before the record";
    }
    const char* arguments[] = {"vellumax", word};
    EXPECT_EQ(HandleCommandLine(run.editor, arguments), 0);
    EXPECT_EQ(run.platform.host.console, "Configuration Reset!\n\n");
    ConfigRecord record;
    // A fresh ConfigFile with only the path, so that the flag and the size checked below come from
    // this read and not from the run's own object.
    ConfigFile file{run.editor.configFile.programPath};
    ReadConfig(record, file);
    EXPECT_TRUE(file.configFound);
    // The text written above is 28 bytes long. The sum shows that the record was added to it and
    // did not replace it.
    EXPECT_EQ(file.programFileSize, 28u + ConfigRecord::kSize);
  }
}

TEST(CommandLine, OtherParametersStartTheEditor) {
  const std::vector<std::vector<const char*>> cases = {
      {"vellumax"}, {"vellumax", "!RESETX"}, {"vellumax", "picture.ans", "!RESET"}, {"vellumax", "RESET"}};
  // The word counts only when it is whole, has its "!" and is the first parameter: "!RESETX",
  // "RESET" and "!RESET" after a file name each start the editor.
  for (const auto& arguments : cases) {
    CommandLineRun run;
    EXPECT_FALSE(HandleCommandLine(run.editor, arguments).has_value());
    EXPECT_FALSE(run.ConfigExists());
    EXPECT_EQ(run.platform.host.console, "");
  }
}

TEST(CommandLine, ResetThatCannotWriteSaysSoAndFails) {
  CommandLineRun run;
  // A folder in the file's place cannot be opened for writing even by root, whom permission bits
  // would not stop.
  std::filesystem::create_directory(run.editor.configFile.programPath);
  const char* arguments[] = {"vellumax", "!RESET"};
  EXPECT_EQ(HandleCommandLine(run.editor, arguments), 1);
  EXPECT_EQ(run.platform.host.console.find("Configuration Reset!"), std::string::npos);
}

// A FIFO in the settings file's place: the start-up report says so and pauses
// to be read, the factory settings apply, and "!RESET" says it cannot write
// there instead of waiting forever for the FIFO.
TEST(CommandLine, AnUnusableSettingsFileIsReportedAndNeverWaitedFor) {
  alarm(20);  // a failure, not a hang, if the FIFO is opened
  CommandLineRun run;
  ASSERT_EQ(mkfifo(run.editor.configFile.programPath.c_str(), 0600), 0);
  ReadSettingsAtStartUp(run.editor);
  EXPECT_EQ(run.platform.host.console, "The settings file " + run.editor.configFile.programPath +
                                           "\ncannot be used (it is not a regular file): the factory settings apply.\n");
  // The pause shows as 2000 on the headless clock, which stays at 0 when there is nothing to
  // report.
  EXPECT_EQ(run.platform.clock.now, 2000u);
  EXPECT_EQ(run.editor.config.signature, (std::array<char, 2>{'V', 'X'}));
  EXPECT_EQ(run.editor.config.fileMask.View(), "*.*");

  // Emptied so that the comparison below sees the second message alone.
  run.platform.host.console.clear();
  const char* arguments[] = {"vellumax", "!RESET"};
  EXPECT_EQ(HandleCommandLine(run.editor, arguments), 1);
  EXPECT_EQ(run.platform.host.console, "The configuration could not be written to " +
                                           run.editor.configFile.programPath + ": it is not a regular file\n");
  // Still a FIFO: the failed reset has not put a regular file in its place.
  EXPECT_EQ(std::filesystem::status(run.editor.configFile.programPath).type(), std::filesystem::file_type::fifo);
  // Cancels the pending alarm, which would otherwise end the process during a later test.
  alarm(0);
}

// Names come from the shell, the environment or a folder: printed as text.
TEST(CommandLine, NamesOnTheStartUpReportCannotDriveTheTerminal) {
  CommandLineRun run;
  // The name holds raw ESC and BEL bytes, in sequences that set a terminal's title and erase its
  // screen.
  const std::string name = (run.folder.Path() / "\x1b]2;owned\x07\x1b[2J.ans").string();
  const char* arguments[] = {"vellumax", name.c_str()};
  const auto file = OpenStartFile(run.editor, arguments);
  ASSERT_TRUE(file);
  // Only the printed copy is escaped, each control byte becoming four characters such as \x1b; the
  // path must keep its bytes to name the same file.
  EXPECT_EQ(file->path, name) << "used as it is";
  EXPECT_EQ(run.platform.host.console,
            (run.folder.Path() / "\\x1b]2;owned\\x07\\x1b[2J.ans").string() + " not loaded: no such file.\n");

  CommandLineRun settings;
  settings.editor.configFile.programPath = (settings.folder.Path() / "\x1b[2J" / "vellumax.cfg").string();
  // Here the control bytes are in the folder's name, and the folder must exist before the FIFO can
  // be made in it.
  std::filesystem::create_directory(settings.folder.Path() / "\x1b[2J");
  ASSERT_EQ(mkfifo(settings.editor.configFile.programPath.c_str(), 0600), 0);
  ReadSettingsAtStartUp(settings.editor);
  EXPECT_EQ(settings.platform.host.console.find('\x1b'), std::string::npos) << settings.platform.host.console;
  EXPECT_NE(settings.platform.host.console.find("\\x1b[2J/vellumax.cfg"), std::string::npos);
}

TEST(CommandLine, ASettingsFileThatCanBeReadSaysNothing) {
  for (bool exists : {false, true}) {
    CommandLineRun run;
    if (exists) {
      ConfigRecord record;
      ResetConfig(record);
      // Differs from the factory value 1, so the last check can tell a record that was read from
      // the defaults used when there is no file.
      record.sortFileNames = 0;
      ASSERT_EQ(WriteConfig(record, run.editor.configFile), 0);
    }
    ReadSettingsAtStartUp(run.editor);
    EXPECT_EQ(run.platform.host.console, "");
    EXPECT_EQ(run.platform.clock.now, 0u);
    EXPECT_EQ(run.editor.config.sortFileNames, exists ? 0 : 1);
  }
}

TEST(CommandLine, ConfigLeavesTheStoredSettingsAloneWhenNothingIsSaved) {
  CommandLineRun run;
  // Lower case here and upper case in the next test, so both spellings are covered.
  const char* arguments[] = {"vellumax", "!config"};
  // "Sort Filenames" switched, then ESC: nothing is stored.
  run.platform.keyboard.Push({keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown,
                              keys::kEnter, keys::kEscape});
  EXPECT_EQ(HandleCommandLine(run.editor, arguments), 0);
  EXPECT_FALSE(run.ConfigExists());
  EXPECT_FALSE(run.platform.host.editorScreen);
}

TEST(CommandLine, ConfigOpensTheSetupScreenAndSStoresTheSettings) {
  CommandLineRun run;
  const char* arguments[] = {"vellumax", "!CONFIG"};
  std::string shown;
  // The row is taken while the screen waits for a key, as its text need not be there any more once
  // the call has returned.
  run.platform.keyboard.onWait = [&] { shown = testing::ScreenRowText(run.platform.screen, 8); };
  run.platform.keyboard.Push({keys::kEnter, keys::CharacterKey('S')});
  EXPECT_EQ(HandleCommandLine(run.editor, arguments), 0);
  EXPECT_NE(shown.find("Configuration"), std::string::npos) << shown;
  ConfigRecord stored;
  // Read back from the file by its path, so the width checked is the one stored and not the one in
  // the editor's memory.
  ConfigFile file{run.editor.configFile.programPath};
  ReadConfig(stored, file);
  EXPECT_TRUE(file.configFound);
  EXPECT_EQ(stored.screenWidth, 1);
}

}  // namespace
}  // namespace vx
