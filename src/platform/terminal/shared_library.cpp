#include "platform/terminal/shared_library.h"

#include <dlfcn.h>

namespace vx {

namespace {

std::string LoaderError(const char* fallback) {
  const char* reason = dlerror();
  return reason != nullptr ? reason : fallback;
}

}  // namespace

void* OpenSharedLibrary(const char* soname, std::string& error) {
  // Every function is looked up at once, so that a library that is not the
  // one expected fails here and not in the middle of a command.
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) error = LoaderError(soname);
  return library;
}

void* FindSharedSymbol(void* library, const char* name, std::string& error) {
  dlerror();
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) error = LoaderError(name);
  return symbol;
}

}  // namespace vx
