#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

// The program's folders stand in layers: a file includes from its own layer or
// the ones below, never from above, and the libraries link what their sources
// include and nothing more. These read a source tree as text and say where it
// breaks that.
namespace vx::layers {

// The folders of src/, lowest first; main.cpp stands alone on top.
inline const std::vector<std::vector<std::string>> kLayers = {
    {"platform"},
    {"formats", "config", "screens", "render"},
    {"core"},
    {"save", "load", "blocks", "tools", "dialogs", "viewer"},
    {"batch", "app"},
    {"main"},
};

// The layer of a folder; -1 for one the map does not name.
int LayerOf(const std::string& folder);

// One `#include "..."` line of a file under src/.
struct Include {
  std::string file;    // relative to src/
  int line = 0;
  std::string target;  // as written: "core/editor.h"
};

// Every quoted include of the .h and .cpp files under `src`.
std::vector<Include> ReadIncludes(const std::filesystem::path& src);

// The folder of src/ a file or an include names: its first component, "main"
// for main.cpp.
std::string FolderOf(const std::string& path);

// The includes that reach a higher layer, and those of src/platform/ outside
// terminal/ that reach into terminal/, one line each: "core/x.cpp:3 includes app/y.h".
std::vector<std::string> UpwardIncludes(const std::vector<Include>& includes);

// The cycles among folders (an include from one folder to another is an arrow),
// each as "a -> b -> a".
std::vector<std::string> FolderCycles(const std::vector<Include>& includes);

// A library or program of the CMake files and what it is made of.
struct Target {
  std::string name;
  std::string cmakeFile;                 // relative to src/
  std::vector<std::string> sources;      // relative to src/
  std::set<std::string> linked;          // the vx_ libraries it links
  bool executable = false;               // a program, not a library
};

// The targets of every CMakeLists.txt under `src`.
std::map<std::string, Target> ReadTargets(const std::filesystem::path& src);

// The link lines that lack a library whose headers the target's files include,
// or name one whose headers they never include: "vx_core links vx_save, which
// its sources do not include".
std::vector<std::string> LinkLineFaults(const std::map<std::string, Target>& targets,
                                        const std::vector<Include>& includes);

}  // namespace vx::layers
