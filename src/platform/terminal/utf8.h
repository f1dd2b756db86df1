#pragma once

#include <string>

namespace vx {

// Appends the UTF-8 form of `codepoint` (at most U+10FFFF; surrogates are not
// checked, the callers only pass glyphs).
inline void AppendUtf8(std::string& out, char32_t codepoint) {
  if (codepoint < 0x80) {
    out.push_back(static_cast<char>(codepoint));
  } else if (codepoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | codepoint >> 6));
    out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
  } else if (codepoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | codepoint >> 12));
    out.push_back(static_cast<char>(0x80 | (codepoint >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codepoint >> 18 & 0x07)));
    out.push_back(static_cast<char>(0x80 | (codepoint >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codepoint >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
  }
}

}  // namespace vx
