#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/writers.h"

namespace vx {

enum class ExportLanguage : uint8_t { Pascal, C, Asm };

// A cell's character as a quoted byte and a comma. Characters that would end or
// upset a source line (0, backspace, line feed, vertical tab, form feed and
// carriage return) become a quoted space; the apostrophe is doubled in Pascal
// and given as its number in C and assembler; C gets the backslash as a number
// too.
void AppendCharacterItem(std::string& out, uint8_t character, ExportLanguage language);
// The attribute: #007 (Pascal), 0x07 (C), 07h (assembler).
void AppendAttributeItem(std::string& out, uint8_t attribute, ExportLanguage language);

// The data of the Pascal and C exports: four spaces, then each cell's character
// and attribute item, a comma after every cell but the last and a line end after
// every seventh; `closing` follows the last cell.
void AppendSevenCellLines(std::string& out, const PageView& page, SaveRegion region, ExportLanguage language,
                          std::string_view closing, const RowHook& onRow);

}  // namespace vx
