#pragma once

#include <cstdint>

namespace vx {

// The format of one save. The numbers are those the "Default Save Method"
// setting stores: the settings name a format by its number.
enum class SaveFormat : uint8_t { Ansi, Ascii, Binary, Obj, Pascal, C, PcBoard, Pipe, Asm, Com };

}  // namespace vx
