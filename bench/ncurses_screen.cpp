#include "ncurses_screen.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace ncurses_compare {

namespace {

// Pairs are made as the cells need them, one for each foreground and
// background met.
class Pairs {
 public:
  int Of(int foreground, int background) {
    const auto key = std::make_pair(foreground, background);
    const auto found = pairs_.find(key);
    if (found != pairs_.end()) return found->second;
    const int pair = static_cast<int>(pairs_.size()) + 1;
    init_extended_pair(pair, foreground, background);
    pairs_.emplace(key, pair);
    return pair;
  }

 private:
  std::map<std::pair<int, int>, int> pairs_;
};

void Draw(const std::vector<std::vector<Cell>>& rows, Pairs& pairs) {
  for (size_t row = 0; row < rows.size(); ++row) {
    for (size_t column = 0; column < rows[row].size(); ++column) {
      const Cell& cell = rows[row][column];
      const wchar_t text[2] = {static_cast<wchar_t>(cell.character), 0};
      int pair = pairs.Of(cell.foreground, cell.background);
      cchar_t shown;
      setcchar(&shown, text, A_NORMAL, 0, &pair);
      // The bottom-right cell cannot move the cursor on: ncurses answers ERR
      // but has put the character.
      mvadd_wch(static_cast<int>(row), static_cast<int>(column), &shown);
    }
  }
}

size_t Flushed(FILE* out) {
  std::fflush(out);
  return static_cast<size_t>(std::ftell(out));
}

}  // namespace

bool Measure(const std::string& term, const std::vector<std::vector<Cell>>& rows,
             const std::vector<std::vector<Cell>>& scrolled, Bytes& bytes, std::string& error) {
  std::setlocale(LC_ALL, "C.UTF-8");
  setenv("COLUMNS", "80", 1);
  setenv("LINES", std::to_string(rows.size()).c_str(), 1);
  FILE* out = std::tmpfile();
  FILE* in = std::fopen("/dev/null", "r");
  if (out == nullptr || in == nullptr) {
    error = "no temporary file";
    return false;
  }
  SCREEN* screen = newterm(term.c_str(), out, in);
  if (screen == nullptr) {
    error = "ncurses knows no terminal " + term;
    std::fclose(out);
    std::fclose(in);
    return false;
  }
  start_color();
  curs_set(0);
  idlok(stdscr, TRUE);  // scrolling by the terminal allowed, as the presenter does
  Pairs pairs;
  refresh();  // the set-up strings and a blank screen, not counted
  const size_t start = Flushed(out);
  Draw(rows, pairs);
  clearok(curscr, TRUE);
  refresh();
  const size_t full = Flushed(out);
  Draw(scrolled, pairs);
  refresh();
  const size_t scroll = Flushed(out);
  endwin();
  delscreen(screen);
  std::fclose(out);
  std::fclose(in);
  bytes.fullRedraw = full - start;
  bytes.oneLineScroll = scroll - full;
  return true;
}

}  // namespace ncurses_compare
