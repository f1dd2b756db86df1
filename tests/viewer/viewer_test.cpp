// Alt+V as a user meets it: the view the setting names shown while the viewer
// waits, F1-F3 and the scroll keys, P saving the view as a PNG, and the editor
// exactly as it was afterwards.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <array>
#include <filesystem>
#include <vector>

#include "platform/file_output.h"
#include "platform/key_codes.h"
#include "test_editor.h"
#include "viewer/frame_png.h"
#include "viewer/viewer.h"
#include "viewer_test_support.h"

namespace vx {
namespace {

using testing::EditorOptions;
using testing::TestEditor;

// Keeps what the display showed each time the viewer waited for a key.
struct Watched {
  // The handler keeps a pointer to this object, so a Watched must stay in place for as long as the
  // keyboard may wait, and must exist before the key that opens the viewer is pressed.
  explicit Watched(TestEditor& test) : test(test) {
    test.platform.keyboard.onWait = [this] {
      // Waits with no frame on the display are not recorded. Recording comes before the next key
      // is typed, so entry 0 is the view as opened and entry i + 1 shows what key i did.
      if (this->test.platform.graphics.showing) {
        sizes.push_back(this->test.platform.graphics.width);
        captions.push_back(this->test.platform.graphics.caption);
      }
      // The member is named through this, because plain test would mean the constructor's
      // parameter, which the lambda does not capture.
      this->test.TypeLaterKey();
    };
  }
  TestEditor& test;
  std::vector<int> sizes;
  std::vector<std::string> captions;
};

// Draws two crossing diagonals that start again after 80 lines. The columns add up to 79, an odd
// number, so the two cells of a line never coincide. The shaded one brings a blend colour into the
// view.
void DrawSomething(TestEditor& test) {
  for (int line = 0; line < 200; ++line) {
    CellAt(test.editor, line % 80, line) = Cell{0xDB, static_cast<uint8_t>(line % 15 + 1)};
    CellAt(test.editor, 79 - line % 80, line) = Cell{0xB1, 0x1F};
  }
}

TEST(Viewer, ShowsTheSettingsViewAndGivesTheEditorBackAsItWas) {
  TestEditor test;
  DrawSomething(test);
  test.Place(10, 20, 0, 5);
  // The cells are copied out before the viewer runs, to be compared with the screen it leaves
  // behind.
  const std::array<Cell, TextScreen::kCells> screenBefore = [&] {
    std::array<Cell, TextScreen::kCells> cells{};
    std::copy(test.platform.screen.Cells().begin(), test.platform.screen.Cells().end(), cells.begin());
    return cells;
  }();
  const EditorState stateBefore = test.State();
  Watched watched(test);
  // Queued before Alt+V is pressed, because the viewer takes its keys from this queue while that
  // press is still being handled.
  test.Later({keys::kEscape});
  test.Press({keys::Alt('v')});

  ASSERT_EQ(watched.sizes, (std::vector<int>{320})) << "the 320 x 200 view, shown while the viewer waited";
  EXPECT_NE(watched.captions[0].find("lines 1-100 of 1000"), std::string::npos) << watched.captions[0];
  EXPECT_EQ(test.platform.graphics.shows, 1);
  EXPECT_FALSE(test.platform.graphics.showing) << "the frame is taken off the display";
  EXPECT_FALSE(test.platform.video.InGraphicsMode());
  EXPECT_TRUE(std::equal(screenBefore.begin(), screenBefore.end(), test.platform.screen.Cells().begin()));
  EXPECT_EQ(test.State().cursorLine, stateBefore.cursorLine);
  EXPECT_EQ(test.State().topLine, stateBefore.topLine);
  EXPECT_TRUE(test.platform.speaker.tones.empty());
}

TEST(Viewer, KeysSwitchViewsScrollAndLeave) {
  TestEditor test(EditorOptions{.configure = [](ConfigRecord& record) { record.vgaResolution = 2; }});
  DrawSomething(test);
  Watched watched(test);
  test.Later({keys::kPadDown, keys::F(2), keys::kDown, keys::kDown, keys::kPadPageDown, keys::kPageUp, keys::F(2),
              keys::CharacterKey('x'), keys::F(1), keys::kPadEnter});
  test.Press({keys::Alt('v')});
  EXPECT_EQ(watched.sizes, (std::vector<int>{1024, 1024, 640, 640, 640, 640, 640, 640, 640, 320}));
  const std::vector<std::string> lines = {"lines 1-384 ", "lines 4-387 ", "lines 1-200 ", "lines 3-202 ",
                                          "lines 5-204 ", "lines 55-254 ", "lines 5-204 ", "lines 5-204 ",
                                          "lines 5-204 ", "lines 1-100 "};
  ASSERT_EQ(watched.captions.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NE(watched.captions[i].find(lines[i]), std::string::npos) << i << ": " << watched.captions[i];
  }
  EXPECT_FALSE(test.platform.graphics.showing);
}

TEST(Viewer, FailedViewSoundsTheToneAndKeepsTheView) {
  TestEditor test;
  // With 512 KB the 1024 x 768 mode fails. F3 then leads to a second wait in the same 320 view and
  // one tone, after which Enter leaves.
  test.platform.video = VideoAdapter(VideoAdapter::Options{.memoryKb = 512});
  Watched watched(test);
  test.Later({keys::F(3), keys::kEnter});
  test.Press({keys::Alt('v')});
  EXPECT_EQ(watched.sizes, (std::vector<int>{320, 320}));
  EXPECT_EQ(test.platform.speaker.tones, (std::vector<RecordedTone>{{100, 100}}));
}

TEST(Viewer, EndsAtOnceWhenItsFirstViewFails) {
  // An unknown setting, and a 640-pixel start on a VGA without a VESA BIOS.
  using Configure = void (*)(ConfigRecord&);
  const Configure settings[] = {[](ConfigRecord& record) { record.vgaResolution = 3; },
                                [](ConfigRecord& record) { record.vgaResolution = 1; }};
  // No later keys are queued, so the viewer has to end by itself. Setting 3 names no view at all,
  // and setting 1 names one that needs the missing VESA BIOS.
  for (const Configure configure : settings) {
    TestEditor test(EditorOptions{.configure = configure});
    test.platform.video = VideoAdapter(VideoAdapter::Options{.vesaBios = false});
    test.Press({keys::Alt('v')});
    EXPECT_EQ(test.platform.graphics.shows, 0) << "setting " << int{test.editor.config.vgaResolution};
    EXPECT_EQ(test.platform.speaker.tones, (std::vector<RecordedTone>{{100, 100}}));
    EXPECT_FALSE(test.platform.video.InGraphicsMode());
  }
}

TEST(Viewer, DoesNothingWithoutVga) {
  TestEditor noVga(EditorOptions{.vgaPresent = false});
  // Unlike a view that fails, a missing VGA gives no tone.
  noVga.Press({keys::Alt('v')});
  EXPECT_EQ(noVga.platform.graphics.shows, 0);
  EXPECT_TRUE(noVga.platform.speaker.tones.empty());
}

TEST(Viewer, SavesTheViewBesideThePictureUnderAFreeName) {
  TestEditor test;
  DrawSomething(test);
  // The name supplies the folder and the stem for the PNG; no picture is loaded from it.
  test.State().currentFileName = (test.folder.Path() / "art.ans").string();
  Watched watched(test);
  // Small and capital P both save. Caption 3 is recorded after the first save and caption 4 after
  // the second.
  test.Later({keys::F(2), keys::kDown, keys::CharacterKey('p'), keys::CharacterKey('P'), keys::kEscape});
  test.Press({keys::Alt('v')});

  const std::filesystem::path first = test.folder.Path() / "art.png";
  const std::filesystem::path second = test.folder.Path() / "art-1.png";
  ASSERT_TRUE(std::filesystem::exists(first));
  ASSERT_TRUE(std::filesystem::exists(second)) << "the second save does not replace the first";
  ASSERT_EQ(watched.captions.size(), 5u);
  EXPECT_EQ(watched.captions[3], "View saved as " + first.string());
  EXPECT_EQ(watched.captions[4], "View saved as " + second.string());
  EXPECT_TRUE(test.platform.speaker.tones.empty());

  // The file holds the 640 x 400 frame shown, colours through the DAC.
  const testing::RgbPicture saved = testing::ReadPngColours(first);
  ASSERT_EQ(saved.width, 640);
  test.Later({keys::F(2), keys::kDown, keys::kEscape});
  // Replaces the handler of Watched for a second run that repeats F2 and Down.
  test.platform.keyboard.onWait = [&] {
    // One key left means that F2 and Down have been handled and Escape is still to come, so the
    // frame is the one that was saved.
    if (test.platform.graphics.showing && test.later.size() == 1) {
      const GraphicsFrame frame = test.platform.video.VisibleFrame();
      EXPECT_EQ(testing::PictureDifference(testing::FrameColours(frame), saved), "");
    }
    test.TypeLaterKey();
  };
  test.Press({keys::Alt('v')});
}

TEST(Viewer, UnwritableViewBeepsSaysWhyAndStays) {
  TestEditor test;
  // The folder "gone" is not created, so the write fails. The 200 in the tone tells this failure
  // from that of a view, which sounds {100, 100}.
  test.State().currentFileName = (test.folder.Path() / "gone" / "art.ans").string();
  Watched watched(test);
  test.Later({keys::CharacterKey('p'), keys::kDown, keys::kEscape});
  test.Press({keys::Alt('v')});
  ASSERT_EQ(watched.captions.size(), 3u);
  EXPECT_EQ(watched.captions[1],
            "Cannot write " + (test.folder.Path() / "gone" / "art.png").string() + ": No such file or directory");
  EXPECT_NE(watched.captions[2].find("lines 2-101"), std::string::npos) << "the viewer goes on: " << watched.captions[2];
  EXPECT_EQ(test.platform.speaker.tones, (std::vector<RecordedTone>{{100, 200}}));
}

// The last extension is replaced, whatever its case. A dot in a folder name does not count, a name
// that merely starts with a dot has no extension and gets one added, and an empty name gives the
// default.
TEST(ViewPng, NamedAfterThePicture) {
  EXPECT_EQ(ViewPngPath("/art/work/PICTURE.ANS"), "/art/work/PICTURE.png");
  EXPECT_EQ(ViewPngPath("picture"), "picture.png");
  EXPECT_EQ(ViewPngPath("dir.v2/picture"), "dir.v2/picture.png");
  EXPECT_EQ(ViewPngPath("a.b.ans"), "a.b.png");
  EXPECT_EQ(ViewPngPath("/art/.ans"), "/art/.ans.png");
  EXPECT_EQ(ViewPngPath(""), "vellumax-view.png");
}

TEST(ViewPng, NewPageGoesToTheCurrentFolder) {
  TestEditor test;
  // Changes the current folder for this test, since a page without a name is saved there.
  testing::InFolder inFolder(test.folder.Path());
  // A folder of that name blocks it just as a file would, so the save must move on to number 1.
  std::filesystem::create_directory(test.folder.Path() / "vellumax-view.png");  // the name is taken
  test.Later({keys::CharacterKey('p'), keys::kEscape});
  test.Press({keys::Alt('v')});
  const testing::RgbPicture saved = testing::ReadPngColours(test.folder.Path() / "vellumax-view-1.png");
  EXPECT_EQ(saved.width, 320);
  EXPECT_EQ(saved.height, 200);
}

TEST(ViewPng, PaletteIsTheDacLevelsScaled) {
  VideoAdapter adapter;
  ASSERT_TRUE(adapter.SetMode(VideoAdapter::kMode320x200));
  adapter.SetDacColour(200, {63, 31, 1});
  const std::vector<uint8_t> pixels = {6, 200, 15};
  adapter.WriteWindow(0, pixels);
  testing::TemporaryFolder folder;
  const std::vector<uint8_t> png = EncodeFramePng(adapter.VisibleFrame());
  const NewFileResult written = WriteNewFile((folder.Path() / "frame.png").string(), png, NameInUse::NextNumbered);
  ASSERT_EQ(written.error, 0);
  const testing::RgbPicture picture = testing::ReadPngColours(written.path);
  ASSERT_EQ(picture.width, 320);
  const std::vector<uint8_t> firstPixels(picture.rgb.begin(), picture.rgb.begin() + 12);
  // Levels 0-63 are stretched to 0-255: 42 becomes 170, 21 becomes 85, 31 becomes 125 and 1
  // becomes 4. The fourth pixel was not written and is black.
  EXPECT_EQ(firstPixels, (std::vector<uint8_t>{170, 85, 0, 255, 125, 4, 255, 255, 255, 0, 0, 0}));
}

// A write cut short, as on a full disk (which stops root too): in a child
// process whose files may not grow past 100 bytes; its exit code is the errno.
TEST(ViewPng, FailedWriteLeavesNoFile) {
  testing::TemporaryFolder folder;
  const std::string path = (folder.Path() / "view.png").string();
  EXPECT_EQ(WriteNewFile((folder.Path() / "none" / "view.png").string(), {1, 2, 3}, NameInUse::NextNumbered).error, ENOENT);
  const pid_t child = fork();
  if (child == 0) {
    // By default this signal would kill the child at the size limit. Ignored, it lets the write
    // fail with EFBIG, which can be reported.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit small{100, 100};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(255);
    // _exit ends the child without running destructors or the exit handlers it inherited from the
    // test program. An exit status holds one byte, hence the mask.
    _exit(WriteNewFile(path, std::vector<uint8_t>(5000, 1), NameInUse::NextNumbered).error & 0xFF);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), EFBIG);
  EXPECT_FALSE(std::filesystem::exists(path)) << "the part written is removed";
}

}  // namespace
}  // namespace vx
