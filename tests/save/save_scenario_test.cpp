/*
 * Drives the save command, the file name prompt, the exit question and the warnings about lost
 * cells through the editor as a user would. A test queues keys on a fake keyboard, lets the editor
 * use them up, then compares the files written, the screen rows, the recorded tones and the page's
 * state. Queuing does nothing by itself: the keys are read when the main loop runs or when a
 * prompt is called directly, so they must stand in the order the prompts ask for them. Text that
 * is on the screen only while a prompt waits is caught by the keyboard's onWait hook, which picks
 * its moment by the number of keys still pending.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/colours.h"
#include "core/widgets.h"
#include "formats/save_test_support.h"
#include "formats/xbin.h"
#include "other_user.h"
#include "platform/key_codes.h"
#include "save/file_naming.h"
#include "save/save.h"
#include "test_editor.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using testing::EditorOptions;
using testing::InFolder;
using testing::ReadFile;
using testing::Shown;
using testing::TestEditor;
using testing::WriteFile;

// The first tone ends a save that was made, the second one that was refused, cancelled or failed.
// Most checks look at the last tone, so earlier ones do not disturb them.
constexpr RecordedTone kBeep{500, 100}, kErrorBeep{100, 200};

// Queues keys and typed text, then runs the main loop until every key is used.
class Session {
 public:
  explicit Session(EditorOptions options = {}) : test(options) {}

  // Returns the session so that a whole dialogue reads as one chain. The key is only queued here;
  // Run or RowAtLastKey makes the editor read it.
  Session& Key(uint16_t code) {
    test.platform.keyboard.Push(code);
    return *this;
  }
  // The cast keeps characters above 7Fh from turning negative before they become a key code.
  Session& Letter(char c) { return Key(keys::CharacterKey(static_cast<uint8_t>(c))); }
  Session& Text(std::string_view text) {
    test.platform.keyboard.Type(text);
    return *this;
  }
  Session& Enter() { return Key(keys::kEnter); }
  Session& Escape() { return Key(keys::kEscape); }
  // A command that asks questions reads its answers within one pass, so the queue is looked at
  // only between passes. A key too many is not lost: it reaches the editor as its next command or
  // as drawing.
  void Run() {
    while (test.platform.keyboard.Pending() != 0) RunLoopPass(test.editor, 0);
  }

  // Draws cells straight into the page, as editing would, and marks it modified.
  Session& Draw(int column, int line, std::string_view text, uint8_t attribute = 0x07) {
    // The column advances without wrapping, so the caller keeps the text inside the line: at
    // column 79 there is room for one character.
    for (char c : text) CellAt(test.editor, column++, line) = Cell{static_cast<uint8_t>(c), attribute};
    // Writing through CellAt does not go through the editor's own input, so the flag is set by
    // hand. Without it the exit question would not come up.
    MarkModified(test.editor);
    return *this;
  }
  // Gives a full path, so a test using it does not depend on the working directory. Tests that
  // type bare names enter the folder with InFolder first.
  std::string Path(const std::string& name) const { return (test.folder.Path() / name).string(); }
  // The text of screen row `row` seen while the program waited for the last queued key.
  std::string RowAtLastKey(int row) {
    std::string seen;
    // The hook a test may have set is put aside and comes back after the run; it is not called in
    // between.
    std::function<void()> previous = std::move(test.platform.keyboard.onWait);
    test.platform.keyboard.onWait = [this, row, &seen] {
      // The hook runs before the key is taken, so one pending key means the last one is still to
      // be read. In most tests that is the space that dismisses the message, and the row is read
      // before it disappears.
      if (test.platform.keyboard.Pending() != 1) return;
      seen = test.ScreenText(row);
      rowStartAtLastKey = test.ScreenCell(0, row);
    };
    Run();
    // The lambda holds a reference to the local string, so it must leave the keyboard before this
    // method returns.
    test.platform.keyboard.onWait = std::move(previous);
    return seen;
  }
  const std::vector<RecordedTone>& Tones() const { return test.platform.speaker.tones; }
  PageInfo& Page() { return test.editor.CurrentPageInfo(); }

  TestEditor test;
  // Leftmost cell of the row RowAtLastKey watched, kept for its attribute. It means nothing until
  // that method has run.
  Cell rowStartAtLastKey;
};

TEST(SaveCommand, SavesAnAnsiFileAndReportsIt) {
  Session s;
  s.Draw(0, 0, "AB");
  const std::string path = s.Path("pic.ans");
  // The keys in order: open the format bar, choose Ansi, accept the preparation and the line
  // length with Enter, type the name, then dismiss the report with the space.
  s.Key(keys::Alt('s')).Letter('A').Enter().Enter().Text(path).Enter().Key(keys::kSpace);
  const std::string message = s.RowAtLastKey(24);
  EXPECT_EQ(s.rowStartAtLastKey.attribute, 0x04);
  EXPECT_EQ(Shown(ReadFile(path)), Shown("\x1b[0mAB\r\n\x1b[0m\x1a"));
  // The report fills the whole row. Its fixed part is 21 characters, so a path of 40 is followed
  // by 80 - 40 - 21 = 19 blanks. The path must not exceed 59 characters, as the subtraction is
  // unsigned.
  EXPECT_EQ(message, (path + " saved, with 1 lines.").append(80 - path.size() - 21, ' '));
  EXPECT_EQ(s.Page().modified, 0);
  EXPECT_EQ(s.test.State().currentFileName, path);
  EXPECT_EQ(s.Tones().back(), kBeep);
  EXPECT_EQ(s.test.ScreenText(0).substr(0, 10), "(  1,   1)") << "the status line is back";
}

// In iCE mode attribute bit 7 is a bright background: empty cells with it are
// drawn, not skipped.
TEST(SaveCommand, AnIceSaveDrawsEmptyCellsOnBrightBackgrounds) {
  Session s;
  ToggleBlinkMode(s.test.editor);
  s.Draw(0, 0, "A").Draw(4, 0, "B");
  // Character 0 with attribute 87h: bit 7 gives the bright background, the rest is the usual 07h.
  // The three cells must appear as ESC[5m and three spaces; skipping them would lose the
  // background.
  for (int column = 1; column < 4; ++column) CellAt(s.test.editor, column, 0) = Cell{0, 0x87};
  const std::string path = s.Path("ice.ans");
  s.Key(keys::Alt('s')).Letter('a').Enter().Enter().Text(path).Enter().Key(keys::kSpace).Run();
  EXPECT_EQ(Shown(ReadFile(path)), Shown("\x1b[0mA\x1b[5m   \x1b[0mB\r\n\x1b[0m\x1a"));
}

TEST(SaveCommand, TheAnsiQuestionsShapeTheFile) {
  Session s;
  s.Draw(0, 0, std::string(40, 'a'));
  const std::string path = s.Path("long.ans");
  // C answers the preparation question without Enter, while the line length needs one. The typed 5
  // is below the smallest length and becomes 32.
  s.Key(keys::Alt('s')).Letter('a').Letter('c').Letter('5').Enter().Text(path).Enter().Key(keys::kSpace).Run();
  AnsiOptions options;
  options.preparation = VideoPreparation::ClearScreen;
  options.maxLineLength = 32;
  testing::TestPage page(1);
  page.Put(0, 0, std::string(40, 'a'));
  // The expected file comes from the writer itself, given the options the answers should lead to,
  // so this checks the questions and not the ANSI encoding. The rectangle is left, top, right,
  // bottom, with both ends included.
  EXPECT_EQ(Shown(ReadFile(path)), Shown(WriteAnsi(page.View(), {0, 0, 79, 0}, options)));
}

TEST(SaveCommand, SavesABinaryFile) {
  Session s;
  s.Draw(0, 0, "Hi", 0x1E).Draw(79, 2, "z");
  const std::string path = s.Path("pic");
  s.Key(keys::Alt('s')).Letter('B').Text(path).Enter().Key(keys::kSpace).Run();
  const std::string file = ReadFile(path + ".BIN");
  ASSERT_EQ(file.size(), 3u * 160);
  // The length is given because the text holds a zero byte, where the string would otherwise end.
  // The last two bytes are the untouched third cell: character 0, attribute 07h.
  EXPECT_EQ(file.substr(0, 6), std::string("H\x1ei\x1e\0\x07", 6));
  // Column 79 begins 79 * 2 = 158 bytes into its line.
  EXPECT_EQ(file.substr(2 * 160 + 158), "z\x07");
  EXPECT_EQ(s.test.State().currentFileName, path + ".BIN");
}

// The format bar offers XBin after the others; X saves one, non-blink in iCE
// mode, as wide as the page.
TEST(SaveCommand, SavesAnXBinFromTheBarsLastEntry) {
  Session s;
  ToggleBlinkMode(s.test.editor);
  s.Draw(0, 0, "Hi", 0x9E).Draw(79, 2, "z");
  const std::string path = s.Path("pic");
  // The bar is opened once just to be read: Escape is the last key, so the row is caught while the
  // bar waits for it, and nothing is saved.
  s.Key(keys::Alt('s')).Escape();
  const std::string bar = "Ansi  AsciI  Binary  Pascal  C  @PCBoard   COM  ASM  XBin  ESC";
  EXPECT_EQ(s.RowAtLastKey(24), bar + std::string(80 - bar.size(), ' '));
  s.Key(keys::Alt('s')).Letter('x').Text(path).Enter().Key(keys::kSpace).Run();
  testing::TestPage page(3);
  page.Put(0, 0, "Hi", 0x9E).Put(79, 2, "z");
  formats::WriteOptions options;
  options.iceColours = true;
  EXPECT_EQ(Shown(ReadFile(path + ".XB")), Shown(xbin::Write(page.View(), {0, 0, 79, 2}, options)));
  EXPECT_EQ(s.test.State().currentFileName, path + ".XB");
}

TEST(SaveCommand, SavesAPascalExportWithItsIdentifier) {
  Session s;
  s.Draw(0, 0, "A");
  const std::string path = s.Path("logo.pas");
  s.Key(keys::Alt('s')).Letter('p');
  s.Text("LOGO").Enter().Text(path).Enter();
  s.Key(keys::kSpace).Run();
  testing::TestPage page(1);
  page.Put(0, 0, "A");
  const std::string file = ReadFile(path);
  // The whole file is compared with the writer's output, and its beginning with literal text
  // below, so a change in the writer's header does not slip through by changing both sides.
  EXPECT_EQ(file, WritePascal(page.View(), {0, 0, 79, 0}, "LOGO"));
  const std::string header =
      "{ Image Saved In VELLUMAX v1.2}\r\n\r\nConst\r\n     LOGO_WIDTH = 80;\r\n     LOGO_DEPTH = 1;\r\n";
  EXPECT_EQ(file.substr(0, header.size()), header);
}

TEST(SaveCommand, TheIdentifierDefaultsAndTheFormatsOfTheMenu) {
  struct Case {
    uint16_t key;
    const char* extension;
    const char* start;
  };
  // ASM is chosen with M, since A already stands for Ansi. One key is lower case and one upper
  // case, and both are taken.
  const Case cases[] = {
      {keys::CharacterKey('c'), ".C", "/* Image Saved In VELLUMAX v1.2 */\r\n\r\n#define VELLUMAX_IMAGE_WIDTH =80;"},
      {keys::CharacterKey('M'), ".ASM", "; Image Saved In VELLUMAX v1.2\r\n\r\nVELLUMAX_IMAGE_WIDTH EQU 80\r\n"},
  };
  for (const Case& c : cases) {
    Session s;
    s.Draw(0, 0, "A");
    const std::string path = s.Path("export");
    // The first Enter leaves the identifier field as it is, so the default name must turn up in
    // the file.
    s.Key(keys::Alt('s')).Key(c.key).Enter().Text(path).Enter().Key(keys::kSpace).Run();
    const std::string file = ReadFile(path + c.extension);
    EXPECT_EQ(file.substr(0, std::string(c.start).size()), c.start);
  }
}

TEST(SaveCommand, PcBoardIsTheAtKeyAndComReportsItsRows) {
  Session s;
  s.Draw(0, 0, "x", 0x8E);
  // The key code's low byte, 40h, is the character "@". The cell's attribute 8Eh appears in the
  // file as the code @X8E.
  s.Key(keys::Alt('s')).Key(0x0340).Text(s.Path("p")).Enter().Key(keys::kSpace).Run();
  EXPECT_EQ(ReadFile(s.Path("p.PCB")).substr(0, 5), "@X8Ex");

  s.Key(keys::Alt('s')).Letter('o').Text(s.Path("view")).Enter().Key(keys::kSpace);
  // One drawn row is still reported as 26 lines: the COM report does not count the lines of the
  // picture as the other formats' reports do.
  const std::string message = s.RowAtLastKey(24);
  EXPECT_EQ(ReadFile(s.Path("view.COM")).size(), 4557u);
  const std::string report = s.Path("view.COM") + " saved, with 26 lines.";
  EXPECT_EQ(message.substr(0, report.size()), report);
}

TEST(SaveCommand, EnterTakesTheDefaultMethodButNotOneWithoutAWriter) {
  Session s;
  s.Draw(0, 0, "A");
  // OBJ can be set as the default although it cannot be saved. Enter on it beeps and leaves the
  // bar open, so the next key, I, still chooses a format.
  s.test.editor.config.defaultSaveMethod = formats::kObjFormat.settingsNumber;
  s.Key(keys::Alt('s')).Enter().Letter('i').Text(s.Path("t")).Enter().Key(keys::kSpace).Run();
  // The first tone is checked, not the last, because the ASCII save that follows beeps as well.
  EXPECT_EQ(s.Tones().front(), kErrorBeep) << "Enter on OBJ";
  EXPECT_EQ(ReadFile(s.Path("t.ASC")), "A\r\n\x1a");

  s.test.editor.config.defaultSaveMethod = formats::kBinaryFormat.settingsNumber;
  // Enter on the number pad has a key code of its own and must take the default too.
  s.Key(keys::Alt('s')).Key(keys::kPadEnter).Text(s.Path("t")).Enter().Key(keys::kSpace).Run();
  EXPECT_EQ(ReadFile(s.Path("t.BIN")).size(), 160u);
}

// A save's file name gets the extension its format's own setting holds: the
// factory settings give each format the extension of its files, COM (which
// has no setting) its own.
TEST(SaveCommand, EachFormatTakesTheExtensionOfItsOwnSetting) {
  ConfigRecord config{};
  ResetConfig(config);
  for (const formats::FileFormat* format : formats::FileFormats()) {
    // A format that names no extension gives nothing to compare with.
    if (format->extensions.empty()) continue;
    std::string expected(format->extensions.front());
    std::transform(expected.begin(), expected.end(), expected.begin(), [](char c) { return std::toupper(c); });
    EXPECT_EQ(FormatExtension(config, *format), expected) << format->name;
  }
}

TEST(SaveCommand, EscapeAnywhereSavesNothing) {
  using Keys = std::vector<uint16_t>;
  const uint16_t a = keys::CharacterKey('a'), p = keys::CharacterKey('p');
  // Escape is pressed at each stop in turn: the bar, the ANSI preparation, the line length and the
  // name with a letter already typed, then Pascal's identifier and its file name.
  const Keys cases[] = {
      {keys::kEscape},
      {a, keys::kEscape},
      {a, keys::kEnter, keys::kEscape},
      {a, keys::kEnter, keys::kEnter, keys::CharacterKey('x'), keys::kEscape},
      {p, keys::kEscape},
      {p, keys::kEnter, keys::kEscape},
  };
  // The loop variable does not hide the namespace of the same name: before "::" the compiler looks
  // only for namespaces and types, so keys::Alt still works below.
  for (const Keys& keys : cases) {
    Session s;
    s.Draw(0, 0, "A");
    s.Key(keys::Alt('s'));
    for (uint16_t key : keys) s.Key(key);
    s.Run();
    EXPECT_EQ(s.Tones().back(), kErrorBeep);
    EXPECT_EQ(s.Page().modified, 1);
    // Only the settings file may be in the folder, so a picture, a backup or a temporary file left
    // behind would fail here.
    for (const auto& entry : fs::directory_iterator(s.test.folder.Path())) {
      EXPECT_EQ(entry.path().filename(), "vellumax.cfg");
    }
  }
}

TEST(SaveCommand, AWideCanvasRefusesTheEightyColumnFormats) {
  EditorOptions wide;
  // The setting is made through the configure hook of the editor's options, which hands it the
  // settings record, and not on an editor already in use.
  wide.configure = [](ConfigRecord& record) { record.screenWidth = 1; };
  for (char format : {'a', 'i', 'o'}) {
    Session s(wide);
    s.Draw(0, 0, "A");
    // The refusal comes right after the format key, before any name is asked for, and the space
    // dismisses it.
    s.Key(keys::Alt('s')).Letter(format).Key(keys::kSpace);
    const std::string refusal = "Can't Save That Format With More Than 80 Columns.            ";
    EXPECT_EQ(s.RowAtLastKey(24), refusal + std::string(80 - refusal.size(), ' '));
    EXPECT_EQ(s.Tones().back(), kErrorBeep);
  }
  Session s(wide);
  s.Draw(150, 1, "W");
  s.Key(keys::Alt('s')).Key(0x0340).Key(keys::kSpace).Run();
  EXPECT_EQ(s.Tones().back(), kErrorBeep) << "PCBoard";
  s.Key(keys::Alt('s')).Letter('b').Text(s.Path("wide")).Enter().Key(keys::kSpace).Run();
  EXPECT_EQ(ReadFile(s.Path("wide.BIN")).size(), 2u * 320);
}

TEST(SaveCommand, TheSavedExtent) {
  struct Case {
    uint8_t ansiLength;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*draw)(Session&);
    size_t lines;
  };
  const Case cases[] = {
      {2, [](Session& s) { s.Draw(0, 0, "A"); }, 1},
      {2, [](Session& s) { MarkModified(s.test.editor); }, 1000},
      {2, [](Session& s) { CellAt(s.test.editor, 40, 7).attribute = 0x17; }, 8},
      {1, [](Session& s) { s.Draw(0, 0, "A"); }, 1000},
      {3, [](Session& s) { s.test.State().cursorLine = 11; }, 12},
  };
  for (const Case& c : cases) {
    Session s;
    s.test.editor.config.ansiLength = c.ansiLength;
    c.draw(s);
    s.Key(keys::Alt('s')).Letter('b').Text(s.Path("x")).Enter().Key(keys::kSpace).Run();
    EXPECT_EQ(ReadFile(s.Path("x.BIN")).size(), c.lines * 160) << int(c.ansiLength);
  }
}

TEST(SavePicture, ABlockSavesItsRectangle) {
  Session s;
  s.Draw(5, 3, "in the block").Draw(0, 3, "out");
  EditorState& state = s.test.State();
  state.blockLeft = 24;  // corners in any order
  state.blockRight = 5;
  state.blockTop = 4;
  state.blockBottom = 3;
  // SavePicture is called directly here, without Alt+S, so the first key queued is already the
  // answer to the format bar.
  s.Letter('i').Text(s.Path("block")).Enter();
  EXPECT_EQ(SavePicture(s.test.editor, SaveScope::Block), 2);
  // Columns 5 to 24 are 20 wide: the 12 letters are padded with 8 blanks, and the empty second
  // line is 20 blanks. "out" ends at column 2 and stays outside.
  EXPECT_EQ(ReadFile(s.Path("block.ASC")), "in the block        \r\n" + std::string(20, ' ') + "\r\n\x1a");
  EXPECT_EQ(s.Page().modified, 1) << "the block save clears the flag itself";
}

TEST(SaveCommand, AppendsTheSauceRecordWhenThePageAsksForIt) {
  Session s;
  s.Draw(0, 0, "AB");
  s.Page().useSauce = 1;
  // The count claims two comment lines, but the page holds none.
  s.Page().sauce.bytes[sauce::kComments] = 2;
  const std::string path = s.Path("sauced.ans");
  s.Key(keys::Alt('s')).Letter('A').Enter().Enter().Text(path).Enter().Key(keys::kSpace).Run();
  const std::string file = ReadFile(path);
  // The picture takes 13 bytes: two ESC[0m of 4 each, "AB", CR LF and the 1Ah. The 128-byte record
  // follows it.
  ASSERT_EQ(file.size(), 13u + 128);
  EXPECT_EQ(file[12], '\x1a');
  // The save fills in the page's own record, so the file's copy must equal it byte for byte, the
  // date and sizes included.
  const SauceRecord& record = s.Page().sauce;
  EXPECT_EQ(file.substr(13), std::string(reinterpret_cast<const char*>(record.bytes.data()), 128));
  EXPECT_EQ(file.substr(13, 7), "SAUCE00");
  const SauceDate today = LocalDate();
  // Eight digits and the closing zero.
  char date[9];
  std::snprintf(date, sizeof date, "%04d%02d%02d", today.year, today.month, today.day);
  EXPECT_EQ(file.substr(13 + sauce::kDate, 8), date);
  // The size counts what precedes the record, the 1Ah included. The two fields after it hold the
  // width in columns and the number of lines.
  EXPECT_EQ(file[13 + sauce::kFileSize], 13);
  EXPECT_EQ(file[13 + sauce::kTInfo1], 80);
  EXPECT_EQ(file[13 + sauce::kTInfo2], 1);
  EXPECT_EQ(file[13 + sauce::kComments], 0) << "a count without its comment lines is written as none";
}

// A save that cannot be made says why on the bottom row and waits for a key;
// the error beep follows, and the page, its flag, the old files and the current
// file name stay as they were.
TEST(SaveCommand, AFailedSaveSaysWhyAndKeepsEverything) {
  struct Case {
    const char* typed;  // in the test's folder
    const char* reason;
  };
  const Case cases[] = {
      {"PIC.ANS", "its backup name is not a regular file"},  // PIC.BAK is a folder
      {"FOLDER.ANS", "it is a folder"},
      {"missing/x.asc", "no such folder"},
      {"PIC.ANS/x.asc", "a part of the path is not a folder"},
      {"fifo.asc", "it is not a regular file"},
  };
  for (const Case& c : cases) {
    Session s;
    s.Draw(0, 0, "new");
    const fs::path& dir = s.test.folder.Path();
    WriteFile(s.Path("PIC.ANS"), "previous picture");
    // The folder in the backup's place has something in it, so it cannot be removed as an empty
    // one could.
    fs::create_directories(dir / "PIC.BAK" / "inside");
    fs::create_directory(dir / "FOLDER.ANS");
    // Opening a fifo for writing blocks until someone reads from it. A save that did not check the
    // file type first would hang here.
    ASSERT_EQ(mkfifo((dir / "fifo.asc").c_str(), 0600), 0);
    s.test.State().currentFileName = "earlier.ans";
    s.Key(keys::Alt('s')).Letter('I').Text(s.Path(c.typed)).Enter().Key(keys::kSpace);
    const std::string expected = s.Path(c.typed) + " not saved: " + c.reason + ".";
    // FileMessage shortens a name too long for the row. The limit of 80 keeps the unsigned count
    // of blanks from wrapping: a full message of 95 characters gives 80 - 80 = 0.
    EXPECT_EQ(s.RowAtLastKey(24), FileMessage(s.Path(c.typed), std::string(" not saved: ") + c.reason + ".") +
                                      std::string(80 - std::min<size_t>(expected.size(), 80), ' '))
        << c.typed;
    EXPECT_EQ(s.rowStartAtLastKey.attribute, 0x04);
    EXPECT_EQ(s.Tones().back(), kErrorBeep);
    EXPECT_EQ(ReadFile(s.Path("PIC.ANS")), "previous picture");
    EXPECT_TRUE(fs::is_directory(dir / "FOLDER.ANS"));
    EXPECT_EQ(fs::status(dir / "fifo.asc").type(), fs::file_type::fifo);
    EXPECT_EQ(s.Page().modified, 1);
    EXPECT_EQ(s.test.State().currentFileName, "earlier.ans");
    EXPECT_EQ(s.test.ScreenCell(0, 1).character, 'n') << "the picture is back";
  }
}

// A full disk: a small file system of its own where the test may mount one
// (root), else a file-size limit in a child process, which fails the same write.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& where) : where_(where) {
    fs::create_directory(where_);
    // Mounting needs rights the test may not have. The outcome is remembered, as it decides which
    // way the test goes and whether there is anything to unmount.
    mounted_ = mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=16k") == 0;
  }
  ~SmallDisk() {
    // The test's folder cannot be removed while a file system is mounted inside it. The test
    // declares the disk after the session, so this runs first.
    if (mounted_) umount(where_.c_str());
  }
  // A copy would unmount the same folder a second time.
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  fs::path where_;
  bool mounted_ = false;
};

TEST(SaveCommand, AFullDiskSaysSo) {
  Session s;
  // Text on the last line makes the binary file 1000 * 160 = 160,000 bytes, far beyond the 16k
  // disk and the 1000-byte limit.
  s.Draw(0, 999, "bottom");
  SmallDisk disk(s.test.folder.Path() / "disk");
  const std::string path = s.Path("disk/big");
  if (disk.Mounted()) {
    s.Key(keys::Alt('s')).Letter('b').Text(path).Enter().Key(keys::kSpace);
    EXPECT_EQ(s.RowAtLastKey(24).substr(0, path.size() + 33), path + ".BIN not saved: the disk is full.");
    EXPECT_EQ(s.Tones().back(), kErrorBeep);
    EXPECT_FALSE(fs::exists(path + ".BIN"));
    EXPECT_TRUE(fs::is_empty(s.test.folder.Path() / "disk")) << "no temporary file is left";
    return;
  }
  // The child's message comes back through a pipe.
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  // The size limit would stay with the process for good, so it is set in a child, which has its
  // own copy of the session and its keys.
  const pid_t child = fork();
  if (child == 0) {
    // By default this signal ends the process. With it ignored, the write returns an error, and
    // the save can report it.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit small{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &small);
    s.Key(keys::Alt('s')).Letter('b').Text(path).Enter().Key(keys::kSpace);
    const std::string row = s.RowAtLastKey(24);
    // _exit runs no destructors, so the child does not clear away the folder the parent still
    // uses. The exit status only tells whether the row went through the pipe.
    _exit(write(channel[1], row.data(), row.size()) == static_cast<ssize_t>(row.size()) ? 0 : 1);
  }
  // With the parent's own write end closed, the read below ends even if the child dies without
  // sending anything.
  close(channel[1]);
  char row[80] = {};
  EXPECT_EQ(read(channel[0], row, sizeof row), 80);
  close(channel[0]);
  // The child is finished before the folder is looked at.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(std::string(row, path.size() + 38), path + ".BIN not saved: the file is too large.");
  EXPECT_FALSE(fs::exists(path + ".BIN"));
}

TEST(SaveCommand, AFolderWithoutWriteRightsSaysSo) {
  Session s;
  s.Draw(0, 0, "A");
  const fs::path locked = s.test.folder.Path() / "locked";
  fs::create_directory(locked);
  // The other user has to be able to pass through the test's folder, or the save would fail before
  // it reaches the locked one.
  chmod(s.test.folder.Path().c_str(), 0755);
  // Reading and entering are allowed, writing is not.
  chmod(locked.c_str(), 0555);
  const std::string path = (locked / "pic.asc").string();
  // Root may write regardless of these rights, so the save runs as an unprivileged user and hands
  // back the row it saw.
  const std::string row = testing::AsUnprivilegedUser([&] {
    s.Key(keys::Alt('s')).Letter('i').Text(path).Enter().Key(keys::kSpace);
    return s.RowAtLastKey(24);
  });
  EXPECT_EQ(row.substr(0, path.size() + 39), path + " not saved: the folder is not writable.");
  EXPECT_FALSE(fs::exists(path));
}

TEST(SaveFileName, TheOverwriteQuestion) {
  struct Case {
    std::vector<uint16_t> answer;
    bool written;
  };
  // Enter means yes, as Y does; Escape means no, as N does. Other keys, such as x, q or the space,
  // are passed over and the question keeps waiting.
  const Case cases[] = {
      {{keys::kEnter}, true},
      {{keys::CharacterKey('Y')}, true},
      {{keys::CharacterKey('x'), keys::kSpace, keys::CharacterKey('y')}, true},
      {{keys::kEscape}, false},
      {{keys::CharacterKey('N')}, false},
      {{keys::CharacterKey('q'), keys::CharacterKey('n')}, false},
  };
  for (const Case& c : cases) {
    Session s;
    // In this mode an existing file is asked about, not kept as a backup, so no PIC.BAK may appear
    // below.
    s.test.editor.config.backupFormat = static_cast<uint8_t>(BackupMode::OverWrite);
    s.Draw(0, 0, "new");
    const std::string path = s.Path("PIC.ASC");
    WriteFile(path, "old");
    s.Key(keys::Alt('s')).Letter('i').Text(path).Enter();
    for (uint16_t key : c.answer) s.Key(key);
    // Only the cases that write end in a report that waits for a key.
    if (c.written) s.Key(keys::kSpace);
    s.Run();
    EXPECT_EQ(ReadFile(path), c.written ? "new\r\n\x1a" : "old");
    EXPECT_FALSE(fs::exists(s.Path("PIC.BAK")));
  }
}

TEST(SaveFileName, TheQuestionAsksOnTheBottomRow) {
  TestEditor test;
  test.editor.config.backupFormat = 0;
  // The name is typed without an extension, yet a.ANS is found: the extension is added before the
  // question is decided.
  WriteFile((test.folder.Path() / "a.ANS").string(), "old");
  test.platform.keyboard.Type((test.folder.Path() / "a").string());
  test.platform.keyboard.Push({keys::kEnter, keys::kEscape});
  std::string question;
  test.platform.keyboard.onWait = [&] {
    // One pending key is the Escape that answers the question, so the question is on the screen at
    // this point.
    if (test.platform.keyboard.Pending() == 1) question = test.ScreenText(24);
  };
  EXPECT_FALSE(AskSaveFileName(test.editor, formats::kAnsiFormat));
  EXPECT_EQ(question, "File Exists, Overwrite (Y/N)?" + std::string(51, ' '));
}

TEST(SaveFileName, BackupFileReplacesTheOldBackup) {
  Session s;
  s.Draw(0, 0, "new");
  WriteFile(s.Path("PIC.ASC"), "previous");
  WriteFile(s.Path("PIC.BAK"), "older");
  // No mode is set, so the factory one applies: the old picture moves to PIC.BAK in place of the
  // older backup, and no question is asked.
  s.Key(keys::Alt('s')).Letter('i').Text(s.Path("PIC.ASC")).Enter().Key(keys::kSpace).Run();
  EXPECT_EQ(ReadFile(s.Path("PIC.ASC")), "new\r\n\x1a");
  EXPECT_EQ(ReadFile(s.Path("PIC.BAK")), "previous");
}

TEST(SaveFileName, SequentialBackupWritesTheNextNumberedName) {
  Session s;
  InFolder here(s.test.folder.Path());
  s.test.editor.config.backupFormat = static_cast<uint8_t>(BackupMode::SequentialBackup);
  s.test.editor.config.guessFileName = 1;
  s.Draw(0, 0, "new");
  WriteFile("PIC.ASC", "the picture");
  // Number 000 is taken, so the first save must go to 001. PIC.ASC itself is never written in this
  // mode.
  WriteFile("PIC.000", "first");
  s.Key(keys::Alt('s')).Letter('i').Text("PIC.ASC").Enter().Key(keys::kSpace).Run();
  EXPECT_EQ(ReadFile("PIC.001"), "new\r\n\x1a");
  EXPECT_EQ(s.test.State().currentFileName, "PIC.001");
  // The guess goes back to the base name and its extension: the next number.
  s.Key(keys::Alt('s')).Letter('i').Enter().Key(keys::kSpace).Run();
  EXPECT_EQ(ReadFile("PIC.002"), "new\r\n\x1a");
  EXPECT_EQ(ReadFile("PIC.ASC"), "the picture");
  EXPECT_EQ(ReadFile("PIC.000"), "first");
}

TEST(SaveFileName, WithAllThousandNumbersTakenTheFirstIsReplaced) {
  TestEditor test;
  test.editor.config.backupFormat = static_cast<uint8_t>(BackupMode::SequentialBackup);
  const fs::path& dir = test.folder.Path();
  WriteFile((dir / "PIC.ANS").string(), "picture");
  // Takes every number from 000 to 999, so the search for a free one has to give up.
  for (int number = 0; number < 1000; ++number) WriteFile(SequentialFileName((dir / "PIC.ANS").string(), number), "");
  test.platform.keyboard.Type((dir / "PIC.ANS").string());
  test.platform.keyboard.Push(keys::kEnter);
  const auto target = AskSaveFileName(test.editor, formats::kAnsiFormat);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->path, (dir / "PIC.000").string());
  // The replaced file gets no backup of its own.
  EXPECT_TRUE(target->backupPath.empty());
}

TEST(SaveFileName, TypingGuessingAndEditing) {
  struct Case {
    const char* current;
    bool guess;
    std::vector<uint16_t> keys;
    const char* expected;  // relative to the folder
  };
  // Some cases traced: three backspaces on "Logo.ans" leave "Logo.", whose bare dot counts as an
  // extension, so none is added. Left does not move within the name, so the b typed after it lands
  // behind the space: "a b". Backspace in an empty field does nothing, and the c is typed and
  // removed, which leaves "d".
  const uint16_t backspace = keys::kBackspace;
  // The guess is the file where it was opened ("elsewhere" is another folder),
  // never a second file in the current one.
  const Case cases[] = {
      {"elsewhere/Logo.final.ans", true, {}, "elsewhere/Logo.final.ans"},
      {"elsewhere/Logo.final.txt", true, {}, "elsewhere/Logo.final.ANS"},
      {"Logo.ans", true, {backspace, backspace, backspace}, "Logo."},
      {"", true, {keys::CharacterKey('a'), keys::kSpace, keys::kLeft, keys::CharacterKey('b')}, "a b.ANS"},
      {"", true, {backspace, keys::CharacterKey('c'), backspace, keys::CharacterKey('d')}, "d.ANS"},
      {"elsewhere/caf\xC3\xA9.ans", true, {}, "elsewhere/caf\xC3\xA9.ans"},
  };
  for (const Case& c : cases) {
    TestEditor test;
    // The names are relative, and the expected paths are too, so the test has to work from inside
    // the folder.
    InFolder here(test.folder.Path());
    fs::create_directory("elsewhere");
    test.editor.state.currentFileName = c.current;
    test.editor.config.guessFileName = c.guess ? 1 : 0;
    for (uint16_t key : c.keys) test.platform.keyboard.Push(key);
    test.platform.keyboard.Push(keys::kEnter);
    const auto target = AskSaveFileName(test.editor, formats::kAnsiFormat);
    ASSERT_TRUE(target) << c.current;
    EXPECT_EQ(target->path, c.expected) << c.current;
    // None of these files exists yet, so there is nothing to back up.
    EXPECT_TRUE(target->backupPath.empty());
  }
}

// Names are POSIX names: spaces, and characters beyond ASCII stored in UTF-8
// as the system and other programs show them.
TEST(SaveCommand, SavesUnderTheNameAsTyped) {
  Session s;
  InFolder here(s.test.folder.Path());
  s.Draw(0, 0, "A");
  // 82h is the accented e in the DOS character set: one byte when typed and when shown on the
  // screen. The file name on disk has to hold it as the two UTF-8 bytes C3 A9.
  s.Key(keys::Alt('s')).Letter('i').Text("my picture \x82t\x82").Enter().Key(keys::kSpace);
  EXPECT_EQ(s.RowAtLastKey(24).substr(0, 39), "my picture \x82t\x82.ASC saved, with 1 lines.");
  EXPECT_EQ(ReadFile("my picture \xC3\xA9t\xC3\xA9.ASC"), "A\r\n\x1a");
  EXPECT_EQ(s.test.State().currentFileName, "my picture \xC3\xA9t\xC3\xA9.ASC");
}

TEST(SaveCommand, ALongPathSaves) {
  Session s;
  s.Draw(0, 0, "A");
  // Each part stays below the usual limit of 255 bytes for a single name, while the whole path is
  // far longer than a screen row.
  const fs::path deep = s.test.folder.Path() / std::string(120, 'd') / std::string(120, 'e');
  fs::create_directories(deep);
  const std::string path = (deep / (std::string(200, 'n') + ".asc")).string();
  s.Key(keys::Alt('s')).Letter('i').Text(path).Enter().Key(keys::kSpace);
  const std::string report = s.RowAtLastKey(24);
  EXPECT_EQ(ReadFile(path), "A\r\n\x1a");
  EXPECT_EQ(report.substr(0, 1), "\x11") << "the start of the name is cut off";
  // A shortened report keeps its end: the last letters of the name, the extension and the number
  // of lines stay readable.
  EXPECT_EQ(report.substr(report.size() - 30), "nnnnn.asc saved, with 1 lines.");
}

// Enter on no name would write a hidden file made of the extension alone
// (".ANS"): the field beeps and waits for a name.
TEST(SaveFileName, ANameIsNeeded) {
  for (const char* typed : {"", "art/"}) {
    TestEditor test;
    InFolder here(test.folder.Path());
    test.editor.state.currentFileName = "/elsewhere/Logo.ans";
    test.platform.keyboard.Type(typed);
    // Both Enters must be refused, each with a beep, and the field has to stay open in between.
    test.platform.keyboard.Push({keys::kEnter, keys::kEnter});
    // One backspace for each character typed, four for "art/", so that "x" is the whole name
    // afterwards.
    test.platform.keyboard.Type(std::string(std::string_view(typed).size(), '\b'));
    test.platform.keyboard.Type("x");
    test.platform.keyboard.Push(keys::kEnter);
    const auto target = AskSaveFileName(test.editor, formats::kAnsiFormat);
    ASSERT_TRUE(target) << typed;
    EXPECT_EQ(target->path, "x.ANS");
    EXPECT_EQ(test.platform.speaker.tones, (std::vector<RecordedTone>{kErrorBeep, kErrorBeep})) << typed;
    EXPECT_FALSE(fs::exists(".ANS"));
  }
}

TEST(AnsiQuestions, PreparationAndLineLength) {
  struct Case {
    const char* keys;  // "\r" is Enter, "\b" Backspace
    VideoPreparation preparation;
    uint16_t maxLineLength;
  };
  // The length is kept within 32 to 255: 5 becomes 32 and 999 becomes 255, but 0 stays 0, and N
  // gives 0 without Enter. Three digits fit the field, so 12345 is read as 123. An unknown letter,
  // like the x in "xN0", is ignored. Enter alone takes the default, here HomeCursor or 100.
  const Case cases[] = {
      {"c\r", VideoPreparation::ClearScreen, 100},   {"H5\r", VideoPreparation::HomeCursor, 32},
      {"n999\r", VideoPreparation::None, 255},     {"xN0\r", VideoPreparation::None, 0},
      {"\rn", VideoPreparation::HomeCursor, 0},     {"\r\r", VideoPreparation::HomeCursor, 100},
      {"c12345\r", VideoPreparation::ClearScreen, 123}, {"c99\b\b40\r", VideoPreparation::ClearScreen, 40},
  };
  for (const Case& c : cases) {
    TestEditor test;
    test.editor.config.defaultSavePreparation = 1;
    test.editor.config.defaultCharsPerLine = 100;
    for (const char* k = c.keys; *k != 0; ++k) {
      test.platform.keyboard.Push(*k == '\r' ? keys::kEnter : *k == '\b' ? keys::kBackspace : keys::CharacterKey(*k));
    }
    const auto options = AskAnsiOptions(test.editor);
    ASSERT_TRUE(options) << c.keys;
    EXPECT_EQ(options->preparation, c.preparation) << c.keys;
    EXPECT_EQ(options->maxLineLength, c.maxLineLength) << c.keys;
  }
}

TEST(SaveBlinker, AlternatesTwoGlyphsAndClears) {
  TestEditor test;
  uint16_t counter = 0;
  std::string seen;
  // 45 calls are enough to pass the point where the counter starts over.
  for (int row = 0; row < 45; ++row) {
    // The counter belongs to the caller and is advanced by the call. At 0 the cell is blank, from
    // 1 to 19 it shows the first glyph, from 20 to 39 the second, and 40 starts again at 1 without
    // another blank.
    SaveBlinker(test.editor, counter);
    seen.push_back(static_cast<char>(test.ScreenCell(40, 23).character));
  }
  EXPECT_EQ(seen[0], ' ');
  EXPECT_EQ(static_cast<uint8_t>(seen[1]), 0xF9);
  EXPECT_EQ(static_cast<uint8_t>(seen[19]), 0xF9);
  EXPECT_EQ(static_cast<uint8_t>(seen[20]), 0xFA);
  EXPECT_EQ(static_cast<uint8_t>(seen[39]), 0xFA);
  EXPECT_EQ(static_cast<uint8_t>(seen[40]), 0xF9) << "40 becomes 1";
  EXPECT_EQ(test.ScreenCell(40, 23).attribute, 0x0F);
  // Setting the counter to 0 is how a caller wipes the cell once it is done.
  counter = 0;
  SaveBlinker(test.editor, counter);
  EXPECT_EQ(test.ScreenCell(40, 23).character, ' ');
}

TEST(ExitQuestion, OffersToSaveAModifiedPage) {
  Session s;
  s.Draw(0, 0, "A");
  // Alt+X and its Enter come first, then Y to the question, B for binary and the name. No space
  // follows, as every queued key is used by these prompts.
  s.Key(keys::Alt('x')).Enter().Letter('y').Letter('b').Text(s.Path("exit")).Enter();
  bool asked = false;
  s.test.platform.keyboard.onWait = [&] {
    // The hook runs at every wait, and later prompts replace the text, so one sighting is
    // remembered.
    asked = asked || s.test.ScreenText(0).starts_with("Ansi Has Not Been Saved!  Save Now? (Y/N) : ");
  };
  s.Run();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(s.test.State().quitRequested);
  EXPECT_EQ(ReadFile(s.Path("exit.BIN")).size(), 160u);
  EXPECT_EQ(s.Page().modified, 1) << "this save leaves the flag alone";
}

TEST(ExitQuestion, TheAnswers) {
  struct Case {
    std::vector<uint16_t> keys;
    bool quits;
  };
  // Enter means no here, unlike at the overwrite question: the program quits without saving. Y
  // followed by Escape cancels the save, and with it the exit.
  const Case cases[] = {
      {{keys::kEscape}, false},
      {{keys::CharacterKey('n')}, true},
      {{keys::kEnter}, true},
      {{keys::CharacterKey('q'), keys::CharacterKey('N')}, true},
      {{keys::CharacterKey('Y'), keys::kEscape}, false},
  };
  for (const Case& c : cases) {
    Session s;
    s.Draw(0, 0, "A");
    s.Key(keys::Alt('x')).Enter();
    for (uint16_t key : c.keys) s.Key(key);
    std::string question;
    uint8_t letterAttribute = 0;
    s.test.platform.keyboard.onWait = [&] {
      // As long as all the answers are pending, the question has just been put up and none of them
      // is read.
      if (s.test.platform.keyboard.Pending() != c.keys.size()) return;
      question = s.test.ScreenText(0);
      // Column 37 is the Y of "(Y/N)", which is shown brighter.
      letterAttribute = s.test.ScreenCell(37, 0).attribute;
    };
    s.Run();
    EXPECT_EQ(s.test.State().quitRequested, c.quits);
    EXPECT_EQ(question, "Ansi Has Not Been Saved!  Save Now? (Y/N) : " + std::string(36, ' '));
    EXPECT_EQ(letterAttribute, 0x0F);
    EXPECT_EQ(s.Page().modified, 1);
  }
  Session clean;
  clean.Key(keys::Alt('x')).Enter().Run();
  EXPECT_TRUE(clean.test.State().quitRequested) << "an unmodified page asks nothing";
}

// Moves to page `page` with Alt+E, the digit typed once the prompt waits.
void GoToPage(Session& s, char page) {
  s.test.Later({keys::CharacterKey(static_cast<uint8_t>(page))});
  s.Key(keys::Alt('e')).Run();
  // The digit's character becomes the page number: '2' - '0' is 2. A failed ASSERT leaves only
  // this helper, and the calling test goes on.
  ASSERT_EQ(s.test.editor.pages.currentPage, page - '0');
}

// Leaving asks about the work on every page, each page shown while its question
// is on the top row, and stays on the page whose save did not happen.
TEST(ExitQuestion, AsksForEveryModifiedPageShowingIt) {
  struct Case {
    const char* name;
    bool pageOneModified;
    std::vector<uint16_t> answers;
    std::vector<std::string> asked;  // the first picture row while each question waits
    bool quits;
    int pageAfter;
  };
  const uint16_t n = keys::CharacterKey('n'), y = keys::CharacterKey('y');
  // The page number at the end of a case is compared only when the program does not quit, so the
  // zeros stand for nothing.
  const Case cases[] = {
      {"both pages declined", true, {n, n}, {"one", "two"}, true, 0},
      {"only page two modified", false, {keys::kEnter}, {"two"}, true, 0},
      {"escape at page two", true, {n, keys::kEscape}, {"one", "two"}, false, 2},
      {"page two's save cancelled", true, {n, y, keys::kEscape}, {"one", "two"}, false, 2},
      {"escape at page one", true, {keys::kEscape}, {"one"}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    // Page two is drawn first and page one is left current, so a question about page two shows
    // that the editor moved there by itself.
    GoToPage(s, '2');
    s.Draw(0, 0, "two");
    GoToPage(s, '1');
    if (c.pageOneModified) s.Draw(0, 0, "one");
    // Draw changes the page but not the screen, and the hook below reads the screen. Page two
    // needs no refresh, as the question brings it up.
    RefreshPicture(s.test.editor);
    s.Key(keys::Alt('x')).Enter();
    for (uint16_t key : c.answers) s.Key(key);
    std::vector<std::string> asked;
    s.test.platform.keyboard.onWait = [&] {
      if (s.test.ScreenText(0).starts_with("Ansi Has Not Been Saved!")) {
        const std::string shown = s.test.ScreenText(1).substr(0, 3);
        // The hook may run more than once while the same question waits, so a repeated sighting is
        // dropped.
        if (asked.empty() || asked.back() != shown) asked.push_back(shown);
      }
    };
    s.Run();
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(s.test.State().quitRequested, c.quits);
    if (!c.quits) {
      EXPECT_EQ(s.test.editor.pages.currentPage, c.pageAfter);
      EXPECT_EQ(s.test.ScreenText(0).substr(0, 10), "(  1,   1)") << "the status line is back";
    }
  }
}

TEST(ExitQuestion, SavesThePageItShows) {
  Session s;
  GoToPage(s, '2');
  s.Draw(0, 0, "two");
  GoToPage(s, '1');
  // Page one is current but unmodified, so the first question is already about page two, and its
  // text must be in the file.
  s.Key(keys::Alt('x')).Enter().Letter('y').Letter('i').Text(s.Path("second")).Enter().Run();
  EXPECT_TRUE(s.test.State().quitRequested);
  EXPECT_EQ(ReadFile(s.Path("second.ASC")), "two\r\n\x1a");
}

// A cancelled or failed save at the unsaved-work question stops the load and the
// setup screen: the page stays as it is and the next key draws on it.
TEST(UnsavedWorkQuestion, NoSaveNoLoadAndNoSetup) {
  // The first answer cancels the question itself, the second agrees to save and then cancels at
  // the format bar.
  const std::vector<uint16_t> answers[] = {{keys::kEscape}, {keys::CharacterKey('y'), keys::kEscape}};
  for (uint16_t command : {keys::Alt('l'), keys::Alt('o')}) {
    for (const auto& answer : answers) {
      Session s;
      s.Draw(0, 0, "keep");
      s.Key(command);
      for (uint16_t key : answer) s.Key(key);
      // Z would be swallowed by a prompt or screen left open. Drawn on the page, it turns "keep"
      // into "Zeep".
      s.Letter('Z').Run();
      EXPECT_EQ(s.test.PageCell(0, 0), (Cell{'Z', 0x07})) << std::hex << command << " " << answer.size();
      EXPECT_EQ(s.test.PageCell(1, 0), (Cell{'e', 0x07}));
      EXPECT_EQ(s.Page().modified, 1);
    }
  }
}

// Changed settings empty every page: the setup screen asks about the work on
// each, and a cancelled question keeps its page on the screen.
TEST(UnsavedWorkQuestion, TheSetupAsksAboutEveryPage) {
  Session s;
  GoToPage(s, '2');
  s.Draw(0, 0, "two");
  GoToPage(s, '1');
  // Page one has no changes, so Escape answers the question about page two. The Z lands there and
  // makes "two" into "Zwo".
  s.Key(keys::Alt('o')).Escape().Letter('Z').Run();
  EXPECT_EQ(s.test.editor.pages.currentPage, 2);
  EXPECT_EQ(s.test.PageCell(0, 0), (Cell{'Z', 0x07}));
  EXPECT_EQ(s.test.PageCell(1, 0), (Cell{'w', 0x07}));
}

// Cells a text format cannot give back are counted before anything else is
// asked, and the file is written only when the user says so; what is written is
// what the writer always wrote.
TEST(UncarriedCells, TheSaveAsksBeforeWriting) {
  struct Case {
    const char* name;
    char format;
    std::string extension;
    std::string picture;
    std::vector<uint16_t> questions;  // the format's own questions, answered with Enter
    std::string question;             // the two bottom rows
    std::string file;                 // written after Y, as ever
  };
  const std::string tail = "Save anyway? (Y/N)";
  // Cells are counted one by one, characters are listed once: the ASCII picture holds 10, 13 and
  // two 27s, so 4 cells but three characters. The PCBoard line is 13 characters and 66 blanks, 79
  // columns, as the 80th is not written. The literals are split before B because it would be read
  // as another hex digit.
  const Case cases[] = {
      {"ANSI", 'a', ".ANS", "A\x1a" "B", {keys::kEnter, keys::kEnter},
       "1 cell this format cannot keep (character 26). " + tail, "\x1b[0mA\x1a" "B\r\n\x1b[0m\x1a"},
      {"ASCII", 'i', ".ASC", "A\n\r\x1b" "B\x1b", {},
       "4 cells this format cannot keep (characters 10, 13 and 27). " + tail, "A\n\r\x1b" "B\x1b\r\n\x1a"},
      {"PCBoard", '@', ".PCB", "art@bbs.org \x07", {},
       "2 cells this format cannot keep (characters 7 and \"@\"). " + tail,
       "@X07art@bbs.org \x07" + std::string(66, ' ') + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool anyway : {false, true}) {
      Session s;
      s.Draw(0, 0, c.picture);
      s.Key(keys::Alt('s')).Key(c.format == '@' ? 0x0340 : keys::CharacterKey(static_cast<uint8_t>(c.format)));
      // The answer is queued straight after the format key, ahead of the format's own questions
      // and the name.
      s.Key(anyway ? keys::CharacterKey('y') : keys::kEscape);
      size_t keysAfterAnswer = 0;
      if (anyway) {
        for (uint16_t key : c.questions) s.Key(key);
        const std::string name = s.Path("odd");
        s.Text(name).Enter().Key(keys::kSpace);
        // The keys left once Y is taken: the format's questions, the name, Enter and the space.
        // For ANSI that is 2 + name + 2.
        keysAfterAnswer = c.questions.size() + name.size() + 2;
      }
      std::string rows;
      s.test.platform.keyboard.onWait = [&] {
        // One more than that means the answer itself is unread and the question is on the screen.
        // After Escape nothing else is queued, so the count is 1.
        if (s.test.platform.keyboard.Pending() == keysAfterAnswer + 1) {
          rows = s.test.ScreenText(23) + s.test.ScreenText(24);
        }
      };
      s.Run();
      EXPECT_NE(rows.find(c.question), std::string::npos) << rows;
      if (!anyway) {
        EXPECT_EQ(s.Tones().back(), kErrorBeep);
        EXPECT_EQ(s.Page().modified, 1);
        continue;
      }
      EXPECT_EQ(s.Page().modified, 0);
      EXPECT_EQ(s.Tones().back(), kBeep);
      EXPECT_EQ(Shown(ReadFile(s.Path("odd" + c.extension))), Shown(c.file));
    }
  }
}

// A file written without the page's record may end in bytes that read back
// as one, which would cut the picture where they begin: known once the file is
// written, and asked before it is kept.
TEST(UncarriedCells, AnEndThatReadsAsARecordIsAskedAbout) {
  for (bool anyway : {false, true}) {
    SCOPED_TRACE(anyway);
    Session s;
    s.Page().useSauce = 0;
    // The file's last 128 bytes have to begin at "SAUCE00": 80 from this line, 45 from the next,
    // then CR LF and 1Ah. The full lines have no line break behind them. The question counts the
    // cells that would be cut off, 80 + 45 = 125.
    s.Draw(0, 0, std::string(80, '.')).Draw(0, 1, "SAUCE00" + std::string(73, '.'));
    // The two dots fill offsets 80 and 81 of the would-be record, so the eight digits fall on its
    // date field and the 01h on its data type.
    s.Draw(0, 2, "..20240101....\x01" + std::string(30, '.'));
    const std::string name = s.Path("tail");
    s.Key(keys::Alt('s')).Key(keys::CharacterKey('i')).Text(name).Enter();
    // This answer comes after the name, unlike the one about lost cells, since the ending is known
    // only once the file has been written.
    s.Key(anyway ? keys::CharacterKey('y') : keys::kEscape);
    if (anyway) s.Key(keys::kSpace);
    std::string rows;
    s.test.platform.keyboard.onWait = [&] {
      // With Y, the space for the report is queued as well, so two keys are pending while the
      // question waits.
      if (s.test.platform.keyboard.Pending() == (anyway ? 2u : 1u)) rows = s.test.ScreenText(23) + s.test.ScreenText(24);
    };
    s.Run();
    // The row breaks between words: these 77 characters leave no room for "anyway?", which starts
    // the next row.
    const std::string first = "125 cells this format cannot keep (an end that reads as a SAUCE record). Save";
    const std::string second = "anyway? (Y/N)";
    EXPECT_EQ(rows, first + std::string(80 - first.size(), ' ') + second + std::string(80 - second.size(), ' '));
    // After Escape no file may remain under the name, although one had to be written to find the
    // ending.
    EXPECT_EQ(std::filesystem::exists(s.Path("tail.ASC")), anyway);
    EXPECT_EQ(s.Page().modified, anyway ? 0 : 1);
  }
}

// A page with colours and a font of its own saved in a format that has room
// for neither is asked about as lost cells are; the file is the same either way.
TEST(UncarriedCells, APalettesAndFontsLossIsAskedAbout) {
  for (bool anyway : {false, true}) {
    SCOPED_TRACE(anyway);
    Session s;
    s.Draw(0, 0, "AB");
    s.Page().palette = PicturePalette{};
    s.Page().palette->colours[4] = Rgb{1, 2, 3};
    // 256 glyphs of 8 rows with one byte each, 2048 bytes in all.
    s.Page().font = PictureFont{8, 256, std::vector<uint8_t>(8 * 256, 0x18)};
    const std::string name = s.Path("look");
    s.Key(keys::Alt('s')).Letter('b').Key(anyway ? keys::CharacterKey('y') : keys::kEscape);
    if (anyway) s.Text(name).Enter().Key(keys::kSpace);
    std::string row;
    s.test.platform.keyboard.onWait = [&] {
      // Y, the name, Enter and the space are still queued while the question waits, hence the
      // name's length and 3.
      if (s.test.platform.keyboard.Pending() == (anyway ? name.size() + 3 : 1u)) row = s.test.ScreenText(24);
    };
    s.Run();
    const std::string question = "This format cannot keep the picture's own palette and font. Save anyway? (Y/N)";
    EXPECT_EQ(row, question + std::string(80 - question.size(), ' '));
    EXPECT_EQ(std::filesystem::exists(s.Path("look.BIN")), anyway);
    if (anyway) {
      // The literal is split because B would be read as part of the hex number before it.
      EXPECT_EQ(ReadFile(s.Path("look.BIN")).substr(0, 4), "A\x07" "B\x07");
    }
    // The page keeps them for a format that holds them.
    EXPECT_TRUE(s.Page().palette.has_value());
  }
}

TEST(UncarriedCells, ALongAnswerTakesBothBottomRows) {
  Session s;
  // Eleven cells in all: nine characters the format cannot hold, one attribute in the F0h range,
  // and one cell in column 79, the 80th.
  s.Draw(0, 0, "\x07\x08\x09\x0a\x0b\x0c\x0d\x1a@").Draw(10, 0, "x", 0xF3).Draw(79, 1, "X");
  s.Key(keys::Alt('s')).Key(0x0340).Escape();
  std::string rows[2];
  s.test.platform.keyboard.onWait = [&] {
    if (s.test.platform.keyboard.Pending() != 1) return;
    rows[0] = s.test.ScreenText(23);
    rows[1] = s.test.ScreenText(24);
  };
  s.Run();
  // The first row holds 76 characters. A blank and the quoted "@" with its comma would make 81, so
  // they move to the second row.
  const std::string first = "11 cells this format cannot keep (characters 7, 8, 9, 10, 11, 12, 13, 26 and";
  const std::string second = "\"@\", attributes F0h-FFh, the 80th column). Save anyway? (Y/N)";
  EXPECT_EQ(rows[0], first + std::string(80 - first.size(), ' '));
  EXPECT_EQ(rows[1], second + std::string(80 - second.size(), ' '));
  EXPECT_EQ(s.Tones().back(), kErrorBeep);
}

// A picture every format carries asks nothing more.
TEST(UncarriedCells, APlainPictureIsSavedWithoutTheQuestion) {
  Session s;
  s.Draw(0, 0, "plain text", 0x1E);
  // The name follows the format key directly. If a question came up, it would swallow the first
  // keys, and the file would not be found under this name.
  s.Key(keys::Alt('s')).Key(0x0340).Text(s.Path("plain")).Enter().Key(keys::kSpace).Run();
  EXPECT_EQ(ReadFile(s.Path("plain.PCB")).substr(0, 14), "@X1Eplain text");
}

}  // namespace
}  // namespace vx
