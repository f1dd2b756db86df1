// The help pages teach keys: each key line, pressed as a terminal sends it, must
// reach the command the line describes. The keys go through the terminal's key
// decoder first, so a stand-in (F11 for Ctrl+PrtSc, F12 for Scroll Lock) is
// checked as the user presses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/key_bindings.h"
#include "platform/key_codes.h"
#include "platform/terminal/key_decoder.h"
#include "screens/help_pages.h"
#include "test_editor.h"

namespace vx {
namespace {

// Not a command of the key table: F12 flips the Scroll Lock state, under which
// every pass of the main loop picks up the colour under the cursor.
constexpr std::string_view kScrollLock = "(Scroll Lock)";

struct HelpKey {
  std::string_view key;          // the key column, as the page shows it
  std::string_view description;  // the description column
  // What xterm and tmux send for each key the line names, and the key table's
  // command for each (one command: the same for all). No presses: the line
  // names no key of the editor's loop (the viewer's own keys, mouse buttons).
  std::vector<std::string_view> presses;
  std::vector<std::string> commands;
};

std::vector<std::string> Numbered(std::string_view prefix, int first, int last) {
  std::vector<std::string> names;
  for (int n = first; n <= last; ++n) names.push_back(std::string(prefix) + std::to_string(n));
  return names;
}

const std::vector<HelpKey>& HelpKeys() {
  static const std::vector<HelpKey> keys = {
      // Page 1
      {"ARROW KEYS",
       "MOVE CURSOR",
       {"\x1b[A", "\x1b[B", "\x1b[D", "\x1b[C"},
       {"cursor up", "cursor down", "cursor left", "cursor right"}},
      {"PGUP", "SCROLL UP A PAGE", {"\x1b[5~"}, {"page up"}},
      {"PGDN", "SCROLL DOWN A PAGE", {"\x1b[6~"}, {"page down"}},
      {"F1-F10",
       "WRITE CHARACTER",
       {"\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~"},
       Numbered("draw character ", 1, 10)},
      {"ALT-F1->F10",
       "CHANGE TO SETS 1-10",
       {"\x1b[1;3P", "\x1b[1;3Q", "\x1b[1;3R", "\x1b[1;3S", "\x1b[15;3~", "\x1b[17;3~", "\x1b[18;3~", "\x1b[19;3~",
        "\x1b[20;3~", "\x1b[21;3~"},
       Numbered("character set ", 1, 10)},
      {"CTRL-F1->F5",
       "CHANGE TO SETS 11-15",
       {"\x1b[1;5P", "\x1b[1;5Q", "\x1b[1;5R", "\x1b[1;5S", "\x1b[15;5~"},
       Numbered("character set ", 11, 15)},
      {"TAB", "MOVE CURSOR FORWARD", {"\t"}, {"next tab stop"}},
      {"SHFT-TAB", "MOVE CURSOR BACKWARD", {"\x1b[Z"}, {"previous tab stop"}},
      {"ALT-RIGHT", "INSERT A COLUMN", {"\x1b[1;3C"}, {"insert column"}},
      {"ALT-LEFT", "DELETE A COLUMN", {"\x1b[1;3D"}, {"delete column"}},
      {"ALT-Y", "DELETE A LINE", {"\x1by"}, {"delete line"}},
      {"ALT-I", "INSERT A LINE", {"\x1bi"}, {"insert line"}},
      {"ALT-H", "THIS HELP MENU", {"\x1bh"}, {"help"}},
      // Page 2. ESC opens the quick palette in Normal mode, where the help is read.
      {"ESC", "QUICK PALETTE", {"\x1b"}, {"escape"}},
      {"ALT-A", "CHANGE COLOR", {"\x1b" "a"}, {"colour picker"}},
      {"CTRL-LEFT", "DECREASE BACKGROUND", {"\x1b[1;5D"}, {"previous background"}},
      {"CTRL-RIGHT", "INCREASE BACKGROUND", {"\x1b[1;5C"}, {"next background"}},
      {"CTRL-UP", "INCREASE FOREGROUND", {"\x1b[1;5A"}, {"next foreground"}},
      {"CTRL-DOWN", "DECREASE FOREGROUND", {"\x1b[1;5B"}, {"previous foreground"}},
      {"ALT-U", "PICK UP COLOR", {"\x1bu"}, {"pick up colour"}},
      {"F12(SCROLL LOCK)", "CONTINUOUS PICK UP", {"\x1b[24~"}, {std::string(kScrollLock)}},
      {"*ALT-T", "TAB SETUP", {"\x1bt"}, {"tab setup"}},
      {"ALT-O", "CONFIGURATION", {"\x1bo"}, {"setup screen"}},
      {"ALT-D", "SAUCE SETUP", {"\x1b" "d"}, {"SAUCE setup"}},
      // Page 3. The viewer reads F1-F3 in its own loop.
      {"ALT-M", "TOGGLE 25/50 LINES", {"\x1bm"}, {"25 / 50 lines"}},
      {"ALT-V", "VIEW IN VGA", {"\x1bv"}, {"VGA view"}},
      {"F1(WHILE VIEWING)", "TOGGLE 320x200x256", {}, {}},
      {"F2", "TOGGLE 640x400x256", {}, {}},
      {"F3", "TOGGLE 1024x768x256", {}, {}},
      {"ALT-C", "CLEAR SCREEN", {"\x1b" "c"}, {"clear screen"}},
      {"ALT-E", "SWITCH PAGE", {"\x1b" "e"}, {"switch page"}},
      {"ALT-S", "SAVE ANSI", {"\x1bs"}, {"save"}},
      {"ALT-L", "LOAD ANSI MENU", {"\x1bl"}, {"load"}},
      {"ALT-D", "EDIT SAUCE MENU", {"\x1b" "d"}, {"SAUCE setup"}},
      {"ALT-J", "JUMP TO SHELL", {"\x1bj"}, {"shell"}},
      // Page 4
      {"ALT-R", "UNDO LAST BLOCK", {"\x1br"}, {"undo"}},
      {"ALT-B", "BLOCK COMMANDS", {"\x1b" "b"}, {"block marking"}},
      {"ALT-G", "GLOBAL COMMANDS", {"\x1bg"}, {"global commands"}},
      {"F11", "TOGGLE FULL SCREEN", {"\x1b[23~"}, {"full screen"}},
      {"*ALT-Z", "TOGGLE INTENSE/BLINK", {"\x1bz"}, {"blink / iCE mode"}},
      {"ALT-X", "EXIT VELLUMAX", {"\x1bx"}, {"exit"}},
      {"LEFT BUTTON & DRAG", "SELECT BLOCK AREA", {}, {}},
      {"RIGHT BUTTON", "QUICK PALETTE MENU", {}, {}},
      // Page 5
      {"ALT-R", "UNDO, STEP BY STEP", {"\x1br"}, {"undo"}},
      {"ALT-N", "REDO", {"\x1bn"}, {"redo"}},
      {"ALT-P", "PIXEL MODE ON/OFF", {"\x1bp"}, {"pixel mode"}},
      {"SPACE / DEL", "PAINT FORE / BACK", {"\x1b[3~"}, {"delete character"}},
      {"ALT-F", "FLOOD FILL", {"\x1b" "f"}, {"flood fill"}},
      {"ALT-K", "MIRROR MODE ON/OFF", {"\x1bk"}, {"mirror mode"}},
      {"ALT-W", "LINES AND SHAPES", {"\x1bw"}, {"lines and shapes"}},
      {"L / R", "LINE / RECTANGLE", {}, {}},
      {"B / E", "FILLED BOX / ELLIPSE", {}, {}},
      {"ESC", "NO SHAPE", {}, {}},
      {"LEFT DRAG", "PAINT FOREGROUND", {}, {}},
      {"RIGHT DRAG", "PAINT BACKGROUND", {}, {}},
      // Page 6
      {"ALT-Q", "TERMINAL PREVIEW", {"\x1bq"}, {"terminal preview"}},
      {"BLOCK MENU Y", "BLOCK TO CLIPBOARD", {}, {}},
      {"PASTE A PICTURE", "FLOATS AS A BLOCK", {}, {}},
  };
  return keys;
}

std::string Trimmed(const HelpRow& row, int from, int to) {
  std::string text;
  for (int i = from; i < to; ++i) text.push_back(static_cast<char>(row[static_cast<size_t>(i)].character));
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The key lines of every page, as (key column, description) pairs; headings
// have no description and are left out.
std::vector<std::pair<std::string, std::string>> KeyLinesShown() {
  constexpr int kDescriptionCell = 20;
  std::vector<std::pair<std::string, std::string>> lines;
  for (int page = 1; page <= kHelpPageCount; ++page) {
    for (const HelpRow& row : HelpPageRows(page)) {
      std::string description = Trimmed(row, kDescriptionCell, kHelpRowCells);
      if (!description.empty()) lines.emplace_back(Trimmed(row, 0, kDescriptionCell), std::move(description));
    }
  }
  return lines;
}

TEST(HelpKeys, EveryLineShownIsInTheTableAndEveryRowIsShown) {
  const auto shown = KeyLinesShown();
  for (const auto& [key, description] : shown) {
    const bool known = std::any_of(HelpKeys().begin(), HelpKeys().end(), [&](const HelpKey& row) {
      return row.key == key && row.description == description;
    });
    EXPECT_TRUE(known) << "the help shows \"" << key << "\" \"" << description << "\", which this test does not check";
  }
  for (const HelpKey& row : HelpKeys()) {
    const bool found = std::any_of(shown.begin(), shown.end(), [&](const auto& line) {
      return line.first == row.key && line.second == row.description;
    });
    EXPECT_TRUE(found) << "\"" << row.key << "\" \"" << row.description << "\" is on no help page";
  }
}

// Takes every event out the way the terminal session does: what is still
// incomplete once the bytes stop is taken as it stands (a lone ESC).
std::vector<TerminalEvent> Decode(KeyDecoder& decoder, std::string_view bytes) {
  decoder.Push(bytes);
  std::vector<TerminalEvent> events;
  TerminalEvent event;
  for (int guard = 0; guard < 16; ++guard) {
    KeyDecoder::Status status = decoder.Next(event);
    if (status == KeyDecoder::Status::Incomplete) status = decoder.NextForced(event);
    if (status != KeyDecoder::Status::Event) break;
    events.push_back(event);
  }
  return events;
}

TEST(HelpKeys, EveryKeyNamedRunsTheCommandDescribed) {
  for (const char* term : {"xterm-256color", "tmux-256color"}) {
    const std::unique_ptr<KeyDecoder> decoder = KeyDecoder::Create(term);
    ASSERT_NE(decoder, nullptr) << term;
    for (const HelpKey& row : HelpKeys()) {
      ASSERT_TRUE(row.commands.size() == row.presses.size() || row.commands.size() == 1 || row.presses.empty())
          << row.key;
      for (size_t i = 0; i < row.presses.size(); ++i) {
        const std::string_view command = row.commands.size() == 1 ? row.commands[0] : row.commands[i];
        SCOPED_TRACE(std::string(term) + ": \"" + std::string(row.key) + "\" key " + std::to_string(i + 1));
        const std::vector<TerminalEvent> events = Decode(*decoder, row.presses[i]);
        ASSERT_EQ(events.size(), 1u);
        if (command == kScrollLock) {
          EXPECT_EQ(events[0].kind, TerminalEvent::Kind::ScrollLockToggle);
          continue;
        }
        ASSERT_EQ(events[0].kind, TerminalEvent::Kind::Key);
        const KeyBinding* binding = FindBinding(events[0].key);
        ASSERT_NE(binding, nullptr) << std::hex << "code 0x" << events[0].key << " is bound to nothing";
        EXPECT_EQ(binding->name, command) << std::hex << "code 0x" << events[0].key;
      }
    }
  }
}

// The viewer's own keys are not the editor loop's: each is pressed in the
// viewer, and the size of the picture it then shows is the one its line names.
TEST(HelpKeys, TheViewerKeysNameTheSizesShown) {
  const auto shown = KeyLinesShown();
  const auto description = [&](std::string_view key) {
    const auto line = std::find_if(shown.begin(), shown.end(), [&](const auto& pair) { return pair.first == key; });
    return line == shown.end() ? std::string() : line->second;
  };
  const struct {
    std::string_view key;
    uint16_t code;
  } cases[] = {{"F1(WHILE VIEWING)", keys::F(1)}, {"F2", keys::F(2)}, {"F3", keys::F(3)}};
  for (const auto& row : cases) {
    testing::TestEditor test;
    std::string size;
    test.platform.keyboard.onWait = [&] {
      if (test.platform.graphics.showing) {
        size = std::to_string(test.platform.graphics.width) + "x" + std::to_string(test.platform.graphics.height);
      }
      test.TypeLaterKey();
    };
    test.Later({row.code, keys::kEscape});
    test.Press({keys::Alt('v')});
    EXPECT_EQ(description(row.key), "TOGGLE " + size + "x256") << row.key;
  }
}

}  // namespace
}  // namespace vx
