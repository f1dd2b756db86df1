#pragma once

#include <cstdint>
#include <string>

namespace vx {

enum class ExportLanguage : uint8_t { Pascal, C, Asm };

// A cell's character as a quoted byte and a comma. Characters that would end or
// upset a source line (0, backspace, line feed, vertical tab, form feed and
// carriage return) become a quoted space; the apostrophe is doubled, or given
// as its number in assembler.
void AppendCharacterItem(std::string& out, uint8_t character, ExportLanguage language);
// The attribute: #007 (Pascal), 0x07 (C), 07h (assembler).
void AppendAttributeItem(std::string& out, uint8_t attribute, ExportLanguage language);

}  // namespace vx
