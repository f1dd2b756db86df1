/*
 * Opens libchafa at run time and fills a table of its function pointers, which callers get only
 * when every function was found.
 */
#include "platform/terminal/chafa_library.h"

#include "platform/terminal/shared_library.h"

namespace vx {

namespace {

struct Loaded {
  ChafaLibrary functions;
  std::string error;
};

Loaded LoadChafa() {
  Loaded loaded;
  void* library = OpenSharedLibrary(VX_CHAFA_SONAME, loaded.error);
  if (library == nullptr) return loaded;
  bool complete = true;
#define VX_CHAFA_LOAD(name) \
  complete = complete && LoadSharedFunction(library, "chafa_" #name, loaded.functions.name, loaded.error);
  VX_CHAFA_FUNCTIONS(VX_CHAFA_LOAD)
#undef VX_CHAFA_LOAD
  complete = complete && LoadSharedFunction(library, "g_string_free", loaded.functions.string_free, loaded.error);
  // One missing function empties the whole table, so Load can tell failure by checking two
  // pointers.
  if (!complete) loaded.functions = ChafaLibrary{};
  return loaded;
}

}  // namespace

const ChafaLibrary* ChafaLibrary::Load(std::string& error) {
  // Runs once per process; a failure is kept too and not tried again.
  static const Loaded loaded = LoadChafa();
  if (loaded.functions.canvas_print == nullptr || loaded.functions.string_free == nullptr) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace vx
