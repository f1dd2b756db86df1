/*
 * Tests how the program's arguments are read and carried out, and what start-up reports about the
 * settings file and the file to open. Each test works in a temporary folder on a headless
 * platform, so that the console text, the clock and the keys are plain values to check. Commands
 * that need no terminal go through RunWithoutTerminal, which catches both output streams; the
 * setup screen goes through HandleCommandLine with keys queued beforehand. An empty exit code
 * stands for going on to the editor.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

using testing::TemporaryFolder;

// The member order matters: the editor is built from the platform's services and so comes after
// it, and the folder, declared first, is removed last. The settings path points into the folder,
// but no file is there until a test makes one.
struct CommandLineRun {
  TemporaryFolder folder;
  HeadlessPlatform platform;
  Editor editor{platform.Services()};
  CommandLineRun() { editor.configFile.programPath = (folder.Path() / "vellumax.cfg").string(); }
  bool ConfigExists() { return std::filesystem::exists(editor.configFile.programPath); }
};

// The command line as the program runs it before any terminal: what it printed on
// the standard output and on the error stream.
struct RunOutput {
  std::optional<int> exitCode;
  std::string printed;
  std::string errors;
};
// Both captures are ended before returning, as googletest allows one capture of a stream at a time
// and a test may run this more than once.
RunOutput RunWithoutTerminal(CommandLineRun& run, std::span<const char* const> arguments) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  RunOutput result;
  result.exitCode = HandleCommandLineWithoutTerminal(ReadCommandLine(arguments), run.editor.configFile.programPath);
  result.printed = ::testing::internal::GetCapturedStdout();
  result.errors = ::testing::internal::GetCapturedStderr();
  return result;
}

TEST(CommandLine, ResetInAnyCaseWritesTheFactoryRecordAndEnds) {
  for (const char* word : {"!RESET", "!reset", "!ReSeT"}) {
    SCOPED_TRACE(word);
    CommandLineRun run;
    {
      // The inner scope closes the stream, so the bytes are on disk before the command runs.
      std::ofstream out(run.editor.configFile.programPath, std::ios::binary);
      out << "some bytes before the record";
    }
    const char* arguments[] = {"vellumax", word};
    const RunOutput output = RunWithoutTerminal(run, arguments);
    EXPECT_EQ(output.exitCode, 0);
    EXPECT_EQ(output.printed, "Configuration Reset!\n\n");
    ConfigRecord record;
    ConfigFile file{run.editor.configFile.programPath};
    ReadConfig(record, file);
    EXPECT_TRUE(file.configFound);
    // The text written above is 28 bytes long; the sum shows that the record was added behind it
    // and did not replace it.
    EXPECT_EQ(file.programFileSize, 28u + ConfigRecord::kSize);
  }
}

TEST(CommandLine, OtherParametersStartTheEditor) {
  // The switch has to match as a whole: a longer word or one without the exclamation mark is a
  // file name.
  const std::vector<std::vector<const char*>> cases = {{"vellumax"}, {"vellumax", "!RESETX"}, {"vellumax", "RESET"}};
  for (const auto& arguments : cases) {
    CommandLineRun run;
    const RunOutput output = RunWithoutTerminal(run, arguments);
    EXPECT_FALSE(output.exitCode.has_value());
    // The second entry point must let the same arguments pass as well, still without creating a
    // settings file.
    EXPECT_FALSE(HandleCommandLine(run.editor, ReadCommandLine(arguments)).has_value());
    EXPECT_FALSE(run.ConfigExists());
    EXPECT_EQ(output.printed, "");
    EXPECT_EQ(run.platform.host.console, "");
  }
  // A switch after a file is a second file: refused, nothing stored.
  CommandLineRun run;
  const char* twoFiles[] = {"vellumax", "picture.ans", "!RESET"};
  const RunOutput output = RunWithoutTerminal(run, twoFiles);
  // Exit code 2 marks a mistake in the arguments, as against 1 for a command that failed.
  EXPECT_EQ(output.exitCode, 2);
  EXPECT_FALSE(run.ConfigExists());
  EXPECT_EQ(output.printed, "");
}

TEST(CommandLine, ResetThatCannotWriteSaysSoAndFails) {
  CommandLineRun run;
  // A folder with the settings file's name makes the write fail, whatever rights the user running
  // the test has.
  std::filesystem::create_directory(run.editor.configFile.programPath);
  const char* arguments[] = {"vellumax", "!RESET"};
  const RunOutput output = RunWithoutTerminal(run, arguments);
  EXPECT_EQ(output.exitCode, 1);
  // The success message must be on neither stream.
  EXPECT_EQ(output.printed.find("Configuration Reset!"), std::string::npos);
  EXPECT_EQ(output.errors.find("Configuration Reset!"), std::string::npos);
}

// The arguments are read once into what they ask for: the first parameter
// decides, "--" makes anything after it a file, and a second file is refused.
TEST(CommandLine, ArgumentsAreReadIntoWhatTheyAskFor) {
  using Command = CommandLine::Command;
  struct Case {
    std::vector<const char*> arguments;
    CommandLine expected;
  };
  // The less obvious rows: an empty argument is a file with an empty name, which differs from no
  // file; "--" alone asks for nothing; help ignores what follows it; a batch command keeps its own
  // name as the first of its arguments; and "!CONFIG" with a file is refused like two files.
  const Case cases[] = {
      {{"vellumax"}, {}},
      {{"vellumax", "picture.ans"}, {.file = "picture.ans"}},
      {{"vellumax", ""}, {.file = ""}},
      {{"vellumax", "!config"}, {.command = Command::Config}},
      {{"vellumax", "!Reset"}, {.command = Command::Reset}},
      {{"vellumax", "!RESETX"}, {.file = "!RESETX"}},
      {{"vellumax", "--", "!RESET"}, {.file = "!RESET"}},
      {{"vellumax", "--", "-h"}, {.file = "-h"}},
      {{"vellumax", "--", "show"}, {.file = "show"}},
      {{"vellumax", "--"}, {}},
      {{"vellumax", "--help"}, {.command = Command::Help}},
      {{"vellumax", "-h", "x"}, {.command = Command::Help}},
      {{"vellumax", "--version"}, {.command = Command::Version}},
      {{"vellumax", "show", "-w", "160", "a.ans"},
       {.command = Command::Batch, .batch = {"show", "-w", "160", "a.ans"}}},
      {{"vellumax", "-x"}, {.command = Command::Mistake, .mistake = "unknown option '-x'"}},
      {{"vellumax", "a.ans", "b.ans"}, {.command = Command::Mistake, .mistake = "one file at a time"}},
      {{"vellumax", "!CONFIG", "a.ans"}, {.command = Command::Mistake, .mistake = "one file at a time"}},
  };
  for (const Case& c : cases) {
    const CommandLine read = ReadCommandLine(c.arguments);
    // The comparison is made by hand, so the message spells out the fields that tell a wrong
    // reading apart.
    EXPECT_TRUE(read == c.expected) << ::testing::PrintToString(c.arguments) << ": command "
                                    << static_cast<int>(read.command) << ", file " << read.file.value_or("(none)")
                                    << ", mistake '" << read.mistake << "'";
  }
}

// A FIFO in the settings file's place: the start-up report says so and pauses
// to be read, the factory settings apply, and "!RESET" says it cannot write
// there instead of waiting forever for the FIFO.
TEST(CommandLine, AnUnusableSettingsFileIsReportedAndNeverWaitedFor) {
  alarm(20);  // a failure, not a hang, if the FIFO is opened
  CommandLineRun run;
  // Opening a FIFO blocks until its other end is opened too, which nobody does here; the code has
  // to look at the file type first.
  ASSERT_EQ(mkfifo(run.editor.configFile.programPath.c_str(), 0600), 0);
  ReadSettingsAtStartUp(run.editor);
  EXPECT_EQ(run.platform.host.console, "The settings file " + run.editor.configFile.programPath +
                                           "\ncannot be used (it is not a regular file): the factory settings apply.\n");
  // The headless clock starts at 0, so this is the whole length of the pause.
  EXPECT_EQ(run.platform.clock.now, 2000u);
  EXPECT_EQ(run.editor.config.signature, (std::array<char, 2>{'V', 'X'}));
  EXPECT_EQ(run.editor.config.fileMask.View(), "*.*");

  const char* arguments[] = {"vellumax", "!RESET"};
  const RunOutput output = RunWithoutTerminal(run, arguments);
  EXPECT_EQ(output.exitCode, 1);
  EXPECT_EQ(output.errors, "The configuration could not be written to " + run.editor.configFile.programPath +
                              ": it is not a regular file\n");
  // The FIFO is still there: the refused reset did not put a regular file in its place.
  EXPECT_EQ(std::filesystem::status(run.editor.configFile.programPath).type(), std::filesystem::file_type::fifo);
  // Cancels the alarm, which would otherwise end the whole test process during a later test.
  alarm(0);
}

// Names come from the shell, the environment or a folder: printed as text.
TEST(CommandLine, NamesOnTheStartUpReportCannotDriveTheTerminal) {
  CommandLineRun run;
  // The name holds raw ESC and BEL bytes. The report must show them as the visible text \x1b and
  // \x07, while the path used for opening keeps the bytes.
  const std::string name = (run.folder.Path() / "\x1b]2;owned\x07\x1b[2J.ans").string();
  const char* arguments[] = {"vellumax", name.c_str()};
  const auto file = OpenStartFile(run.editor, ReadCommandLine(arguments));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->path, name) << "used as it is";
  EXPECT_EQ(run.platform.host.console,
            (run.folder.Path() / "\\x1b]2;owned\\x07\\x1b[2J.ans").string() + " not loaded: no such file.\n");

  CommandLineRun settings;
  settings.editor.configFile.programPath = (settings.folder.Path() / "\x1b[2J" / "vellumax.cfg").string();
  // This time the control bytes are in the folder part of the path. The folder has to exist before
  // the FIFO can be made in it, and the FIFO is what brings the path into a report.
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
      // Differs from the factory value 1, so the last check tells a record that was read from one
      // that was merely reset.
      record.sortFileNames = 0;
      ASSERT_EQ(WriteConfig(record, run.editor.configFile), 0);
    }
    ReadSettingsAtStartUp(run.editor);
    EXPECT_EQ(run.platform.host.console, "");
    // With nothing to report there is no pause either.
    EXPECT_EQ(run.platform.clock.now, 0u);
    EXPECT_EQ(run.editor.config.sortFileNames, exists ? 0 : 1);
  }
}

// The program's own settings beside the record: read at start-up, and what is
// of no use in them named in the report, which pauses to be read.
TEST(CommandLine, TheProgramsOwnSettingsAreReadAndTheirProblemsReported) {
  CommandLineRun run;
  const std::string conf = (run.folder.Path() / "vellumax.conf").string();
  std::ofstream(conf) << "# mine\nclassic undo = on\ncolour = red\n";
  ReadSettingsAtStartUp(run.editor);
  EXPECT_TRUE(run.editor.settings.classicUndo);
  EXPECT_EQ(run.platform.host.console,
            "In the settings file " + conf + ":\n  line 3: unknown setting \"colour\", ignored\n");
  EXPECT_EQ(run.platform.clock.now, 2000u);

  // A file without problems: the setting is read, nothing is printed and the clock does not move.
  CommandLineRun quiet;
  std::ofstream((quiet.folder.Path() / "vellumax.conf").string()) << "classic undo = off\n";
  ReadSettingsAtStartUp(quiet.editor);
  EXPECT_FALSE(quiet.editor.settings.classicUndo);
  EXPECT_EQ(quiet.platform.host.console, "");
  EXPECT_EQ(quiet.platform.clock.now, 0u);
}

TEST(CommandLine, ConfigLeavesTheStoredSettingsAloneWhenNothingIsSaved) {
  CommandLineRun run;
  const char* arguments[] = {"vellumax", "!config"};
  // "Sort Filenames" switched, then ESC: nothing is stored.
  run.platform.keyboard.Push({keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown,
                              keys::kEnter, keys::kEscape});
  EXPECT_EQ(HandleCommandLine(run.editor, ReadCommandLine(arguments)), 0);
  // Leaving with Escape must not even create the file.
  EXPECT_FALSE(run.ConfigExists());
  EXPECT_FALSE(run.platform.host.editorScreen);
}

TEST(CommandLine, ConfigOpensTheSetupScreenAndSStoresTheSettings) {
  CommandLineRun run;
  const char* arguments[] = {"vellumax", "!CONFIG"};
  std::string shown;
  // Taken during the waits because the call returns only after the setup is left; each wait
  // overwrites the text, so the last one is checked.
  run.platform.keyboard.onWait = [&] { shown = testing::ScreenRowText(run.platform.screen, 8); };
  run.platform.keyboard.Push({keys::kEnter, keys::CharacterKey('S')});
  EXPECT_EQ(HandleCommandLine(run.editor, ReadCommandLine(arguments)), 0);
  EXPECT_NE(shown.find("Configuration"), std::string::npos) << shown;
  ConfigRecord stored;
  ConfigFile file{run.editor.configFile.programPath};
  // Read back from disk into a fresh record, so the check does not depend on what the editor holds
  // in memory.
  ReadConfig(stored, file);
  EXPECT_TRUE(file.configFound);
  EXPECT_EQ(stored.screenWidth, 1);
}

}  // namespace
}  // namespace vx
