#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/page_view.h"

namespace vx::testing {

// A page in memory: `lines` lines of `width` blank cells.
class TestPage {
 public:
  explicit TestPage(int lines = 25, int width = 80)
      : width_(width), cells_(static_cast<size_t>(lines), std::vector<Cell>(static_cast<size_t>(width), kBlankCell)) {
    for (auto& line : cells_) pointers_.push_back(line.data());
  }
  Cell& At(int column, int line) { return cells_[line][column]; }
  // Writes `text` from (column, line) in `attribute`.
  TestPage& Put(int column, int line, std::string_view text, uint8_t attribute = 0x07) {
    for (char c : text) At(column++, line) = Cell{static_cast<uint8_t>(c), attribute};
    return *this;
  }
  PageView View() const { return PageView::ForReading(pointers_, width_); }
  int Width() const { return width_; }
  int Lines() const { return static_cast<int>(cells_.size()); }

 private:
  int width_;
  std::vector<std::vector<Cell>> cells_;
  std::vector<const Cell*> pointers_;
};

// Bytes shown readably in a failure message: printable ASCII as is, ESC as
// "^[", everything else as <hex>.
inline std::string Shown(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == 0x1B) {
      out += "^[";
    } else if (byte >= 0x20 && byte < 0x7F) {
      out.push_back(c);
    } else {
      out += '<';
      out.push_back(digits[byte >> 4]);
      out.push_back(digits[byte & 15]);
      out += '>';
    }
  }
  return out;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A small model of an 80-column ANSI terminal of the kind the files are made
// for: writing in the 80th column wraps at once to the next line, CR and LF
// move, SGR 0/1/5/30-37/40-47 set the attribute, CUU, CUF and CUP move the
// cursor, 1Ah ends the file. It records every cell written.
class AnsiTerminal {
 public:
  static constexpr int kColumns = 80;

  explicit AnsiTerminal(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      const auto byte = static_cast<uint8_t>(bytes[i]);
      if (byte == 0x1A) return;
      if (byte == '\r') {
        column_ = 0;
      } else if (byte == '\n') {
        ++row_;
      } else if (byte == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        i = Sequence(bytes, i + 2);
      } else {
        cells_[{row_, column_}] = Cell{byte, attr_};
        if (++column_ == kColumns) {
          column_ = 0;
          ++row_;
        }
      }
    }
  }

  // Written cells by (row, column).
  const std::map<std::pair<int, int>, Cell>& Cells() const { return cells_; }
  int Row() const { return row_; }
  int Column() const { return column_; }

 private:
  size_t Sequence(std::string_view bytes, size_t at) {
    std::vector<int> parameters{0};
    for (; at < bytes.size(); ++at) {
      const char c = bytes[at];
      if (c >= '0' && c <= '9') {
        parameters.back() = parameters.back() * 10 + (c - '0');
      } else if (c == ';') {
        parameters.push_back(0);
      } else {
        Final(c, parameters);
        return at;
      }
    }
    return at;
  }

  void Final(char command, const std::vector<int>& parameters) {
    static constexpr uint8_t kColourBits[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int count = parameters[0] == 0 ? 1 : parameters[0];
    switch (command) {
      case 'm':
        for (int p : parameters) {
          if (p == 0) attr_ = 7;
          if (p == 1) attr_ |= 0x08;
          if (p == 5) attr_ |= 0x80;
          if (p >= 30 && p <= 37) attr_ = static_cast<uint8_t>((attr_ & 0xF8) | kColourBits[p - 30]);
          if (p >= 40 && p <= 47) attr_ = static_cast<uint8_t>((attr_ & 0x8F) | kColourBits[p - 40] << 4);
        }
        break;
      case 'C':
        column_ = std::min(column_ + count, kColumns - 1);
        break;
      case 'A':
        row_ = std::max(row_ - count, 0);
        break;
      case 'H':
        row_ = parameters[0] == 0 ? 0 : parameters[0] - 1;
        column_ = parameters.size() < 2 || parameters[1] == 0 ? 0 : parameters[1] - 1;
        break;
      default:
        break;
    }
  }

  std::map<std::pair<int, int>, Cell> cells_;
  int row_ = 0;
  int column_ = 0;
  uint8_t attr_ = 7;
};

}  // namespace vx::testing
