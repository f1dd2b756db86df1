#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

// The control sequences of the ANSI writer.
namespace vx::ansi {

// Colour bits to the digit after "3" (foreground) or "4" (background): the PC
// orders blue, green, red where SGR orders red, green, blue.
inline constexpr char kColourDigit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};
inline constexpr uint8_t kBold = 0x08, kBlink = 0x80;

// The bold and blink part of a change: SGR can switch bold and blink on, but
// only a reset ("0", back to grey on black) switches them off.
struct BoldBlinkPrefix {
  char text[8];  // "0", "5", "1" joined by ";"
  uint8_t size;
  bool reset;
};

inline constexpr BoldBlinkPrefix MakePrefix(int key) {
  // key bits: old bold, old blink, new bold, new blink.
  const bool oldBold = key & 1, oldBlink = key & 2, newBold = key & 4, newBlink = key & 8;
  const bool reset = (oldBold && !newBold) || (oldBlink && !newBlink);
  BoldBlinkPrefix prefix{};
  prefix.reset = reset;
  auto add = [&prefix](char c) {
    if (prefix.size != 0) prefix.text[prefix.size++] = ';';
    prefix.text[prefix.size++] = c;
  };
  if (reset) add('0');
  if (newBlink && (reset || !oldBlink)) add('5');
  if (newBold && (reset || !oldBold)) add('1');
  return prefix;
}

// By key bits: old bold, old blink, new bold, new blink.
inline constexpr auto kPrefixes = [] {
  std::array<BoldBlinkPrefix, 16> prefixes{};
  for (int key = 0; key < 16; ++key) prefixes[key] = MakePrefix(key);
  return prefixes;
}();

// Writes at `out` the SGR sequence that turns a terminal showing `oldAttr` into
// one showing `newAttr`, with only the parameters that differ, and returns its
// end; nothing when the two are equal. After a reset, grey and black need no
// parameter. `out` needs room for 16 bytes. Written without branches on the
// colours: a dense picture asks for a change at nearly every cell, and random
// colours would make such branches unpredictable.
inline char* PutAttrChange(char* out, uint8_t newAttr, uint8_t oldAttr) {
  if (newAttr == oldAttr) return out;
  const int key = (oldAttr >> 3 & 1) | (oldAttr >> 6 & 2) | (newAttr >> 1 & 4) | (newAttr >> 4 & 8);
  const BoldBlinkPrefix& prefix = kPrefixes[key];
  const uint8_t foreground = newAttr & 7, background = (newAttr >> 4) & 7;
  const int foregroundNeeded = prefix.reset ? foreground != 7 : foreground != (oldAttr & 7);
  const int backgroundNeeded = prefix.reset ? background != 0 : background != ((oldAttr >> 4) & 7);
  char* const start = out;
  out[0] = '\x1b';
  out[1] = '[';
  std::memcpy(out + 2, prefix.text, sizeof prefix.text);
  out += 2 + prefix.size;
  // Each colour is written in full and kept only when needed; a ";" leads it
  // when something came before.
  int separator = prefix.size != 0;
  out[0] = ';';
  out[separator] = '3';
  out[separator + 1] = kColourDigit[foreground];
  out += foregroundNeeded * (separator + 2);
  separator = out != start + 2;
  out[0] = ';';
  out[separator] = '4';
  out[separator + 1] = kColourDigit[background];
  out += backgroundNeeded * (separator + 2);
  if (out == start + 2) return start;
  *out++ = 'm';
  return out;
}

// A control sequence of a few bytes, built without touching the heap.
class ShortItem {
 public:
  void Add(char c) { text_[size_++] = c; }
  void Add(std::string_view text) {
    for (char c : text) Add(c);
  }
  void AddNumber(unsigned value) {
    char digits[10];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count > 0) Add(digits[--count]);
  }
  // ESC [ n C, or ESC [ C for one column: the cursor moves right.
  void AddCursorForward(unsigned columns) {
    Add("\x1b[");
    if (columns != 1) AddNumber(columns);
    Add('C');
  }
  void AddAttrChange(uint8_t newAttr, uint8_t oldAttr) {
    size_ = static_cast<size_t>(PutAttrChange(text_ + size_, newAttr, oldAttr) - text_);
  }
  std::string_view View() const { return {text_, size_}; }
  bool Empty() const { return size_ == 0; }

 private:
  char text_[48];
  size_t size_ = 0;
};

// ESC [ then bold and blink when set, then both colours.
inline void AddFullAttr(ShortItem& item, uint8_t attr) {
  item.Add("\x1b[");
  const bool bold = (attr & kBold) != 0, blink = (attr & kBlink) != 0;
  if (bold) item.Add('1');
  if (blink) {
    if (bold) item.Add(';');
    item.Add('5');
  }
  if (bold || blink) item.Add(';');
  item.Add('3');
  item.Add(kColourDigit[attr & 7]);
  item.Add(";4");
  item.Add(kColourDigit[(attr >> 4) & 7]);
  item.Add('m');
}

}  // namespace vx::ansi
