/*
 * Shows the editor's page as a picture and runs a key loop over it. ViewPicture gathers the page,
 * its colours and the options from the editor, and RunViewerLoop hands them to a loop object that
 * owns the renderer. Each turn shows the adapter's frame with a caption, waits for a key, looks it
 * up in a table and acts on the renderer. Scroll steps and mode changes only alter video memory;
 * the user sees them at the next wait.
 */
#include "viewer/viewer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/file_output.h"
#include "platform/key_codes.h"
#include "viewer/frame_png.h"

namespace vx {

namespace {

enum class ViewerAction { View320, View640, View1024, Down, Up, PageDown, PageUp, SavePng, Leave };

struct ViewerKey {
  uint16_t code;
  ViewerAction action;
};

constexpr ViewerKey kViewerKeys[] = {
    {keys::F(1), ViewerAction::View320},
    {keys::F(2), ViewerAction::View640},
    {keys::F(3), ViewerAction::View1024},
    {keys::kPadDown, ViewerAction::Down},
    {keys::kDown, ViewerAction::Down},
    {keys::kPadUp, ViewerAction::Up},
    {keys::kUp, ViewerAction::Up},
    {keys::kPadPageDown, ViewerAction::PageDown},
    {keys::kPageDown, ViewerAction::PageDown},
    {keys::kPadPageUp, ViewerAction::PageUp},
    {keys::kPageUp, ViewerAction::PageUp},
    {keys::CharacterKey('p'), ViewerAction::SavePng},
    {keys::CharacterKey('P'), ViewerAction::SavePng},
    {keys::kEscape, ViewerAction::Leave},
    {keys::kEnter, ViewerAction::Leave},
    {keys::kPadEnter, ViewerAction::Leave},
};

// PgUp and PgDn scroll this many steps.
constexpr int kPageSteps = 25;

// Gives a pointer into the static table, so it stays valid; nullptr for a key the viewer has no
// use for.
const ViewerKey* FindViewerKey(uint16_t code) {
  const auto found = std::find_if(std::begin(kViewerKeys), std::end(kViewerKeys),
                                  [code](const ViewerKey& key) { return key.code == code; });
  return found == std::end(kViewerKeys) ? nullptr : found;
}

class ViewerLoop {
 public:
  ViewerLoop(ViewerServices services, ViewedPage page, const ViewerOptions& options)
      : services_(services), renderer_(services.adapter, page), options_(options) {}

  // The first view is set before anything is shown, so a failure there returns with the tone and
  // no frame.
  void Run() {
    renderer_.Start();
    if (!SetMode(ViewModeFromSetting(options_.vgaResolution))) return;
    for (;;) {
      const ViewerKey* key = FindViewerKey(WaitForKey());
      // An unknown key leaves the message standing, and the same caption is shown again.
      if (key == nullptr) continue;
      // Cleared before the action, not after it, so that the message SavePng sets lasts until the
      // next known key.
      message_.clear();
      if (key->action == ViewerAction::Leave) return;
      Act(key->action);
    }
  }

 private:
  // The frame goes to the display whenever the viewer waits, as the text
  // screen does when the editor waits.
  uint16_t WaitForKey() {
    services_.graphics.Show(services_.adapter.VisibleFrame(), Caption());
    return services_.keyboard.ReadKeyEnhanced();
  }

  void Act(ViewerAction action) {
    switch (action) {
      case ViewerAction::View320: SetMode(ViewMode::View320); break;
      case ViewerAction::View640: SetMode(ViewMode::View640); break;
      case ViewerAction::View1024: SetMode(ViewMode::View1024); break;
      case ViewerAction::Down: renderer_.ScrollDown(); break;
      case ViewerAction::Up: renderer_.ScrollUp(); break;
      case ViewerAction::PageDown:
        // Steps past the end return false and change nothing, so the count needs no clipping here.
        for (int step = 0; step < kPageSteps; ++step) renderer_.ScrollDown();
        break;
      case ViewerAction::PageUp:
        for (int step = 0; step < kPageSteps; ++step) renderer_.ScrollUp();
        break;
      case ViewerAction::SavePng: SavePng(); break;
      case ViewerAction::Leave: break;
    }
  }

  // False when the view could not be set (the tone sounded); true when it is
  // the view now.
  bool SetMode(ViewMode mode) {
    // Without a VGA the renderer is not asked at all, and every view counts as failed.
    const VgaRenderer::ModeChange change =
        options_.vgaPresent ? renderer_.SetViewMode(mode) : VgaRenderer::ModeChange::Failed;
    if (change == VgaRenderer::ModeChange::Failed) {
      services_.speaker.Tone(100, 100);
      return false;
    }
    // Keys pressed while a whole view was drawn are not meant for the new view.
    if (change == VgaRenderer::ModeChange::Changed) services_.keyboard.FlushKeys();
    // Unchanged counts as success too, but leaves the waiting keys in place.
    return true;
  }

  void SavePng() {
    const std::string path = ViewPngPath(options_.pictureName);
    const std::vector<uint8_t> png = EncodeFramePng(services_.adapter.VisibleFrame());
    // An empty encoding is turned into an error, so that no empty file is written.
    const NewFileResult result = png.empty() ? NewFileResult{"", EINVAL} : WriteNewFile(path, png, NameInUse::NextNumbered);
    if (result.error != 0) {
      ErrorBeep(services_.speaker);
      message_ = "Cannot write " + path + ": " + std::strerror(result.error);
      return;
    }
    // The name comes from the result, as a name in use makes the file get another one than `path`.
    std::error_code ignored;
    message_ = "View saved as " + std::filesystem::absolute(result.path, ignored).string();
  }

  // The line under the frame: the last message, or where the view is and the keys.
  std::string Caption() const {
    if (!message_.empty()) return message_;
    const ViewModeInfo* info = InfoOf(renderer_.Mode());
    if (info == nullptr) return {};
    const ViewedPage& page = renderer_.Page();
    const int first = renderer_.TopLine() + 1;
    const int last = std::min(renderer_.TopLine() + info->linesShown, page.lastLine + 1);
    return std::to_string(info->width) + "x" + std::to_string(info->height) + "  lines " + std::to_string(first) +
           "-" + std::to_string(last) + " of " + std::to_string(page.lastLine + 1) +
           "  F1-F3 size  arrows PgUp PgDn scroll  P save PNG  Esc back";
  }

  ViewerServices services_;
  VgaRenderer renderer_;
  // Held by reference: the caller's options must outlive the loop.
  const ViewerOptions& options_;
  std::string message_;
};

}  // namespace

void RunViewerLoop(ViewerServices services, ViewedPage page, const ViewerOptions& options) {
  ViewerLoop loop(services, page, options);
  loop.Run();
}

void ViewPicture(Editor& editor) {
  Platform& platform = editor.platform;
  // The page refers to the working lines and does not copy them; the colours stay the base palette
  // unless the page has its own.
  ViewedPage page{editor.pages.workingLines, editor.state.canvasWidth, editor.state.lastLine};
  // The page's own colours, as near as the DAC's six bits a level come.
  if (const PageInfo& info = editor.CurrentPageInfo(); info.palette) {
    for (size_t entry = 0; entry < 16; ++entry) {
      const Rgb colour = info.palette->colours[entry];
      page.colours[entry] = {EightBitsToSix(colour.red), EightBitsToSix(colour.green), EightBitsToSix(colour.blue)};
    }
  }
  ViewerOptions options;
  options.vgaResolution = editor.config.vgaResolution;
  options.vgaPresent = editor.state.vgaPresent;
  options.pictureName = editor.state.currentFileName;
  RunViewerLoop({platform.video, platform.graphics, platform.keyboard, platform.speaker}, page, options);
}

// Text mode is set even when no view could be opened, since ViewPicture does not report which way
// it ended.
void RunViewer(Editor& editor) {
  ViewPicture(editor);
  editor.platform.video.SetMode(VideoAdapter::kTextMode);
  editor.platform.graphics.Close();
}

}  // namespace vx
