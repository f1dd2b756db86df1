#pragma once

#include <string>

namespace vx {

// A library the program opens when a command first needs it, rather than
// having the dynamic loader open it at every start: the batch commands and
// --version never open what only the editor and the viewer use. The library
// is looked for as the dynamic loader looks for the libraries the program is
// linked with, by its file name (its SONAME), and stays open until the
// program ends.

// The library's handle; nullptr and the loader's reason in `error` when it
// cannot be opened.
void* OpenSharedLibrary(const char* soname, std::string& error);

// The address of `name` in `library` (or the libraries it opened); nullptr and
// the reason in `error` when it has none.
void* FindSharedSymbol(void* library, const char* name, std::string& error);

// Sets `function` to the function `name` of `library`, typed as the library's
// header declares it; false and the reason in `error` when it is missing.
template <typename Function>
bool LoadSharedFunction(void* library, const char* name, Function*& function, std::string& error) {
  function = reinterpret_cast<Function*>(FindSharedSymbol(library, name, error));
  return function != nullptr;
}

}  // namespace vx
