/*
 * Types into a test editor, has the platform write its unsaved pages as a crash would leave them,
 * and loads the files back in a second editor to compare cells, colours and record. The recovery
 * plan has to be started before pages are written, which RecoveringEditor does on construction. A
 * second group of tests covers the next start: the report reads recovered.list beside the config
 * file, names the files on the console and waits for a key. These write the list by hand to try
 * contents and file kinds that a normal run does not leave.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/recovery.h"
#include "app/session.h"
#include "load/load_picture.h"
#include "platform/key_codes.h"
#include "test_editor.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using testing::EditorOptions;
using testing::TestEditor;

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the caller's next step reads it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A running editor with its recovery plan started, as the program has it.
struct RecoveringEditor : TestEditor {
  // The TestEditor base is built first, so the plan is started on an editor that is already set
  // up.
  RecoveringEditor() { StartRecovery(editor); }
  std::string WriteRecovery() {
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns a string.
    EXPECT_GT(platform.recovery.WriteModifiedPages(), 0);
    return std::string(platform.recovery.LastWritten());
  }
};

TEST(Recovery, TheModifiedPageLoadsBackWithItsRecordAndColours) {
  RecoveringEditor test;
  test.State().currentFileName = "/art/PIC.ANS";
  // Copies six letters without the terminating zero; the rest of the title field stays as it was.
  std::memcpy(test.editor.CurrentPageInfo().sauce.bytes.data() + sauce::kTitle, "Sunset", 6);
  test.Type("AB");
  test.Press({keys::Alt('z')});  // bright backgrounds
  ASSERT_FALSE(test.State().blinkMode);
  const std::string path = test.WriteRecovery();
  EXPECT_EQ(fs::path(path).parent_path(), test.folder.Path());
  EXPECT_TRUE(fs::path(path).filename().string().ends_with("-PIC.ANS-page1.bin")) << path;

  TestEditor reader;
  // The reader starts with the opposite setting, so finding it false after the load shows that the
  // file changed it.
  reader.State().blinkMode = true;
  ASSERT_EQ(LoadFile(reader.editor, path, nullptr), LoadResult::Loaded);
  EXPECT_EQ(reader.PageCell(0, 0), test.PageCell(0, 0));
  EXPECT_EQ(reader.PageCell(1, 0).character, 'B');
  EXPECT_FALSE(reader.State().blinkMode) << "the record's iCE flag";
  const auto& record = reader.editor.CurrentPageInfo().sauce.bytes;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()) + sauce::kTitle, 6), "Sunset");
  EXPECT_EQ(record[sauce::kDataType], 5);  // binary text
}

TEST(Recovery, BothPagesAreWrittenWhereverTheyLie) {
  RecoveringEditor test;
  test.Type("one");
  // Alt+E asks for a page number, so the answer is queued before the key is pressed.
  test.Later({keys::CharacterKey('2')});
  test.Press({keys::Alt('e')});
  test.Type("two");
  ASSERT_EQ(test.platform.recovery.WriteModifiedPages(), 2);
  const std::string list = test.folder.Path() / "recovered.list";
  ASSERT_TRUE(fs::exists(list));

  // The cursor stayed where "one" ended: "two" is three cells further on.
  for (const auto& [page, text, column] : {std::tuple{1, "one", 0}, std::tuple{2, "two", 3}}) {
    std::string name;
    for (const auto& entry : fs::directory_iterator(test.folder.Path())) {
      // The start of the file name is not fixed by the test, so the file is found by its ending.
      // The list in the same folder does not match and is passed over.
      if (entry.path().filename().string().ends_with("-unnamed-page" + std::to_string(page) + ".bin")) {
        name = entry.path().string();
      }
    }
    ASSERT_FALSE(name.empty()) << "page " << page;
    TestEditor reader;
    ASSERT_EQ(LoadFile(reader.editor, name, nullptr), LoadResult::Loaded);
    // For page 2 this compares columns 3, 4 and 5 with 't', 'w' and 'o'.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reader.PageCell(column + i, 0).character, text[i]);
  }
}

TEST(Recovery, NothingIsWrittenOfSavedOrClearedWorkOrAfterLeaving) {
  RecoveringEditor test;
  EXPECT_EQ(test.platform.recovery.WriteModifiedPages(), 0);
  test.Type("x");
  test.editor.CurrentPageInfo().modified = 0;  // as after a save
  EXPECT_EQ(test.platform.recovery.WriteModifiedPages(), 0);
  // Typing marks the page modified again. Without it, the zero below could come from the flag
  // cleared above and would say nothing about Shutdown.
  test.Type("y");
  Shutdown(test.editor);
  EXPECT_EQ(test.platform.recovery.WriteModifiedPages(), 0);
}

TEST(Recovery, TheNextStartReportsTheFilesOnce) {
  RecoveringEditor crashed;
  crashed.Type("x");
  const std::string path = crashed.WriteRecovery();

  TestEditor next(EditorOptions{.setUp = false});
  // Each test editor has its own folder. Sharing the config path leads the second editor's report
  // to the list the first one left.
  next.editor.configFile.programPath = crashed.editor.configFile.programPath;
  ReportRecoveredWork(next.editor);
  EXPECT_EQ(next.platform.host.console, "Work not saved when Vellumax last ended was kept in:\n  " + path +
                                            "\nAlt+L lists them first. Press a key to go on.\n");
  EXPECT_EQ(next.platform.host.consoleKeyWaits, 1) << "a path takes longer to read than any pause";
  EXPECT_EQ(next.editor.recoveredWorkFolder, crashed.folder.Path().string()) << "where the next selector opens";
  EXPECT_TRUE(fs::exists(path)) << "the work itself stays";
  next.platform.host.console.clear();
  ReportRecoveredWork(next.editor);
  EXPECT_EQ(next.platform.host.console, "");
  // The console was cleared but this count was not: still 1 means the second report did not wait
  // for a key.
  EXPECT_EQ(next.platform.host.consoleKeyWaits, 1);
}

// A list someone else put in the settings folder: whatever it holds reaches the
// terminal only as text, and only a regular file is read.
TEST(Recovery, APlantedListCannotDriveTheTerminal) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string names;
    std::string shown;  // the report's lines of names
  };
  // A control byte is shown as \x and two hex digits, and a backslash is doubled, so a name that
  // really contains "\x" cannot be mistaken for an escaped byte. The literal is split after \x9b
  // because a hex escape takes in all hex digits that follow, here the 2 of "2J".
  const Case cases[] = {
      {"title and clear", "\x1b]2;owned\x07\x1b[2J\n", "  \\x1b]2;owned\\x07\\x1b[2J\n"},
      {"C1 and DEL", "a\xc2\x9b" "2Jb\x7f\n", "  a\\xc2\\x9b" "2Jb\\x7f\n"},
      {"a backslash stays readable", "c:\\x\n", "  c:\\\\x\n"},
      {"a carriage return", "one\rtwo\n", "  one\\x0dtwo\n"},
  };
  for (const Case& c : cases) {
    TestEditor next(EditorOptions{.setUp = false});
    WriteFile((next.folder.Path() / "recovered.list").string(), c.names);
    ReportRecoveredWork(next.editor);
    EXPECT_EQ(next.platform.host.console, "Work not saved when Vellumax last ended was kept in:\n" + c.shown +
                                              "Alt+L lists them first. Press a key to go on.\n")
        << c.what;
  }
}

TEST(Recovery, OnlyARegularListIsReadAndALinkIsNotFollowed) {
  TestEditor next(EditorOptions{.setUp = false});
  const fs::path list = next.folder.Path() / "recovered.list";
  const fs::path elsewhere = next.folder.Path() / "elsewhere.txt";
  WriteFile(elsewhere.string(), "\x1b[2J\n");
  // If the link were followed, the target's escape sequence would turn up in the console text
  // checked below.
  fs::create_symlink(elsewhere, list);
  ReportRecoveredWork(next.editor);
  // Removes the link and not its target. The name must be free, as mkfifo fails on an existing
  // path, even a link.
  fs::remove(list);
  ASSERT_EQ(mkfifo(list.c_str(), 0600), 0);
  ReportRecoveredWork(next.editor);  // no writer: a read would wait for ever
  EXPECT_EQ(next.platform.host.console, "");
  EXPECT_EQ(next.platform.host.consoleKeyWaits, 0);
  EXPECT_TRUE(fs::exists(elsewhere));
}

TEST(Recovery, AnOverlongListIsReportedByItsNewestEntriesAndCleared) {
  TestEditor next(EditorOptions{.setUp = false});
  const fs::path list = next.folder.Path() / "recovered.list";
  std::string names;
  // The list grows past 204800 bytes with the oldest entry first; the newest is the one added
  // last.
  for (int entry = 0; names.size() < 200 * 1024; ++entry) names += "/old/recovered-" + std::to_string(entry) + "-page1.bin\n";
  names += "/new/recovered-last-page1.bin\n";
  WriteFile(list.string(), names);
  ReportRecoveredWork(next.editor);
  const std::string& console = next.platform.host.console;
  EXPECT_NE(console.find("  (more than the list could hold: the newest are named)\n"), std::string::npos);
  EXPECT_NE(console.find("\n  /new/recovered-last-page1.bin\nAlt+L"), std::string::npos) << "the newest entry";
  EXPECT_EQ(console.find("/old/recovered-0-page1.bin"), std::string::npos) << "the oldest are left out";
  EXPECT_LT(console.size(), 70u * 1024);
  // "named)" and its line break are 7 characters, so this is where the first listed name begins.
  const size_t first = console.find("named)\n") + 7;
  const std::string firstLine = console.substr(first, console.find('\n', first) - first);
  // A list cut at a byte count could begin in the middle of a name. The first line shown must be a
  // whole entry, from its folder to its ending.
  EXPECT_TRUE(firstLine.starts_with("  /old/recovered-") && firstLine.ends_with("-page1.bin")) << firstLine;
  EXPECT_FALSE(fs::exists(list)) << "cleared, so that later recoveries are reported";
  EXPECT_EQ(next.platform.host.consoleKeyWaits, 1);
}

// The cells of line 0 of the page a recovery file holds, as characters.
std::string RecoveredLine(const std::string& path, int width) {
  // Loading into a separate editor leaves the page and block of the editor under test alone.
  TestEditor reader;
  EXPECT_EQ(LoadFile(reader.editor, path, nullptr), LoadResult::Loaded) << path;
  std::string text;
  for (int column = 0; column < width; ++column) text += static_cast<char>(reader.PageCell(column, 0).character);
  return text;
}

// The page is written as ESC would leave it: the block lifted for a move back
// where it was, in the orientation it was lifted in, whatever page is shown.
TEST(Recovery, ABlockBeingMovedIsWrittenBackInPlace) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;  // after M
  };
  const auto letter = [](char c) { return keys::CharacterKey(static_cast<uint8_t>(c)); };
  const Case cases[] = {
      {"moved right", {keys::kRight}},
      {"flipped", {keys::kRight, letter('x'), letter('y')}},
      {"mirrored", {keys::kRight, letter('v')}},
      {"mirrored and flipped back", {keys::kRight, letter('v'), letter('x')}},
      {"on the other page", {keys::kDown, letter('p'), letter('2')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecoveringEditor test;
    // A half block and a frame corner, which the V flip mirrors.
    test.Type("W\xDD\xBFK");
    test.Place(0, 0, 0, 0);
    // The mark goes from column 0 to column 2, over the W, the half block and the corner. The K
    // stays outside the block and must come back unmoved.
    test.Press({keys::Alt('b'), keys::kRight, keys::kRight, letter('m')});
    test.Press(c.keys);
    ASSERT_EQ(test.State().editMode, EditMode::BlockMove);
    // One file even when the block floats over page 2: nothing has been stamped there, so that
    // page adds none.
    ASSERT_EQ(test.platform.recovery.WriteModifiedPages(), 1);
    EXPECT_EQ(RecoveredLine(std::string(test.platform.recovery.LastWritten()), 4), "W\xDD\xBFK");
  }
}

// A file placed as a block is not the page's yet: the page is written as it
// was before the load.
TEST(Recovery, APageWithABlockBeingLoadedIsWrittenAsBeforeTheLoad) {
  RecoveringEditor test;
  const std::string picture = (test.folder.Path() / "pic.bin").string();
  // A cell is a character byte and a colour byte, so 160 bytes make one row of 80 cells.
  std::ofstream(picture, std::ios::binary) << std::string(160, 'Z');
  test.Type("WORK");
  test.Place(0, 0, 0, 0);
  test.Press({keys::Alt('b'), keys::kRight});
  // The block command and the path are queued ahead, so that the file prompt finds its answer when
  // Enter is pressed.
  test.platform.keyboard.Push(keys::CharacterKey('l'));
  test.platform.keyboard.Type(picture);
  test.Press({keys::kEnter});
  ASSERT_EQ(test.State().editMode, EditMode::BlockLoad);
  // The picture now covers the first letter on the page itself, so "WORK" in the file cannot be a
  // plain copy of what is shown.
  ASSERT_EQ(test.PageCell(0, 0).character, 'Z');
  EXPECT_EQ(RecoveredLine(test.WriteRecovery(), 4), "WORK");
}

// Where the settings folder cannot take the work, the home folder does; the
// user is told where it went.
TEST(Recovery, WorkTheSettingsFolderCannotTakeGoesToTheHomeFolder) {
  RecoveringEditor test;
  const fs::path home = test.folder.Path() / "home";
  fs::create_directory(home);
  // An ordinary file used as a folder in a path makes creation fail for any user, whereas root
  // would get past missing permissions.
  std::ofstream(test.folder.Path() / "not-a-folder") << "x";
  test.editor.configFile.programPath = (test.folder.Path() / "not-a-folder" / "vellumax.cfg").string();
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  // Runs a second time because the constructor planned with the old paths. HOME is put back before
  // anything is written, so the fallback folder has to be settled during this call.
  StartRecovery(test.editor);
  if (oldHome != nullptr) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
  test.Type("x");
  const std::string path = test.WriteRecovery();
  EXPECT_EQ(fs::path(path).parent_path(), home);
  EXPECT_EQ(test.platform.recovery.Report(), "Work not saved when Vellumax ended was kept in:\n  " + path + "\n");
}

}  // namespace
}  // namespace vx
