#include "platform/key_codes.h"

#include <array>
#include <string_view>

namespace vx::keys {

namespace {

// Each row of a US keyboard: its unshifted and shifted characters and the scan
// code of its first key.
struct KeyRow {
  std::string_view plain;
  std::string_view shifted;
  uint8_t firstScan;
};

constexpr KeyRow kRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

constexpr std::array<uint8_t, 128> BuildScanTable() {
  std::array<uint8_t, 128> scan{};
  for (const KeyRow& row : kRows) {
    for (size_t i = 0; i < row.plain.size(); ++i) {
      scan[static_cast<uint8_t>(row.plain[i])] = static_cast<uint8_t>(row.firstScan + i);
      scan[static_cast<uint8_t>(row.shifted[i])] = static_cast<uint8_t>(row.firstScan + i);
    }
  }
  scan[' '] = 0x39;
  return scan;
}

constexpr std::array<uint8_t, 128> kScanOf = BuildScanTable();

}  // namespace

uint16_t CharacterKey(uint8_t character) {
  const uint8_t scan = character < 128 ? kScanOf[character] : 0;
  return Code(scan, character);
}

}  // namespace vx::keys
