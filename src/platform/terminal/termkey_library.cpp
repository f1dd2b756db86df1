/*
 * Resolves the libtermkey functions once per process, from a library opened at run time or from
 * the linked-in copy, and hands out one shared table of pointers. The first call does the work;
 * its outcome, table or error text, is kept for later calls.
 */
#include "platform/terminal/termkey_library.h"

#include "platform/terminal/shared_library.h"

namespace vx {

namespace {

struct Loaded {
  TermKeyLibrary functions;
  std::string error;
};

Loaded LoadTermKey() {
  Loaded loaded;
#ifdef VX_TERMKEY_LINKED
#define VX_TERMKEY_LINK(name) loaded.functions.name = &::termkey_##name;
  VX_TERMKEY_FUNCTIONS(VX_TERMKEY_LINK)
#undef VX_TERMKEY_LINK
#else
  void* library = OpenSharedLibrary(VX_TERMKEY_SONAME, loaded.error);
  if (library == nullptr) return loaded;
  bool complete = true;
#define VX_TERMKEY_LOAD(name) \
  complete = complete && LoadSharedFunction(library, "termkey_" #name, loaded.functions.name, loaded.error);
  // The && stops at the first function that fails to load, so later lookups cannot replace its
  // reason in the error text.
  VX_TERMKEY_FUNCTIONS(VX_TERMKEY_LOAD)
#undef VX_TERMKEY_LOAD
  if (!complete) loaded.functions = TermKeyLibrary{};
#endif
  return loaded;
}

}  // namespace

const TermKeyLibrary* TermKeyLibrary::Load(std::string& error) {
  static const Loaded loaded = LoadTermKey();
  // One pointer can stand for the whole table, because a partial load has been reset to all nulls.
  if (loaded.functions.interpret_mouse == nullptr) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace vx
