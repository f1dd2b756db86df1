#include "screens/help_pages.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace vx {

namespace {

// One line of a help page: a key and what it does, or a heading (no
// description). Where each part starts follows from the text: headings and
// starred keys at cell 1, F-keys at cell 4, other keys at cell 2, descriptions
// at cell 21 (cells counted from 1).
struct HelpLine {
  int row;  // screen row
  std::string_view key;
  std::string_view description;
};

struct HelpPage {
  int rowCount;  // rows written from row 3, the empty ones included
  std::span<const HelpLine> lines;
};

// Each line names the key a user presses in the terminal, which is not always
// the PC's: F11 stands in for Ctrl+PrtSc and F12 for Scroll Lock, since no
// terminal sends either.
constexpr HelpLine kPage1[] = {
    {3, "EDITING KEYS :", ""},
    {5, "ARROW KEYS", "MOVE CURSOR"},
    {6, "PGUP", "SCROLL UP A PAGE"},
    {7, "PGDN", "SCROLL DOWN A PAGE"},
    {8, "F1-F10", "WRITE CHARACTER"},
    {9, "ALT-F1->F10", "CHANGE TO SETS 1-10"},
    {10, "CTRL-F1->F5", "CHANGE TO SETS 11-15"},
    {11, "TAB", "MOVE CURSOR FORWARD"},
    {12, "SHFT-TAB", "MOVE CURSOR BACKWARD"},
    {13, "ALT-RIGHT", "INSERT A COLUMN"},
    {14, "ALT-LEFT", "DELETE A COLUMN"},
    {15, "ALT-Y", "DELETE A LINE"},
    {16, "ALT-I", "INSERT A LINE"},
    {17, "ALT-H", "THIS HELP MENU"},
};

constexpr HelpLine kPage2[] = {
    {3, "PALETTE KEYS :", ""},
    {5, "ESC", "QUICK PALETTE"},
    {6, "ALT-A", "CHANGE COLOR"},
    {7, "CTRL-LEFT", "DECREASE BACKGROUND"},
    {8, "CTRL-RIGHT", "INCREASE BACKGROUND"},
    {9, "CTRL-UP", "INCREASE FOREGROUND"},
    {10, "CTRL-DOWN", "DECREASE FOREGROUND"},
    {11, "ALT-U", "PICK UP COLOR"},
    {12, "F12(SCROLL LOCK)", "CONTINUOUS PICK UP"},
    {14, "SETUP COMMANDS :", ""},
    {16, "*ALT-T", "TAB SETUP"},
    {17, "ALT-O", "CONFIGURATION"},
    {18, "ALT-D", "SAUCE SETUP"},
};

constexpr HelpLine kPage3[] = {
    {3, "VIEWING KEYS :", ""},
    {5, "ALT-M", "TOGGLE 25/50 LINES"},
    {6, "ALT-V", "VIEW IN VGA"},
    {7, "F1(WHILE VIEWING)", "TOGGLE 320x200x256"},
    {8, "F2", "TOGGLE 640x400x256"},
    {9, "F3", "TOGGLE 1024x768x256"},
    {10, "ALT-C", "CLEAR SCREEN"},
    {11, "ALT-E", "SWITCH PAGE"},
    {13, "ADDITIONAL COMMANDS", ""},
    {15, "ALT-S", "SAVE ANSI"},
    {16, "ALT-L", "LOAD ANSI MENU"},
    {17, "ALT-D", "EDIT SAUCE MENU"},
    {18, "ALT-C", "CLEAR SCREEN"},
    {19, "ALT-J", "JUMP TO SHELL"},
};

constexpr HelpLine kPage4[] = {
    {3, "ADDITIONAL COMMANDS", ""},
    {5, "ALT-R", "UNDO LAST BLOCK"},
    {6, "ALT-B", "BLOCK COMMANDS"},
    {7, "ALT-G", "GLOBAL COMMANDS"},
    {8, "F11", "TOGGLE FULL SCREEN"},
    {9, "*ALT-Z", "TOGGLE INTENSE/BLINK"},
    {10, "ALT-X", "EXIT VELLUMAX"},
    {12, "MOUSE COMMANDS :", ""},
    {14, "LEFT BUTTON & DRAG", "SELECT BLOCK AREA"},
    {15, "RIGHT BUTTON", "QUICK PALETTE MENU"},
};

// The drawing tools, after the four pages the frame was drawn for.
constexpr HelpLine kPage5[] = {
    {3, "DRAWING TOOLS :", ""},
    {5, "ALT-R", "UNDO, STEP BY STEP"},
    {6, "ALT-N", "REDO"},
    {7, "ALT-P", "PIXEL MODE ON/OFF"},
    {8, "SPACE / DEL", "PAINT FORE / BACK"},
    {9, "ALT-F", "FLOOD FILL"},
    {10, "ALT-K", "MIRROR MODE ON/OFF"},
    {11, "ALT-W", "LINES AND SHAPES"},
    {12, "L / R", "LINE / RECTANGLE"},
    {13, "B / E", "FILLED BOX / ELLIPSE"},
    {14, "ESC", "NO SHAPE"},
    {16, "PIXEL MOUSE :", ""},
    {18, "LEFT DRAG", "PAINT FOREGROUND"},
    {19, "RIGHT DRAG", "PAINT BACKGROUND"},
};

// Where the picture is shown: a terminal of today, the clipboard.
constexpr HelpLine kPage6[] = {
    {3, "TODAY'S TERMINALS :", ""},
    {5, "ALT-Q", "TERMINAL PREVIEW"},
    {6, "BLOCK MENU Y", "BLOCK TO CLIPBOARD"},
    {7, "PASTE A PICTURE", "FLOATS AS A BLOCK"},
};

constexpr HelpPage kPages[kHelpPageCount] = {{15, kPage1}, {16, kPage2}, {17, kPage3},
                                              {13, kPage4}, {17, kPage5}, {5, kPage6}};

// The frame's marker counts the first four pages: later pages write their own count.
constexpr int kFramePages = 4;
constexpr int kHelpPageTotalColumn = kHelpPageNumberColumn + 2;

constexpr uint8_t kWhite = 15, kGrey = 7, kDarkGrey = 8;
constexpr Cell kBlank{' ', kDarkGrey};
constexpr int kDescriptionCell = 20;  // cell 21 counted from 1

int KeyCell(const HelpLine& line) {
  if (line.description.empty() || line.key.front() == '*') return 0;
  const bool functionKey = line.key.size() > 1 && line.key[0] == 'F' && line.key[1] >= '0' && line.key[1] <= '9';
  return functionKey ? 3 : 1;
}

// A group of words that starts a column: its first character white, the second
// grey, the rest dark grey. Text past the row's end is cut.
void PutWordGroup(HelpRow& row, int start, std::string_view text) {
  for (size_t i = 0; i < text.size() && start + static_cast<int>(i) < kHelpRowCells; ++i) {
    const uint8_t attribute = i == 0 ? kWhite : i == 1 ? kGrey : kDarkGrey;
    row[static_cast<size_t>(start) + i] = Cell{static_cast<uint8_t>(text[i]), attribute};
  }
}

}  // namespace

std::vector<HelpRow> HelpPageRows(int page) {
  if (page < 1 || page > kHelpPageCount) return {};
  const HelpPage& source = kPages[page - 1];
  std::vector<HelpRow> rows(static_cast<size_t>(source.rowCount));
  for (HelpRow& row : rows) row.fill(kBlank);
  for (const HelpLine& line : source.lines) {
    HelpRow& row = rows[static_cast<size_t>(line.row - kHelpTextRow)];
    PutWordGroup(row, KeyCell(line), line.key);
    if (!line.description.empty()) PutWordGroup(row, kDescriptionCell, line.description);
  }
  return rows;
}

void DrawHelpPage(TextScreen& screen, int page) {
  if (page < 1 || page > kHelpPageCount) return;
  screen.At(kHelpPageNumberColumn, kHelpPageNumberRow) = Cell{static_cast<uint8_t>('0' + page), kWhite};
  if (page > kFramePages) {
    Cell& total = screen.At(kHelpPageTotalColumn, kHelpPageNumberRow);
    total.character = static_cast<uint8_t>('0' + kHelpPageCount);
  }
  const std::vector<HelpRow> rows = HelpPageRows(page);
  for (size_t i = 0; i < rows.size(); ++i) {
    std::copy(rows[i].begin(), rows[i].end(), &screen.At(kHelpTextColumn, kHelpTextRow + static_cast<int>(i)));
  }
}

}  // namespace vx
