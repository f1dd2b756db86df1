/*
 * Checks how the text settings file is read, from single lines up to the file on disk.
 * ApplyProgramSettings takes text, changes the settings it is given and returns one message for
 * each line it can't use; ReadProgramSettings does the same for a path and puts a heading above
 * the messages. A bad line or file is reported but doesn't stop the reading of other lines or
 * reset a setting.
 */
#include "config/program_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace vx {
namespace {

using testing::TemporaryFolder;

// Ends each message with a line break, so one string comparison checks the number, order and
// wording of the messages, and no messages give "".
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ProgramSettings, LinesAreReadAsPeopleWriteThem) {
  struct Case {
    const char* name;
    std::string text;
    bool classicUndo;
    std::string problems;
  };
  const Case cases[] = {
      {"empty", "", false, ""},
      {"on", "classic undo = on\n", true, ""},
      {"no line end at the end", "classic undo = on", true, ""},
      {"spaces, tabs and case", "  Classic \t UNDO\t=\tYes  \n", true, ""},
      {"CRLF", "# mine\r\nclassic undo = on\r\n\r\n", true, ""},
      {"a byte order mark first", "\xEF\xBB\xBF" "classic undo = on\n", true, ""},
      {"a comment after the value", "classic undo = on # as it was\n", true, ""},
      {"a commented line", "# classic undo = on\n", false, ""},
      {"the last line wins", "classic undo = on\nclassic undo = off\n", false, ""},
      {"other words for on and off", "classic undo = true\nclassic undo = 0\nclassic undo=1\n", true, ""},
      {"an unknown key", "colour scheme = dark\nclassic undo = on\n", true,
       "line 1: unknown setting \"colour scheme\", ignored\n"},
      {"row ends take their own words", "row ends = crlf\nclassic undo = on\n", true,
       "line 1: \"row ends\" takes wrap or explicit, not \"crlf\"; ignored\n"},
      {"a bad value leaves the setting", "classic undo = on\nclassic undo = maybe\n", true,
       "line 2: \"classic undo\" takes on or off, not \"maybe\"; ignored\n"},
      {"an empty value", "classic undo =\n", false, "line 1: \"classic undo\" takes on or off, not \"\"; ignored\n"},
      {"no equals sign", "\nclassic undo on\n", false, "line 2: \"classic undo on\" has no \"=\", ignored\n"},
      {"an empty key", "= on\n", false, "line 1: unknown setting \"\", ignored\n"},
      {"control bytes are not printed raw", "\x1b[2Jx = 1\n", false, "line 1: unknown setting \"\\x1b[2jx\", ignored\n"},
      {"a long key is cut", std::string(60, 'k') + " = on\n", false,
       "line 1: unknown setting \"" + std::string(40, 'k') + "...\", ignored\n"},
      {"a huge line", std::string(5000, 'x') + "\nclassic undo = on\n", true,
       "line 1: longer than 1000 characters, ignored\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSettings settings;
    EXPECT_EQ(Joined(ApplyProgramSettings(c.text, settings)), c.problems);
    EXPECT_EQ(settings.classicUndo, c.classicUndo);
  }
}

// Every key of the table is found by its name and takes the values it names.
TEST(ProgramSettings, EveryKeyOfTheTableIsReadByItsName) {
  for (const SettingKey& key : SettingKeys()) {
    SCOPED_TRACE(key.name);
    ProgramSettings settings;
    const std::string values = key.values;
    // Takes the first and the last word of the text that names the values: "on or off" gives "on"
    // and "off".
    for (const std::string& value : {values.substr(0, values.find(' ')), values.substr(values.rfind(' ') + 1)}) {
      EXPECT_TRUE(ApplyProgramSettings(std::string(key.name) + " = " + value + "\n", settings).empty()) << value;
    }
    // A new key must refuse a word it doesn't know, or this check fails for it.
    EXPECT_FALSE(ApplyProgramSettings(std::string(key.name) + " = nonsense\n", settings).empty());
  }
}

TEST(ProgramSettings, TheFileLivesBesideTheSettingsRecord) {
  EXPECT_EQ(ProgramSettingsPath("/home/a/.config/vellumax/vellumax.cfg"), "/home/a/.config/vellumax/vellumax.conf");
  EXPECT_EQ(ProgramSettingsPath("vellumax.cfg"), "vellumax.conf");
  // No path for the record means no path for this file; ReadProgramSettings takes that empty path
  // without a report.
  EXPECT_EQ(ProgramSettingsPath(""), "");
}

TEST(ProgramSettings, TheFileAndWhatStandsInItsPlace) {
  TemporaryFolder folder;
  const std::string path = (folder.Path() / "vellumax.conf").string();
  ProgramSettings settings;

  // Missing: the defaults, and nothing to report.
  EXPECT_TRUE(ReadProgramSettings(path, settings).empty());
  EXPECT_FALSE(settings.classicUndo);
  EXPECT_TRUE(ReadProgramSettings("", settings).empty());

  // The unnamed stream is closed at the end of the statement, so the text is on disk before it is
  // read.
  std::ofstream(path) << "classic undo = on\nbeep = loud\n";
  const std::vector<std::string> report = ReadProgramSettings(path, settings);
  EXPECT_TRUE(settings.classicUndo);
  EXPECT_EQ(Joined(report), "In the settings file " + path + ":\n  line 2: unknown setting \"beep\", ignored\n");

  // A file of many lines of no use is not listed whole.
  {
    std::string many;
    for (int i = 0; i < 30; ++i) many += "nonsense\n";
    std::ofstream(path) << many;
  }
  const std::vector<std::string> listed = ReadProgramSettings(path, settings);
  // One heading, eight messages and the closing line make 10; the closing line counts the other 30
  // - 8 = 22.
  ASSERT_EQ(listed.size(), 10u);
  EXPECT_EQ(listed.back(), "  and 22 more lines of no use, ignored");

  // A file past the bytes read: the line cut by the limit is not read.
  {
    std::string big;
    while (big.size() < kMaxSettingsFile - 10) big += std::string(99, '#') + "\n";
    // Leaves 10 bytes below the limit. The line break takes one and "classic u" the other nine, so
    // the setting is cut in the middle. That rest has no "=", and a message about it would show
    // that it had been read.
    big.resize(kMaxSettingsFile - 10);
    big += "\nclassic undo = off\n";
    std::ofstream(path) << big;
  }
  // Set to on first, so that reading the "off" at the limit would show.
  settings.classicUndo = true;
  EXPECT_EQ(Joined(ReadProgramSettings(path, settings)),
            "In the settings file " + path + ":\n  only its first 64 KB are read\n");
  EXPECT_TRUE(settings.classicUndo);

  // A folder in its place, and a file that cannot be read.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  settings = {};
  std::vector<std::string> problem = ReadProgramSettings(path, settings);
  // The heading and one line with the reason.
  ASSERT_EQ(problem.size(), 2u);
  EXPECT_EQ(problem[0], "The settings file " + path);
  EXPECT_NE(problem[1].find("cannot be used"), std::string::npos);
  EXPECT_FALSE(settings.classicUndo);
  std::filesystem::remove(path);
  // Root can read a file whatever its mode, so this part would fail there and is left out.
  if (geteuid() != 0) {
    std::ofstream(path) << "classic undo = on\n";
    // Mode 0 takes away the owner's read permission as well, so opening the file fails though it
    // exists. Unlike a missing file, this has to be reported.
    chmod(path.c_str(), 0);
    problem = ReadProgramSettings(path, settings);
    ASSERT_EQ(problem.size(), 2u);
    EXPECT_NE(problem[1].find("permission denied"), std::string::npos) << problem[1];
    EXPECT_FALSE(settings.classicUndo);
  }
}

}  // namespace
}  // namespace vx
