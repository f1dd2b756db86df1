#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// How the terminal is sent a graphics frame: as pixels through the kitty
// graphics protocol or as sixels, or as coloured block symbols, which every
// terminal shows.
enum class GraphicsOutput { Symbols, Sixel, Kitty };

// The output $VELLUMAX_GRAPHICS asks for ("kitty", "sixel" or "symbols"); none
// when it is unset or names none of them.
std::optional<GraphicsOutput> GraphicsOutputFromEnvironment(const char* value);

// What the program asks the terminal: first the size of a cell in pixels
// (CSI 16 t) and the primary device attributes (DA1), which every terminal
// answers, after the other; then, only of a terminal that says it is at least
// a VT220 (the Linux console is not: it would print the query's text), a
// kitty graphics query (a 1 x 1 picture it only checks, never shows) and DA1
// again. Each DA1 answer ends a wait; a terminal that answers nothing is given
// up after a short time.
inline constexpr std::string_view kDeviceQueries = "\x1b[16t\x1b[c";
inline constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c";
// The DA1 class (its first parameter) from which the kitty query is sent.
inline constexpr int kLeastKittyQueryClass = 62;

struct GraphicsReplies {
  bool kitty = false;       // the kitty query was answered OK
  bool sixel = false;       // DA1 names feature 4, sixel graphics
  bool attributes = false;  // DA1 was answered: nothing more will come
  int terminalClass = 0;     // DA1's first parameter (62 a VT220, 64 a VT420 ...)
  int cellWidth = 0;        // a cell's size in pixels, 0 when not told
  int cellHeight = 0;
};

// Takes the terminal's answers out of what it sends, leaving the rest (keys
// typed while the program waited) as it came. Pure: bytes in, bytes out.
class ReplyReader {
 public:
  // The bytes of `input` that are not answers, as far as they can be told
  // apart yet; a sequence that may be an answer cut short waits for more.
  std::string Feed(std::string_view input);
  // What waits, given up as not an answer.
  std::string Flush();
  const GraphicsReplies& Replies() const { return replies_; }

 private:
  // How much of pending_ from `start` an answer takes (it is taken in), 0 when
  // the bytes there are no answer, or -1 when they may still become one.
  long TakeAnswer(size_t start);
  void TakeApc(std::string_view content);
  void TakeCsi(std::string_view parameters, char final);

  std::string pending_;
  GraphicsReplies replies_;
};

// The best output the answers allow: kitty, else sixel, else symbols.
GraphicsOutput ChooseGraphicsOutput(const GraphicsReplies& replies);

}  // namespace vx
