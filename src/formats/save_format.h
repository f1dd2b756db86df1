#pragma once

#include <cstdint>

namespace vx {

// The format of one save. The numbers are those the "Default Save Method"
// setting stores: the settings name a format by its number.
enum class SaveFormat : uint8_t { Ansi, Ascii, Binary, Obj, Pascal, C, PcBoard, Pipe, Asm, Com };

// OBJ and PIPE can be named in the settings but have no writer.
constexpr bool HasWriter(SaveFormat format) { return format != SaveFormat::Obj && format != SaveFormat::Pipe; }

// The formats meant for an 80-column display: a wider page cannot be written in them.
constexpr bool NeedsEightyColumns(SaveFormat format) {
  return format == SaveFormat::Ansi || format == SaveFormat::Ascii || format == SaveFormat::PcBoard ||
         format == SaveFormat::Com;
}

}  // namespace vx
