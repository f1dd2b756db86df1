#pragma once

#include <cstdint>
#include <string>

#include "core/editor.h"

namespace vx {

// Alt+T: the tab ruler, where the tab stops are set.
void TabSetup(Editor& editor);

// The keys of the ruler's actions, named in its bar.
inline constexpr char kSetClearKey = 'S', kEraseKey = 'E', kIncrementKey = 'I';

// The 160 tab stop flags of the settings, one per canvas column.
using TabStops = decltype(ConfigRecord::tabStops);
// Set/Clear: toggles the stop at a canvas column (0-based).
void ToggleTabStop(TabStops& stops, int column);
// Erase: no stops at all.
void EraseTabStops(TabStops& stops);
// Increment: a stop at `column` (0-based) and every `step` columns after it.
void SetTabStopsEvery(TabStops& stops, int column, int step);

// A step of 1 to 159 columns, typed as digits: at most three, nothing else
// taken, Backspace takes the last back.
struct StepEntry {
  std::string typed;
};
enum class StepKey : uint8_t { Continue, Accept, Cancel };
StepKey TakeStepKey(StepEntry& entry, uint16_t key);
// The typed step within 1-159; 0 when nothing was typed.
int StepValue(const StepEntry& entry);

}  // namespace vx
