/*
 * Runs HandleCommandLine on argument lists and checks its three outcomes: 0 for a command carried
 * out, 1 for one that failed, and no value when the editor is to start. Each run has a settings
 * path in a temporary folder of its own and a headless console whose text can be compared.
 */
#include "config/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::TemporaryFolder;

// Member order matters: the editor takes its services from platform, which must be built before it
// and destroyed after it.
struct CommandLineRun {
  TemporaryFolder folder;
  HeadlessPlatform platform;
  Editor editor{platform.Services()};
  CommandLineRun() { editor.configFile.programPath = (folder.Path() / "vellumax.cfg").string(); }
  bool ConfigExists() { return std::filesystem::exists(editor.configFile.programPath); }
};

TEST(CommandLine, ResetInAnyCaseWritesTheFactoryRecordAndEnds) {
  for (const char* word : {"!RESET", "!reset", "!ReSeT"}) {
    SCOPED_TRACE(word);
    CommandLineRun run;
    {
      // The inner block closes the stream, so the bytes are in the file before the command runs.
      std::ofstream out(run.editor.configFile.programPath, std::ios::binary);
      out << "some bytes before the record";
    }
    const char* arguments[] = {"vellumax", word};
    EXPECT_EQ(HandleCommandLine(run.editor, arguments), 0);
    EXPECT_EQ(run.platform.host.console, "Configuration Reset!\n\n");
    ConfigRecord record;
    ConfigFile file{run.editor.configFile.programPath};
    ReadConfig(record, file);
    EXPECT_TRUE(file.configFound);
    // The 28 bytes written above stay, and the record of 308 follows them, 336 in all.
    EXPECT_EQ(file.programFileSize, 28u + ConfigRecord::kSize);
  }
}

TEST(CommandLine, OtherParametersStartTheEditor) {
  // Only an exact !RESET as the first parameter counts, not a longer word or one after a file
  // name.
  const std::vector<std::vector<const char*>> cases = {
      {"vellumax"}, {"vellumax", "!RESETX"}, {"vellumax", "picture.ans", "!RESET"}, {"vellumax", "RESET"}};
  for (const auto& arguments : cases) {
    CommandLineRun run;
    EXPECT_FALSE(HandleCommandLine(run.editor, arguments).has_value());
    EXPECT_FALSE(run.ConfigExists());
    EXPECT_EQ(run.platform.host.console, "");
  }
}

TEST(CommandLine, ResetThatCannotWriteSaysSoAndFails) {
  CommandLineRun run;
  // A folder in the file's place makes the write fail whatever the user's permissions.
  std::filesystem::create_directory(run.editor.configFile.programPath);
  const char* arguments[] = {"vellumax", "!RESET"};
  EXPECT_EQ(HandleCommandLine(run.editor, arguments), 1);
  EXPECT_EQ(run.platform.host.console.find("Configuration Reset!"), std::string::npos);
}

TEST(CommandLine, ConfigLeavesTheStoredSettingsAloneWhenNothingIsSaved) {
  CommandLineRun run;
  const char* arguments[] = {"vellumax", "!config"};
  EXPECT_EQ(HandleCommandLine(run.editor, arguments), 0);
  EXPECT_FALSE(run.ConfigExists());
  EXPECT_FALSE(run.platform.host.editorScreen);
}

}  // namespace
}  // namespace vx
