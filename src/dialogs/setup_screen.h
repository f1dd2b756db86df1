#pragma once

#include <cstdint>
#include <string>

#include "core/editor.h"

namespace vx {

// Runs the setup screen on the editor's settings; true when the user chose to
// store them. Storing them and running set-up again are the caller's.
bool RunSetupScreen(Editor& editor);

// The setup screen's four pages and the place on them.
inline constexpr int kSetupPages = 4;
int SetupItemCount(int page);
struct SetupPlace {
  int page = 1;
  int item = 1;
};
enum class SetupKey : uint8_t { Move, Page, Edit, Store, Leave, Nothing };
// One key of the form: Up and Down go round the page's options, PgUp and PgDn
// round the pages (to the first option), Enter edits, S stores, ESC leaves.
SetupKey TakeSetupKey(SetupPlace& place, uint16_t key);

// The text a value shows in its field, as the form draws it.
std::string SetupValueText(const ConfigRecord& record, int page, int item);
// Enter on an option that changes without a question: the next value of a
// list, yes and no toggled. False for the options that ask for their value.
bool StepSetupValue(ConfigRecord& record, int page, int item);

// The answer to a number question: digits only, at most `digits`, Backspace;
// Enter gives the number within [low, high], or `value` when nothing was typed.
struct TypedLine {
  std::string typed;
  bool done = false;
  bool cancelled = false;
};
void TakeNumberKey(TypedLine& line, uint16_t key, size_t digits);
int SetupNumberValue(const TypedLine& line, int value, int low, int high);
// A text answer: characters from 32 up while fewer than `maximum`, Backspace.
void TakeTextKey(TypedLine& line, uint16_t key, size_t maximum);

}  // namespace vx
