/*
 * Words the message about what a format cannot keep of a picture. DescribeUncarried puts together
 * the cell count, the reasons flagged in an UncarriedCells and the lost palette or font, using
 * helpers that turn the character set and the two look flags into phrases.
 */
#include "formats/uncarried_cells.h"

#include <string>
#include <vector>

namespace vx {

namespace {

// "a", "a and b", "a, b and c".
std::string JoinedList(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// Control characters by their number, which the status line shows; a printable
// one ("@") as itself.
std::string CharacterList(const std::bitset<256>& characters) {
  std::vector<std::string> items;
  for (int character = 0; character < 256; ++character) {
    if (!characters[static_cast<size_t>(character)]) continue;
    // Space (32) and everything from 127 up count as unprintable here and are listed by number.
    const bool printable = character > 32 && character < 127;
    items.push_back(printable ? std::string("\"") + static_cast<char>(character) + "\"" : std::to_string(character));
  }
  if (items.empty()) return {};
  // Characters 7 and 64 give: characters 7 and "@".
  return (items.size() == 1 ? "character " : "characters ") + JoinedList(items);
}

}  // namespace

namespace {

// "palette and font", "palette", "font"; empty when both are kept.
std::string LookLost(const UncarriedCells& cells) {
  if (cells.palette && cells.font) return "palette and font";
  if (cells.palette) return "palette";
  if (cells.font) return "font";
  return {};
}

}  // namespace

std::string DescribeUncarried(const UncarriedCells& cells) {
  const std::string look = LookLost(cells);
  // With no cell counted, a lost look gets a sentence of its own. A count of zero with nothing
  // lost goes on to the general wording below.
  if (cells.count == 0 && !look.empty()) return "This format cannot keep the picture's own " + look + ".";
  std::vector<std::string> reasons;
  if (const std::string characters = CharacterList(cells.characters); !characters.empty()) {
    reasons.push_back(characters);
  }
  if (cells.highAttributes) reasons.push_back("attributes F0h-FFh");
  if (cells.eightiethColumn) reasons.push_back("the 80th column");
  if (cells.recordEnd) reasons.push_back("an end that reads as a SAUCE record");
  // Three cells with two reasons and a lost font read: 3 cells this format cannot keep (character
  // 7, the 80th column), nor the picture's own font.
  std::string text = std::to_string(cells.count) + (cells.count == 1 ? " cell" : " cells");
  text += " this format cannot keep";
  if (!reasons.empty()) {
    text += " (";
    // Commas alone part the reasons, as the character list may hold an "and" itself.
    for (size_t i = 0; i < reasons.size(); ++i) text += (i > 0 ? ", " : "") + reasons[i];
    text += ")";
  }
  if (!look.empty()) text += ", nor the picture's own " + look;
  return text + ".";
}

}  // namespace vx
