#pragma once

#include <cstdint>
#include <string>

#include "core/editor.h"

namespace vx {

// Runs the colour picker on the current colours.
void RunColourPicker(Editor& editor);

// One number being chosen in the colour picker: the marker's index, its
// highest value and the digits typed so far.
struct NumberEntry {
  int index = 0;
  int maximum = 0;
  std::string typed;
};

enum class EntryStep : uint8_t { Continue, Accept, Cancel };

// Takes one key into a number entry: a digit while the typed number keeps to
// two digits and the maximum, Backspace, the arrows stepping the index round
// (the typed text becomes the index), Enter and keypad Enter accept, ESC
// cancels; the rest is ignored.
EntryStep TakePickerKey(NumberEntry& entry, uint16_t key);
// The number an accepted entry gives: the typed number, or `value` as it was
// when nothing was typed.
int AcceptedNumber(const NumberEntry& entry, int value);

}  // namespace vx
