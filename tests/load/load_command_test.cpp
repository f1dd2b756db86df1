#include "load/load_picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/commands.h"
#include "core/main_loop.h"
#include "load/ansi_loader.h"
#include "load/hourglass.h"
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
    return LoadPicture(editor.editor);
  }
  void ExpectPageMatches(const CanvasBuffer& expected) {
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
  void ScribbleOnPage() { testing::Scribble(CanvasView(editor.editor.pages.workingLines, 80, 999)); }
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

  CanvasBuffer expected(80, 999);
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
  EXPECT_EQ(LoadPicture(editor.editor), LoadResult::NotLoaded);
  EXPECT_EQ(editor.State().currentFileName, "/art/Before.ANS");
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'Z', 0x4E}));
  EXPECT_EQ(editor.editor.CurrentPageInfo().sauce.bytes, sauce);
}

// Names that cannot be read leave the page alone, never block, and still become
// the current file name, with their case.
TEST_F(LoadCommandTest, UnreadableNamesAreNotLoaded) {
  ASSERT_EQ(mkfifo((art.Path() / "Pipe.ans").c_str(), 0600), 0);
  std::filesystem::create_directory(art.Path() / "folder.ans");
  for (const std::string name : {"Missing.Ans", "Pipe.ans", "/dev/null"}) {
    ScribbleOnPage();
    EXPECT_EQ(Load(name), LoadResult::NotLoaded) << name;
    EXPECT_EQ(editor.PageCell(0, 0), (Cell{'Z', 0x4E})) << name;
    EXPECT_EQ(editor.State().currentFileName, name.starts_with("/") ? name : Folder(art) + name);
  }
  // A folder chosen through the back door is refused the same way.
  ScribbleOnPage();
  EXPECT_EQ(LoadFile(editor.editor, (art.Path() / "folder.ans").string(), LoadFormat::Auto), LoadResult::NotLoaded);
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'Z', 0x4E}));
}

TEST_F(LoadCommandTest, ExtensionOrChoiceNamesTheLoader) {
  struct LoaderCase {
    const char* path;
    LoadFormat choice;
    LoadFormat loader;
  };
  const LoaderCase cases[] = {
      {"/a/x.ans", LoadFormat::Auto, LoadFormat::Ansi},       {"/a/x.ASC", LoadFormat::Auto, LoadFormat::Ansi},
      {"/a/x.TXT", LoadFormat::Auto, LoadFormat::Ansi},       {"/a/README", LoadFormat::Auto, LoadFormat::Ansi},
      {"/a/x.BIN", LoadFormat::Auto, LoadFormat::Binary},     {"/a/x.bin", LoadFormat::Auto, LoadFormat::Binary},
      {"/a/x.Pcb", LoadFormat::Auto, LoadFormat::PcBoard},    {"/a/x.PCB", LoadFormat::Ansi, LoadFormat::Ansi},
      {"/a/x.ans", LoadFormat::Binary, LoadFormat::Binary},   {"/a/x.ans", LoadFormat::PcBoard, LoadFormat::PcBoard},
      {"/a/bin.d/x", LoadFormat::Auto, LoadFormat::Ansi},     {"/a/x.tar.bin", LoadFormat::Auto, LoadFormat::Binary},
      {"/a/.bin", LoadFormat::Auto, LoadFormat::Binary},      {"/a/x.binx", LoadFormat::Auto, LoadFormat::Ansi},
  };
  for (const LoaderCase& test : cases) EXPECT_EQ(ChooseLoader(test.path, test.choice), test.loader) << test.path;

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
  };
  for (const Case& c : cases) {
    TestEditor fresh;
    if (c.startInIce) ToggleBlinkMode(fresh.editor);
    const std::string path = (art.Path() / "pic.ans").string();
    testing::WriteFile(path, c.file);
    ASSERT_EQ(LoadFile(fresh.editor, path, LoadFormat::Auto), LoadResult::Loaded) << c.name;
    EXPECT_EQ(fresh.State().blinkMode, !c.ice) << c.name;
    EXPECT_EQ(fresh.platform.screen.Blink(), !c.ice) << c.name;
  }

  // Through the load key, the status line tells the mode.
  testing::WriteFile(art.Path() / "ice.ans", Bytes("\x1b[?33h\x1b[5;44mA"));
  AltLoad("ice.ans");
  EXPECT_EQ(editor.ScreenText(0).substr(11, 8), " iColor ");
  EXPECT_EQ(editor.PageCell(0, 0), (Cell{'A', 0x9F}));
}

}  // namespace
}  // namespace vx
