#include "load/load_picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "app/main_loop.h"
#include "core/colours.h"
#include "app/recovery.h"
#include "core/widgets.h"
#include "formats/ansi_loader.h"
#include "formats/format_detection.h"
#include "load/file_list.h"
#include "load/hourglass.h"
#include "other_user.h"
#include "save/working_page.h"
#include "selector_test_support.h"

namespace vx {
namespace {

using namespace keys;
using testing::Bytes;
using testing::TestEditor;

class LoadCommandTest : public testing::SelectorFixture {
 protected:
  // Alt+L through the main loop, the name typed on the selector's input line.
  void AltLoad(std::string_view typed, std::initializer_list<uint16_t> extraKeys = {}) {
    Queue({Alt('l')});
    for (uint16_t key : extraKeys) Queue({key});
    QueueText(typed);
    Queue({kEnter});
    RunLoopPass(editor.editor, 0);
  }
  LoadResult Load(std::string_view typed, std::initializer_list<uint16_t> keysAfter = {}) {
    QueueText(typed);
    Queue({kEnter});
    for (uint16_t key : keysAfter) Queue({key});
    return LoadPictureCommand(editor.editor);
  }
  void ExpectPageMatches(const PageBuffer& expected) {
    int differences = 0;
    for (int line = 0; line <= 999 && differences < 5; ++line) {
      for (int column = 0; column < 80 && differences < 5; ++column) {
        if (editor.PageCell(column, line) != expected.At(column, line)) {
          ++differences;
          ADD_FAILURE() << "column " << column << ", line " << line << ": " << editor.PageCell(column, line)
                        << " instead of " << expected.At(column, line);
        }
      }
    }
  }
  void ScribbleOnPage() {
    const std::vector<Cell*> lines = WorkingPageLines(editor.editor);
    testing::Scribble(PageView(lines, 80));
  }
  // A message waits for a key once the load is over, and the load drops keys
  // typed before: `key` is typed when the program waits with none queued, and
  // the screen is looked at then.
  void AnswerMessageWith(uint16_t key) {
    messageRow.clear();
    editor.Later({key});
    editor.platform.keyboard.onWait = [this] {
      if (editor.platform.keyboard.Pending() == 0 && !editor.later.empty()) {
        messageRow = editor.ScreenText(editor.platform.screen.Rows() - 1);
        topLeftAtMessage = editor.ScreenCell(0, 1);
      }
      editor.TypeLaterKey();
    };
  }

  std::string messageRow;
  Cell topLeftAtMessage;
};

// The user's way: Alt+L, a corpus file's name typed, Enter.
TEST_F(LoadCommandTest, AltLLoadsACorpusFileWithItsSauce) {
  const std::filesystem::path corpus = testing::SharedCorpus();
  const std::string name = "ansilove/examples/burps/bs-alove.ans";
  if (!std::filesystem::exists(corpus / name)) GTEST_SKIP() << "no corpus at " << corpus;
  std::filesystem::current_path(corpus);
  const auto file = testing::ReadFile(corpus / name);

  editor.Press({kDown, kDown, kRight});
  ASSERT_NE(editor.State().cursorLine, 0);
  AltLoad(name);

  PageBuffer expected(80, 999);
  LoadMonitor monitor;
  ASSERT_EQ(LoadAnsi(file, expected.View(), monitor), LoadResult::Loaded);
  ExpectPageMatches(expected);
  EXPECT_EQ(editor.PageCell(0, 0), expected.At(0, 0));
  const EditorState& state = editor.State();
  EXPECT_EQ(state.cursorLine, 0);
  EXPECT_EQ(state.cursorColumn, 0);
  EXPECT_EQ(state.topLine, 0);
  EXPECT_EQ(state.screenRow, state.statusRows + 1);
  EXPECT_EQ(editor.editor.CurrentPageInfo().modified, 0);
  EXPECT_EQ(editor.editor.CurrentPageInfo().sauce.bytes, testing::TailSauce(file).bytes);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(&editor.editor.CurrentPageInfo().sauce.bytes[7]), 8),
            "ansilove");
  EXPECT_EQ(state.currentFileName, std::filesystem::canonical(corpus / name).string());
  // The picture is on the screen below the status line.
  EXPECT_EQ(editor.ScreenCell(0, 1), expected.At(0, 0));
}

// After a start-up report that named recovered files, the first Alt+L lists
// them where they lie; the current folder and the later selectors are as before.
TEST_F(LoadCommandTest, AfterTheReportTheSelectorOpensOnTheRecoveredFiles) {
  const std::filesystem::path settings = std::filesystem::path(editor.editor.configFile.programPath).parent_path();
  const std::string recovered = (settings / "recovered-20261218-115700-unnamed-page1.bin").string();
  std::ofstream(recovered, std::ios::binary) << "A\x07";
  std::ofstream((settings / "recovered.list").string()) << recovered << "\n";
  ReportRecoveredWork(editor.editor);
  const std::string before = CurrentFolder();
  std::vector<std::string> listed;
  editor.platform.keyboard.onWait = [&] {
    std::string rows = editor.ScreenText(3).substr(9, 63);
    for (int row = 5; row <= 15; ++row) rows += "|" + editor.ScreenText(row).substr(10, 60);
    listed.push_back(rows);
  };
  Queue({kEscape});
  LoadPictureCommand(editor.editor);
  Queue({kEscape});
  LoadPictureCommand(editor.editor);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_TRUE(listed[0].starts_with(std::filesystem::canonical(settings).string() + "/ ")) << listed[0];
  EXPECT_NE(listed[0].find("reco~page1.bin"), std::string::npos) << listed[0];
  EXPECT_TRUE(listed[1].starts_with(before + " ")) << listed[1];
  EXPECT_EQ(CurrentFolder(), before);
}

TEST_F(LoadCommandTest, FileWithoutSauceEmptiesTheRecord) {
  testing::WriteFile(art.Path() / "plain.ans", Bytes("\x1b[1;33mHello"));
  ASSERT_NE(editor.editor.CurrentPageInfo().sauce.bytes, SauceRecord{}.bytes);  // the default group
  EXPECT_EQ(Load("plain.ans"), LoadResult::Loaded);
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'H', 0x0E}));
  EXPECT_EQ(editor.editor.CurrentPageInfo().sauce.bytes, SauceRecord{}.bytes);
}

TEST_F(LoadCommandTest, CancelKeepsNameAndPage) {
  editor.State().currentFileName = "/art/Before.ANS";
  ScribbleOnPage();
  const auto sauce = editor.editor.CurrentPageInfo().sauce.bytes;
  Queue({kEscape});
  EXPECT_EQ(LoadPictureCommand(editor.editor), LoadResult::NotLoaded);
  EXPECT_EQ(editor.State().currentFileName, "/art/Before.ANS");
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'Z', 0x4E}));
  EXPECT_EQ(editor.editor.CurrentPageInfo().sauce.bytes, sauce);
}

// Names that cannot be read leave the page alone, never block, and still become
// the current file name, with their case. The bottom row says why, with the
// error beep, until a key is pressed.
TEST_F(LoadCommandTest, UnreadableNamesAreNotLoadedAndSayWhy) {
  ASSERT_EQ(mkfifo((art.Path() / "Pipe.ans").c_str(), 0600), 0);
  std::filesystem::create_directory(art.Path() / "folder.ans");
  testing::WriteFile(art.Path() / "plain.ans", Bytes("plain"));
  testing::WriteFile(art.Path() / "cut.xb", Bytes("XBIN\x1a\x50"));
  testing::WriteFile(art.Path() / "tall-font.ans", testing::Concat({Bytes("XBIN\x1a"), {80, 0, 1, 0, 40, 2}}));
  struct Case {
    std::string typed;
    const char* reason;
  };
  const Case cases[] = {
      {"cut.xb", "its header is damaged or cut short"},
      {"tall-font.ans", "its header is damaged or cut short"},
      {"Missing.Ans", "no such file"},
      {"Pipe.ans", "it is not a regular file"},
      {"/dev/null", "it is not a regular file"},
      {"plain.ans/inside.ans", "a part of the path is not a folder"},
  };
  for (const Case& c : cases) {
    ScribbleOnPage();
    editor.platform.speaker.tones.clear();
    const std::string path = c.typed.starts_with("/") ? c.typed : Folder(art) + c.typed;
    AnswerMessageWith(kSpace);
    EXPECT_EQ(Load(c.typed), LoadResult::NotLoaded) << c.typed;
    const std::string message = path + " not loaded: " + c.reason + ".";
    EXPECT_EQ(messageRow, FileMessage(path, std::string(" not loaded: ") + c.reason + ".") +
                       std::string(80 - std::min<size_t>(message.size(), 80), ' '))
        << c.typed;
    EXPECT_EQ(editor.ScreenCell(0, 24).attribute, 0x04);
    EXPECT_EQ(editor.platform.speaker.tones, std::vector<RecordedTone>({{100, 200}}));
    EXPECT_EQ(editor.PageCell(0, 0), (Cell{'Z', 0x4E})) << c.typed;
    EXPECT_EQ(editor.State().currentFileName, path);
  }
  // A folder chosen through the back door is refused the same way.
  ScribbleOnPage();
  const LoadReport report =
      LoadFileWithReport(editor.editor, (art.Path() / "folder.ans").string(), nullptr);
  EXPECT_EQ(report.result, LoadResult::NotLoaded);
  EXPECT_EQ(report.error, EISDIR);
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'Z', 0x4E}));
}

TEST_F(LoadCommandTest, AFileWithoutReadRightsSaysSo) {
  testing::WriteFile(art.Path() / "secret.ans", Bytes("hidden"));
  chmod((art.Path() / "secret.ans").c_str(), 0);
  chmod(art.Path().c_str(), 0755);
  const std::string row = testing::AsUnprivilegedUser([this] {
    AnswerMessageWith(kSpace);
    Load("secret.ans");
    return messageRow;
  });
  EXPECT_EQ(row.substr(0, Folder(art).size() + 41), Folder(art) + "secret.ans not loaded: permission denied.");
}

// Paths are POSIX paths: spaces, characters beyond ASCII (typed in code page
// 437, found in UTF-8) and more than the 62 characters the input line shows.
TEST_F(LoadCommandTest, LongNamesWithSpacesAndAccentsLoad) {
  const std::filesystem::path folder =
      art.Path() / "my pictures \xC3\xA9t\xC3\xA9" / std::string(100, 'f');
  std::filesystem::create_directories(folder);
  testing::WriteFile(folder / "the sun \xC3\xA0 midi.ans", Bytes("\x1b[1;33mHello"));
  const std::string typed = Folder(art) + "my pictures \x82t\x82/" + std::string(100, 'f') + "/the sun \x85 midi.ans";
  EXPECT_EQ(Load(typed), LoadResult::Loaded);
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'H', 0x0E}));
  EXPECT_EQ(editor.State().currentFileName, (folder / "the sun \xC3\xA0 midi.ans").string());
}

// A picture taller than the page loads down to the page's last line; the user
// sees it, from its top, with a word about the cut on the bottom row.
TEST_F(LoadCommandTest, ATallerPictureIsCutAtThePagesEndAndSaysSo) {
  std::string text;
  for (int line = 0; line < 1000; ++line) text += "\x1b[1;33mline\r\n";
  text += "beyond the page";
  std::vector<uint8_t> file = Bytes(text);
  const std::vector<uint8_t> record = testing::SauceBytes(0, "Tall");
  file.push_back(26);
  file.insert(file.end(), record.begin(), record.end());
  testing::WriteFile(art.Path() / "tall.ans", file);

  editor.Press({kDown, kDown});
  ScribbleOnPage();
  AnswerMessageWith(kSpace);
  AltLoad("tall.ans");

  EXPECT_EQ(messageRow.substr(0, Folder(art).size() + 34), Folder(art) + "tall.ans loaded, cut at line 1000.");
  EXPECT_EQ(topLeftAtMessage, (Cell{'l', 0x0E})) << "the picture shows with the message";
  EXPECT_EQ(editor.PageCell(0, 999), (Cell{'l', 0x0E}));
  EXPECT_EQ(editor.State().cursorLine, 0);
  EXPECT_EQ(editor.editor.CurrentPageInfo().modified, 0);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(&editor.editor.CurrentPageInfo().sauce.bytes[7]), 4),
            "Tall");
  EXPECT_EQ(editor.ScreenText(24).substr(0, 4), "line") << "the bottom row holds the picture again";
}

TEST_F(LoadCommandTest, OnlyPicturesPastTheLastLineAreCut) {
  std::string rows1000, rows1001;
  for (int line = 0; line < 1000; ++line) rows1000 += "x\r\n";
  rows1001 = rows1000 + "y";
  const std::string binaryPage(160 * 1000, 'b');
  struct Case {
    const char* name;
    std::string bytes;
    bool cut;
  };
  const Case cases[] = {
      {"fits.ans", rows1000, false},
      {"taller.ans", rows1001, true},
      {"taller.pcb", rows1001, true},
      {"fits.bin", binaryPage, false},
      {"fits-with-mark.bin", binaryPage + "\x1a", false},
      {"taller.bin", binaryPage + "bb", true},
      {"half-a-cell-more.bin", binaryPage + "b", true},
  };
  for (const Case& c : cases) {
    testing::WriteFile(art.Path() / c.name, Bytes(c.bytes));
    const LoadReport report = LoadFileWithReport(editor.editor, (art.Path() / c.name).string(), nullptr);
    EXPECT_EQ(report.result, LoadResult::Loaded) << c.name;
    EXPECT_EQ(report.cut, c.cut) << c.name;
    EXPECT_EQ(report.error, 0) << c.name;
  }
}

// The load command on `path` in an editor of its own: the bottom row as the
// message that waits for a key after the load shows it (Space answers it).
std::string LoadAndReadMessage(TestEditor& editor, const std::string& path) {
  editor.platform.keyboard.Type(path);
  editor.platform.keyboard.Push({kEnter});
  editor.Later({kSpace});
  std::string row;
  editor.platform.keyboard.onWait = [&] {
    if (editor.platform.keyboard.Pending() == 0 && !editor.later.empty()) row = editor.ScreenText(24);
    editor.TypeLaterKey();
  };
  EXPECT_TRUE(RunLoad(editor.editor));
  return row;
}

// A picture whose record says it is 132 columns wide is read at its width:
// an 80-column page holds its left part, and the user is told of the cut.
TEST(LoadCommand, AWiderPictureIsCutAtThePagesRightEdge) {
  testing::TemporaryFolder art;
  testing::TestEditor editor;
  std::vector<uint8_t> record = testing::SauceBytes(0, "Wide");
  record[94] = 1;
  record[96] = 132;
  std::vector<uint8_t> file = Bytes(std::string(132, 'x') + "y");
  file.insert(file.end(), record.begin(), record.end());
  testing::WriteFile(art.Path() / "wide.ans", file);
  const std::string path = (art.Path() / "wide.ans").string();
  const std::string row = LoadAndReadMessage(editor, path);
  EXPECT_EQ(row.substr(0, path.size() + 26), path + " loaded, cut at column 80.");
  EXPECT_EQ(editor.PageCell(79, 0), (Cell{'x', 0x0F}));
  EXPECT_EQ(editor.PageCell(0, 1), (Cell{'y', 0x0F}));
  EXPECT_EQ(editor.PageCell(1, 1), kBlankCell);
}

// Colours and characters drawn as the nearest the page can hold are told on
// the bottom row after the load; a picture with none says nothing.
TEST(LoadCommand, SaysHowManyColoursAndCharactersWereBroughtToTheNearest) {
  std::string tall;
  for (int line = 0; line < 1001; ++line) tall += "\x1b[38;2;1;2;3mx\r\n";
  const std::pair<std::string, std::string> cases[] = {
      {"\x1b[38;2;1;2;3mA\x1b[48;2;4;5;6mB\x1b[38;2;1;2;3mC", " loaded; 2 colours brought to the nearest of 16."},
      {"\xE2\x96\x88\xC5\x91", " loaded; 1 character brought to the nearest of code page 437."},
      {"\xC5\x91\x1b[38;5;17m\xE2\x96\x88", " loaded; 1 colour and 1 character brought to the nearest."},
      {tall, " loaded, cut at line 1000; 1 colour brought to the nearest of 16."},
      {"\x1b[38;5;9m\x1b[48;2;0;0;170mA", ""},
  };
  for (const auto& [text, message] : cases) {
    testing::TemporaryFolder art;
    testing::TestEditor editor;
    testing::WriteFile(art.Path() / "near.ans", Bytes(text));
    const std::string path = (art.Path() / "near.ans").string();
    const std::string row = LoadAndReadMessage(editor, path);
    // A long message shortens the name from its left.
    const std::string shown = row.substr(0, row.find_last_not_of(' ') + 1);
    const std::string expected = message.empty() ? "" : "near.ans" + message;
    if (expected.empty()) {
      EXPECT_EQ(shown, "") << "nothing to tell";
    } else {
      EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), expected.size())), expected);
    }
  }
}

// A picture wider and taller than even the wide canvas opens cut at both.
TEST(LoadCommand, ALargerPictureIsCutAtBothEdgesOfTheWideCanvas) {
  testing::TemporaryFolder art;
  testing::TestEditor editor(testing::EditorOptions{.configure = testing::WideCanvas});
  std::vector<uint8_t> record = testing::SauceBytes(0, "Large");
  record[94] = 1;
  record[96] = static_cast<uint8_t>(420 & 0xFF);
  record[97] = static_cast<uint8_t>(420 >> 8);
  std::string text;
  for (int line = 0; line < 600; ++line) text += std::string(419, 'l') + "r";
  std::vector<uint8_t> file = Bytes(text);
  file.insert(file.end(), record.begin(), record.end());
  testing::WriteFile(art.Path() / "large.ans", file);
  const std::string path = (art.Path() / "large.ans").string();
  const std::string row = LoadAndReadMessage(editor, path);
  EXPECT_EQ(row.substr(0, path.size() + 40), path + " loaded, cut at column 160 and line 500.");
  EXPECT_EQ(editor.PageCell(159, 499), (Cell{'l', 0x0F}));
}

TEST(LoadCommand, AWideCanvasIsCutAtLine500) {
  testing::TemporaryFolder art;
  testing::TestEditor editor(testing::EditorOptions{.configure = testing::WideCanvas});
  std::string text;
  for (int line = 0; line < 501; ++line) text += "w\r\n";
  testing::WriteFile(art.Path() / "wide.ans", Bytes(text + "x"));
  const std::string path = (art.Path() / "wide.ans").string();
  const std::string row = LoadAndReadMessage(editor, path);
  EXPECT_EQ(row.substr(0, path.size() + 25), path + " loaded, cut at line 500.");
}

TEST_F(LoadCommandTest, ExtensionOrChoiceNamesTheLoader) {
  struct LoaderCase {
    const char* path;
    const formats::FileFormat* choice;  // none: Auto
    const formats::FileFormat* loader;
  };
  const LoaderCase cases[] = {
      {"/a/x.ans", nullptr, &formats::kAnsiFormat},       {"/a/x.ASC", nullptr, &formats::kAnsiFormat},
      {"/a/x.TXT", nullptr, &formats::kAnsiFormat},       {"/a/README", nullptr, &formats::kAnsiFormat},
      {"/a/x.BIN", nullptr, &formats::kBinaryFormat},     {"/a/x.bin", nullptr, &formats::kBinaryFormat},
      {"/a/x.Pcb", nullptr, &formats::kPcBoardFormat},    {"/a/x.PCB", &formats::kAnsiFormat, &formats::kAnsiFormat},
      {"/a/x.ans", &formats::kBinaryFormat, &formats::kBinaryFormat},   {"/a/x.ans", &formats::kPcBoardFormat, &formats::kPcBoardFormat},
      {"/a/bin.d/x", nullptr, &formats::kAnsiFormat},     {"/a/x.tar.bin", nullptr, &formats::kBinaryFormat},
      {"/a/.bin", nullptr, &formats::kBinaryFormat},      {"/a/x.binx", nullptr, &formats::kAnsiFormat},
  };
  for (const LoaderCase& test : cases) EXPECT_EQ(&ChooseReader(test.path, test.choice), test.loader) << test.path;

  // The same bytes through the three loaders.
  testing::WriteFile(art.Path() / "x.Pcb", Bytes("@X1FA"));
  EXPECT_EQ(Load("x.Pcb"), LoadResult::Loaded);
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'A', 0x1F}));
  Queue({kF1, kF1});  // Ansi
  EXPECT_EQ(Load("x.Pcb"), LoadResult::Loaded);
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'@', 0x0F}));
  Queue({kF1});  // Binary
  EXPECT_EQ(Load("x.Pcb"), LoadResult::Loaded);
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'@', 'X'}));
  EXPECT_EQ(editor.PageCell(2, 0), (Cell{'A', 0x07}));
}

TEST_F(LoadCommandTest, EscapeStopsALongLoadAndOtherKeysAreDropped) {
  std::string text;
  for (int i = 0; i < 30000; ++i) text += "abcdefgh\x1b[A\r\n";
  testing::WriteFile(art.Path() / "long.ans", Bytes(text));

  EXPECT_EQ(Load("long.ans", {CharacterKey('x'), kEscape}), LoadResult::NotLoaded);
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'a', 0x0F}));
  EXPECT_EQ(editor.platform.keyboard.Pending(), 0u);

  EXPECT_EQ(Load("long.ans", {CharacterKey('x'), CharacterKey('y')}), LoadResult::Loaded);
  EXPECT_EQ(editor.platform.keyboard.Pending(), 0u);
}

TEST_F(LoadCommandTest, HourglassTurnsInTheFrameAndItsGlyphsGoBack) {
  int counter = 0;
  std::vector<uint8_t> frames;
  for (int step = 0; step < 6; ++step) {
    StepHourglass(editor.editor, counter);
    frames.push_back(editor.ScreenCell(6, 4).character);
    EXPECT_EQ(editor.ScreenCell(6, 4).attribute, 15);
  }
  EXPECT_EQ(frames, (std::vector<uint8_t>{' ', 240, 241, 242, 243, 240}));

  ShowHourglassGlyphs(editor.editor);
  for (int code = 240; code <= 243; ++code) EXPECT_NE(editor.platform.screen.Glyph(static_cast<uint8_t>(code)), 0u);

  testing::WriteFile(art.Path() / "lines.ans", Bytes("a\r\nb\r\nc\r\n"));
  EXPECT_EQ(Load("lines.ans"), LoadResult::Loaded);
  EXPECT_EQ(editor.ScreenCell(6, 4), (Cell{241, 15}));  // a space, then 240 and 241
  for (int code = 240; code <= 243; ++code) EXPECT_EQ(editor.platform.screen.Glyph(static_cast<uint8_t>(code)), 0u);
  EXPECT_EQ(editor.platform.screen.CursorShape(), TextScreen::kCursorNormal);
}

// A picture drawn for bright backgrounds says so in its SAUCE flags (bit 0) or
// with ESC[?33h, and opens in iCE mode; any other picture leaves the mode as the
// user had it.
TEST_F(LoadCommandTest, IcePicturesOpenInIceMode) {
  const auto sauce = [](uint8_t flags) {
    std::vector<uint8_t> record = testing::SauceBytes();
    record[94] = 1;  // character data
    record[105] = flags;
    return record;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    bool startInIce;
    bool ice;
  };
  const Case cases[] = {
      {"SAUCE iCE flag", testing::Concat({Bytes("\x1b[5;44mA\x1a"), sauce(0x01)}), false, true},
      {"ESC[?33h", Bytes("\x1b[?33h\x1b[5;44mA"), false, true},
      {"ESC[?33h after the picture", Bytes("A\r\n\x1b[?33h"), false, true},
      {"plain, from blink mode", Bytes("\x1b[5;44mA"), false, false},
      {"plain, from iCE mode", Bytes("\x1b[5;44mA"), true, true},
      {"SAUCE without the flag, from iCE mode", testing::Concat({Bytes("A\x1a"), sauce(0x06)}), true, true},
      {"not a private mode", Bytes("\x1b[;33hA"), false, false},
      {"another private mode", Bytes("\x1b[?7hA"), false, false},
      // Read as the XBin its first bytes say it is, whatever its name.
      {"XBin, non-blink", testing::Concat({Bytes("XBIN\x1a"), {1, 0, 1, 0, 16, 0x08, 'A', 0x9F}}), false, true},
      {"XBin", testing::Concat({Bytes("XBIN\x1a"), {1, 0, 1, 0, 16, 0x00, 'A', 0x9F}}), false, false},
  };
  for (const Case& c : cases) {
    TestEditor fresh;
    if (c.startInIce) ToggleBlinkMode(fresh.editor);
    const std::string path = (art.Path() / "pic.ans").string();
    testing::WriteFile(path, c.file);
    ASSERT_EQ(LoadFile(fresh.editor, path, nullptr), LoadResult::Loaded) << c.name;
    EXPECT_EQ(fresh.State().blinkMode, !c.ice) << c.name;
    EXPECT_EQ(fresh.platform.screen.Blink(), !c.ice) << c.name;
    if (c.file[0] == 'X') {
      EXPECT_EQ(fresh.PageCell(0, 0), (Cell{'A', 0x9F})) << c.name;
    }
  }

  // Through the load key, the status line tells the mode.
  testing::WriteFile(art.Path() / "ice.ans", Bytes("\x1b[?33h\x1b[5;44mA"));
  AltLoad("ice.ans");
  EXPECT_EQ(editor.ScreenText(0).substr(11, 8), " iColor ");
  // The file sets colours, so it starts in grey: ESC[5;44m gives grey on blue.
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'A', 0x97}));
}

}  // namespace
}  // namespace vx
