/*
 * Drives the file selector with queued keys on a headless editor and checks what it returns, what
 * it shows and which folder it leaves current. The keys are queued first and a whole run happens
 * inside one SelectFile call, so the screen in the middle of a run is seen through the keyboard's
 * onWait hook; Select uses it to record the screen just before the last key. The entries [/], [~],
 * . and .. head the listings, so the first folder or file is entry 4, counting from 0.
 */
#include "load/file_selector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "load/file_list.h"
#include "selector_test_support.h"

namespace vx {
namespace {

using namespace keys;

constexpr uint16_t kAltD = 0x2000;

class FileSelectorTest : public testing::SelectorFixture {
 protected:
  // The text shown in list slot `slot` (0-43) of the screen.
  std::string SlotText(int slot) {
    // The list fills four columns of 11 rows from the top down, each column 15 cells wide. Slot 15
    // is in column 1, row 4, so its text starts at cell 25 of screen row 9.
    const int column = 10 + slot / 11 * 15, row = 5 + slot % 11;
    std::string text = editor.ScreenText(row).substr(static_cast<size_t>(column), 15);
    // For a blank slot the search finds nothing and npos + 1 wraps to 0, so the whole text is
    // erased and the slot reads as empty.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  uint8_t SlotAttribute(int slot) { return editor.ScreenCell(10 + slot / 11 * 15, 5 + slot % 11).attribute; }
  // The slots whose cells carry the selection bar's green background.
  std::vector<int> BarSlots() {
    std::vector<int> slots;
    for (int slot = 0; slot < 44; ++slot) {
      bool all = true;
      // A slot counts only when all of its 15 cells have the bit, so a bar drawn too short is not
      // found.
      for (int cell = 0; cell < 15; ++cell) all = all && (editor.ScreenCell(10 + slot / 11 * 15 + cell, 5 + slot % 11).attribute & 0x20);
      if (all) slots.push_back(slot);
    }
    return slots;
  }
  // Runs the selector on the queued keys, looking at the screen while it
  // waits for the last of them.
  FileChoice Select(std::string_view mask = "*.*") {
    // With one key left, the earlier keys have done their work and the last, often Enter or
    // Escape, has not yet closed the selector.
    editor.platform.keyboard.onWait = [this] {
      if (editor.platform.keyboard.Pending() == 1) Look();
    };
    FileChoice choice = SelectFile(editor.editor, mask);
    editor.platform.keyboard.onWait = nullptr;
    return choice;
  }
  void Look() {
    // These fields change only here: after a run in which Look was not called they still hold the
    // screen of an earlier one.
    shown.clear();
    for (int slot = 0; slot < 44; ++slot) shown.push_back(SlotText(slot));
    bar = BarSlots();
    inputLine = editor.ScreenText(16).substr(9, 63);
    formatLabel = editor.ScreenText(18).substr(13, 7);
    wholeName = editor.ScreenText(23).substr(9, 63);
    wholeName.erase(wholeName.find_last_not_of(' ') + 1);
  }
  // Needs a Look before it, which fills all 44 slots; count may not be greater than that.
  std::vector<std::string> Shown(int count) { return {shown.begin(), shown.begin() + count}; }

  std::vector<std::string> shown;
  std::vector<int> bar;
  std::string inputLine;
  std::string formatLabel;
  std::string wholeName;  // the row under the frame
};

TEST_F(FileSelectorTest, OpensOnTheListWithItsLabels) {
  MakeFiles({"B.ANS", "A.ANS", "C.TXT", ".hidden.ans"});
  std::filesystem::create_directory(art.Path() / "sub");
  Queue({kEscape});
  const FileChoice choice = SelectFile(editor.editor, "*.ANS");
  EXPECT_TRUE(choice.path.empty());
  EXPECT_EQ(choice.format, nullptr);

  // The mask drops C.TXT but not the folder, and the hidden file is left out. Folders come before
  // files, and the files are in name order although B.ANS was made first.
  const std::vector<std::string> expected = {"[/]", "[~]", ".", "..", "sub", "A.ANS", "B.ANS", ""};
  for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(SlotText(slot), expected[static_cast<size_t>(slot)]) << slot;
  EXPECT_EQ(SlotAttribute(1), 15);  // drive
  EXPECT_EQ(SlotAttribute(4), 7);   // folder
  EXPECT_EQ(SlotAttribute(5), 15);  // file
  EXPECT_EQ(editor.ScreenCell(10, 5).attribute, 0x2F);  // the bar on entry 1
  EXPECT_EQ(BarSlots(), std::vector<int>{0});
  EXPECT_EQ(editor.ScreenText(18).substr(13, 4), "Auto");
  EXPECT_EQ(editor.ScreenCell(13, 18).attribute, 9);
  EXPECT_EQ(editor.ScreenCell(9, 16), (Cell{' ', 8}));
  EXPECT_EQ(editor.ScreenCell(71, 16), (Cell{' ', 8}));
  // Cursor positions run one higher than cell positions: 10, 17 is the first cell of the input
  // line, at 9, 16.
  EXPECT_EQ(editor.platform.screen.CursorColumn(), 10);
  EXPECT_EQ(editor.platform.screen.CursorRow(), 17);
}

// 45 entries: the drives, "." and "..", and 41 files.
class PagedSelectorTest : public FileSelectorTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 41; ++i) {
      // The zero keeps name order equal to number order, so file n is entry n + 4: f00.ans is
      // entry 4, and f40.ans is entry 44, the first one on the second page.
      const std::string name = (i < 10 ? "f0" : "f") + std::to_string(i) + ".ans";
      testing::WriteFile(art.Path() / name, {});
    }
  }
};

TEST_F(PagedSelectorTest, DownPastTheFirstPageAndPageUpBack) {
  // 43 steps reach entry 43, the last slot of the first page; the next one has to turn the page.
  for (int i = 0; i < 43; ++i) Queue({kDown});
  Queue({kDown, kEscape});
  Select();
  EXPECT_EQ(shown[0], "f40.ans");
  EXPECT_EQ(shown[1], "");
  EXPECT_EQ(bar, std::vector<int>{0});

  for (int i = 0; i < 44; ++i) Queue({kDown});
  Queue({kPageUp, kEscape});
  Select();
  EXPECT_EQ(shown[0], "[/]");
  EXPECT_EQ(bar, std::vector<int>{0});
}

TEST_F(PagedSelectorTest, MovesAndTheirLimits) {
  struct MoveCase {
    const char* name;
    std::vector<uint16_t> keys;
    const char* chosen;  // the entry Enter then returns
  };
  // Each case starts on entry 0. Three times right is entry 33, f29.ans. From entry 43, right
  // would be 54 and stops on 44. Left from entry 6 lands on 1, but in the keypad case left from
  // entry 0 stays there, so two steps down end on entry 2.
  const std::vector<MoveCase> cases = {
      {"right moves a column", {kRight, kRight, kRight}, "f29.ans"},
      {"right on the last column of a partial page stops on the last entry", {kPageDown, kUp, kRight}, "f40.ans"},
      {"page down stops on the last entry", {kPageDown, kPageDown}, "f40.ans"},
      {"page up stops on the first entry", {kPageDown, kUp, kPageUp, kPageUp}, "[/]"},
      {"down stops on the last entry", {kPageDown, kDown}, "f40.ans"},
      {"left from the first column lands on the second entry", {kDown, kDown, kDown, kDown, kDown, kDown, kLeft}, "[~]"},
      {"left a column", {kRight, kRight, kLeft}, "f07.ans"},
      {"up at the top stays", {kUp, kPadUp, kDown, kPadDown, kDown, kDown, kDown, kDown}, "f02.ans"},
      {"keypad codes move too", {kPadRight, kPadPageDown, kPadPageUp, kPadLeft, kPadDown, kPadDown}, "."},
  };
  for (const MoveCase& test : cases) {
    for (uint16_t key : test.keys) Queue({key});
    const std::string_view chosen = test.chosen;
    if (!chosen.ends_with(".ans")) {
      // Not a file: the entry under the bar is looked at on the screen.
      Queue({kEscape});
      Select();
      // Checked first because the next line reads bar[0].
      ASSERT_EQ(bar.size(), 1u) << test.name;
      EXPECT_EQ(shown[static_cast<size_t>(bar[0])], chosen) << test.name;
      continue;
    }
    // Enter returns a file's path, while on a drive or folder it would walk in and leave the
    // selector open; hence the two ways of checking.
    Queue({kEnter});
    EXPECT_EQ(std::filesystem::path(Select().path).filename(), chosen) << test.name;
  }
}

TEST_F(FileSelectorTest, TypedPatternListsAnotherFolderWithoutMovingThere) {
  MakeFiles({"A.ANS", "C.TXT"});
  MakeFiles({"P.BIN", "Q.ANS"}, home.Path());
  QueueText("*.TXT");
  Queue({kEnter, kDown, kDown, kDown, kDown, kEscape});
  Select();
  // C.TXT shows although the run began with the mask *.*, and A.ANS is gone: the typed pattern
  // replaces the mask. The new list starts with the bar on entry 0, so four steps down reach entry
  // 4.
  EXPECT_EQ(Shown(5), (std::vector<std::string>{"[/]", "[~]", ".", "..", "C.TXT"}));
  EXPECT_EQ(bar, std::vector<int>{4});
  EXPECT_EQ(inputLine, std::string(63, ' '));

  QueueText(home.Path().string() + "/*.bin");
  Queue({kEnter, kEscape});
  Select();
  // The pattern *.bin finds P.BIN, so upper and lower case do not matter.
  EXPECT_EQ(Shown(5), (std::vector<std::string>{"[/]", "[~]", ".", "..", "P.BIN"}));
  // canonical resolves symbolic links in the temporary folder's path, which current_path may give
  // already resolved.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(art.Path()));
}

TEST_F(FileSelectorTest, TypedNameIsReturnedInTheCurrentFolder) {
  QueueText("NEW.ANS");
  Queue({kEnter});
  // The file does not exist; a typed name without a pattern is returned all the same.
  EXPECT_EQ(Select().path, Folder(art) + "NEW.ANS");

  // Backspace takes back; spaces are part of names.
  QueueText("ab");
  Queue({kBackspace});
  QueueText("c d.ans");
  Queue({kEnter});
  EXPECT_EQ(Select().path, Folder(art) + "ac d.ans");

  QueueText("sub/x.ans");
  Queue({kEnter});
  EXPECT_EQ(Select().path, Folder(art) + "sub/x.ans");
}

TEST_F(FileSelectorTest, EnterWalksIntoFoldersAndDrives) {
  std::filesystem::create_directory(art.Path() / "sub");
  MakeFiles({"in-sub.ans"}, art.Path() / "sub");
  // Entry 5 is "sub", then entry 4 there is "..".
  Queue({kDown, kDown, kDown, kDown, kEnter, kDown, kDown, kDown, kDown, kEscape});
  Select();
  EXPECT_EQ(shown[4], "in-sub.ans");
  EXPECT_EQ(bar, std::vector<int>{4});
  // Escape ends the selector without going back: the folder walked into stays current, and the
  // next run starts there.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(art.Path() / "sub"));

  // Entry 3 is "..", which leads back from sub to its parent.
  Queue({kDown, kDown, kDown, kEnter, kEscape});
  Select();
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(art.Path()));
  EXPECT_EQ(shown[4], "sub");

  // Entry 1 is [~], which leads to the home folder.
  Queue({kDown, kEnter, kEscape});
  Select();
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(home.Path()));

  // A typed folder is walked into as well.
  QueueText(art.Path().string() + "/sub");
  Queue({kEnter, kEscape});
  Select();
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(art.Path() / "sub"));
}

TEST_F(FileSelectorTest, FolderThatCannotBeEnteredKeepsTheListing) {
  std::filesystem::create_directory(art.Path() / "gone");
  MakeFiles({"A.ANS"});
  Queue({kDown, kDown, kDown, kDown});
  editor.platform.keyboard.onWait = [this] {
    // Three keys are left when the selector waits for the first Enter. The folder is then already
    // listed and under the bar, so removing it now makes the walk into it fail.
    if (editor.platform.keyboard.Pending() == 3) std::filesystem::remove(art.Path() / "gone");
  };
  Queue({kEnter, kDown, kEnter});
  const FileChoice choice = SelectFile(editor.editor, "*.*");
  // One tone for the one failure. The bar stays on entry 4, so a single step down reaches A.ANS
  // for the second Enter.
  EXPECT_EQ(editor.platform.speaker.tones, (std::vector<RecordedTone>{{100, 200}}));
  EXPECT_EQ(choice.path, Folder(art) + "A.ANS");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(art.Path()));
}

TEST_F(FileSelectorTest, AltDDeletesAFileAfterItsQuestion) {
  MakeFiles({"A.ANS", "B.ANS", "C.ANS"});
  // "n" keeps the file; the bar stays; the question is asked on the input line.
  Queue({kDown, kDown, kDown, kDown, kAltD, CharacterKey('n'), kEscape});
  std::string question;
  uint8_t promptAttribute = 0, nameAttribute = 0;
  editor.platform.keyboard.onWait = [&] {
    // Two keys are left, the answer and Escape, while the question stands on the input line.
    if (editor.platform.keyboard.Pending() != 2) return;
    question = editor.ScreenText(16).substr(9, 33);
    promptAttribute = editor.ScreenCell(9, 16).attribute;
    // The name starts at cell 16, behind the seven characters of "DELETE " that begin at cell 9.
    nameAttribute = editor.ScreenCell(16, 16).attribute;
  };
  SelectFile(editor.editor, "*.*");
  EXPECT_EQ(question, "DELETE A.ANS? Are You Sure? (Y/N)");
  EXPECT_EQ(promptAttribute, 4);
  EXPECT_EQ(nameAttribute, 15);
  EXPECT_EQ(editor.platform.speaker.tones, (std::vector<RecordedTone>{{200, 50}}));
  EXPECT_TRUE(std::filesystem::exists(art.Path() / "A.ANS"));

  // "Y" deletes the last entry: the bar comes back onto the new last entry.
  Queue({kPageDown, kAltD, CharacterKey('Y'), kEscape});
  Select();
  EXPECT_FALSE(std::filesystem::exists(art.Path() / "C.ANS"));
  EXPECT_EQ(Shown(7), (std::vector<std::string>{"[/]", "[~]", ".", "..", "A.ANS", "B.ANS", ""}));
  // Page down had put the bar on C.ANS, entry 6; with that gone, entry 5 is the last.
  EXPECT_EQ(bar, std::vector<int>{5});
  EXPECT_EQ(inputLine, std::string(63, ' '));

  // "y" too; Enter then acts on the entry under the bar.
  Queue({kPageDown, kAltD, CharacterKey('y'), kEnter});
  // B.ANS was the last entry this time, so the bar falls back to A.ANS on entry 4, and Enter
  // returns that one.
  EXPECT_EQ(Select().path, Folder(art) + "A.ANS");
  EXPECT_FALSE(std::filesystem::exists(art.Path() / "B.ANS"));
}

TEST_F(FileSelectorTest, AltDOnAFolderOrDriveDoesNothing) {
  // The first Alt-D falls on the drive [/], the second on the folder "." two entries down.
  Queue({kAltD, kDown, kDown, kAltD, kEscape});
  Select();
  // The question comes with a tone, as the test above shows, so silence means that it was not
  // asked.
  EXPECT_TRUE(editor.platform.speaker.tones.empty());
  EXPECT_EQ(inputLine, std::string(63, ' '));
}

TEST_F(FileSelectorTest, F1ChoosesTheFormatAndEachOpeningStartsOnAuto) {
  MakeFiles({"A.ANS"});
  // The number of presses is counted from Auto. If the choice lasted from one opening to the next,
  // two presses after the Binary run would give PCBoard, not Ansi. The tenth press comes round to
  // Auto, which is returned as a null format.
  const std::vector<std::pair<int, std::pair<const formats::FileFormat*, const char*>>> steps = {
      {1, {&formats::kBinaryFormat, "Binary "}},
      {2, {&formats::kAnsiFormat, "Ansi   "}},
      {3, {&formats::kPcBoardFormat, "PCBoard"}},
      {4, {&formats::kXBinFormat, "XBin   "}},
      {5, {&formats::kArtworxFormat, "Artworx"}},
      {6, {&formats::kIceDrawFormat, "iCEDraw"}},
      {7, {&formats::kTundraFormat, "Tundra "}},
      {8, {&formats::kAvatarFormat, "Avatar "}},
      {9, {&formats::kUtf8AnsiFormat, "UTF-8  "}},
      {10, {nullptr, "Auto   "}},
  };
  for (const auto& [presses, expected] : steps) {
    for (int i = 0; i < presses; ++i) Queue({kF1});
    // Page down puts the bar on A.ANS, the last entry, so that Enter has a file to return.
    Queue({kPageDown, kEnter});
    const FileChoice choice = Select();
    EXPECT_EQ(choice.format, expected.first) << presses;
    EXPECT_EQ(formatLabel, expected.second) << presses;
    EXPECT_EQ(choice.path, Folder(art) + "A.ANS");
  }
  Queue({kEscape});
  Select();
  EXPECT_EQ(formatLabel, "Auto   ");
}

// The input line takes a whole path: past its 62 cells it shows the end of
// what was typed, after the scrolled mark, and the cursor stays in its place.
TEST_F(FileSelectorTest, TheInputLineTakesLongPathsAndScrolls) {
  // 117 characters, far more than the line can show. The byte 0x82 is e with an acute accent in
  // code page 437.
  const std::string typed = std::string(100, 'p') + "/my picture \x82.ans";
  QueueText(typed);
  Queue({kEnter});
  int cursorColumn = 0;
  editor.platform.keyboard.onWait = [&] {
    if (editor.platform.keyboard.Pending() != 1) return;
    Look();
    cursorColumn = editor.platform.screen.CursorColumn();
  };
  const FileChoice choice = SelectFile(editor.editor, "*.*");
  // The path has the accented letter as its two UTF-8 bytes, and nothing of the long name is lost.
  EXPECT_EQ(choice.path, Folder(art) + std::string(100, 'p') + "/my picture \xC3\xA9.ans");
  // The mark, the last 61 characters and one blank for the cursor make up the 63 cells.
  EXPECT_EQ(inputLine, "\x11" + typed.substr(typed.size() - 61) + " ");
  // Cell 71, the blank at the end of the line, counted from 1.
  EXPECT_EQ(cursorColumn, 72);
}

// The folder listed shows above the frame, its end in view when it is long.
TEST_F(FileSelectorTest, ShowsTheFolderItLists) {
  const std::filesystem::path deep = art.Path() / std::string(70, 'd');
  std::filesystem::create_directory(deep);
  std::string folderRow;
  uint8_t attribute = 0;
  editor.platform.keyboard.onWait = [&] {
    if (editor.platform.keyboard.Pending() != 1) return;
    // The hook stays set for both runs below, so the row is read again after the selector has
    // walked into the long folder.
    folderRow = editor.ScreenText(3).substr(9, 63);
    attribute = editor.ScreenCell(9, 3).attribute;
  };
  Queue({kEscape});
  SelectFile(editor.editor, "*.*");
  EXPECT_EQ(folderRow, Folder(art) + std::string(63 - Folder(art).size(), ' '));
  EXPECT_EQ(attribute, 7);

  // Entry 5 is the folder.
  Queue({kDown, kDown, kDown, kDown, kEnter, kEscape});
  SelectFile(editor.editor, "*.*");
  const std::string listed = Folder(art) + std::string(70, 'd') + "/";
  // The mark and the last 62 characters fill the 63 cells; unlike the input line, this row keeps
  // no blank for a cursor.
  EXPECT_EQ(folderRow, "\x11" + listed.substr(listed.size() - 62));
}

TEST_F(FileSelectorTest, NamesShowInTheirCharacters) {
  // The first name is valid UTF-8 and its letter has a place in code page 437. The second has a
  // lone byte 0xE9, which is not valid UTF-8 and shows as a question mark.
  MakeFiles({"caf\xC3\xA9.ans", "caf\xE9.ans"});
  Queue({kPageDown, kEscape});
  Select();
  std::vector<std::string> files = {shown[4], shown[5]};
  // Sorted here so that the test does not depend on the order in which the selector lists the two.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"caf?.ans", "caf\x82.ans"}));
}

TEST_F(FileSelectorTest, LongNamesShowCutAndAreUsedWhole) {
  MakeFiles({"a-very-long-picture-name.ans"});
  Queue({kPageDown, kEnter});
  const FileChoice choice = Select();
  // The first 4 characters, a tilde and the last 9 make 14, which leaves one of the slot's 15
  // cells blank.
  EXPECT_EQ(shown[4], "a-ve~-name.ans");
  EXPECT_EQ(wholeName, "a-very-long-picture-name.ans") << "the highlighted entry, whole, under the list";
  EXPECT_EQ(choice.path, Folder(art) + "a-very-long-picture-name.ans");
}

TEST_F(FileSelectorTest, TheWholeNameUnderTheListFollowsTheHighlight) {
  // The two names differ only near their end, which the cut form keeps: both can still be told
  // apart in the list.
  MakeFiles({"recovered-20261218-115700-unnamed-page1.bin", "recovered-20261218-115700-unnamed-page2.bin"});
  const struct {
    std::vector<uint16_t> keys;
    std::string whole;
  } cases[] = {
      {{kEscape}, "[/]"},
      {{kDown, kDown, kEscape}, "."},
      {{kPageDown, kEscape}, "recovered-20261218-115700-unnamed-page2.bin"},
      {{kPageDown, kUp, kEscape}, "recovered-20261218-115700-unnamed-page1.bin"},
  };
  for (const auto& c : cases) {
    for (const uint16_t key : c.keys) editor.platform.keyboard.Push(key);
    Select();
    EXPECT_EQ(wholeName, c.whole) << "after " << c.keys.size() << " keys";
    EXPECT_EQ(Shown(6)[4], "reco~page1.bin");
    EXPECT_EQ(Shown(6)[5], "reco~page2.bin");
  }
}

}  // namespace
}  // namespace vx
