#pragma once

#include <termkey.h>

#include <string>

namespace vx {

// The functions of libtermkey the key decoder calls. libtermkey (with
// unibilium under it) is opened when the editor takes the terminal: the batch
// commands start without it.
#define VX_TERMKEY_FUNCTIONS(X) \
  X(new_abstract)               \
  X(destroy)                    \
  X(start)                      \
  X(hook_terminfo_getstr)       \
  X(get_buffer_remaining)       \
  X(get_waittime)               \
  X(push_bytes)                 \
  X(getkey)                     \
  X(getkey_force)               \
  X(interpret_mouse)

struct TermKeyLibrary {
#define VX_TERMKEY_MEMBER(name) decltype(&::termkey_##name) name = nullptr;
  VX_TERMKEY_FUNCTIONS(VX_TERMKEY_MEMBER)
#undef VX_TERMKEY_MEMBER

  // The library, opened on the first call; nullptr, and on every call the
  // reason in `error`, when it cannot be opened or lacks a function. Built
  // with VX_TERMKEY_LINKED (the fuzzer, which links an instrumented copy),
  // the functions are the ones linked in.
  static const TermKeyLibrary* Load(std::string& error);
};

}  // namespace vx
