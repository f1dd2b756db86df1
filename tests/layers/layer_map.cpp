/*
 * Reads a source tree as plain text into two tables, the quoted includes and the CMake targets,
 * and checks them against the layer rules. ReadIncludes and ReadTargets walk the disk;
 * UpwardIncludes, FolderCycles and LinkLineFaults work on those results alone and return a line of
 * text per fault, so an empty list means that the rule holds. Both readers write paths relative to
 * the source folder with forward slashes, and LinkLineFaults depends on that, since it matches
 * sources, headers and include targets as strings.
 */
#include "layers/layer_map.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace vx::layers {

namespace {

bool IsCode(const fs::path& path) { return path.extension() == ".h" || path.extension() == ".cpp"; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Relative(const fs::path& path, const fs::path& src) { return path.lexically_relative(src).generic_string(); }

// The file a line `#include "..."` names; none for any other line.
std::optional<std::string> QuotedInclude(std::string_view line) {
  // Shortens the view itself, so it can run again at each place where blanks may stand, before the
  // #, behind it and before the quote.
  const auto skipSpace = [&line] {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
  };
  skipSpace();
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skipSpace();
  if (!line.starts_with("include")) return std::nullopt;
  line.remove_prefix(7);
  skipSpace();
  if (!line.starts_with('"')) return std::nullopt;
  const size_t end = line.find('"', 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(1, end - 1));
}

bool InTerminal(const std::string& path) { return path.starts_with("platform/terminal/"); }

// The words of every call of `command` in a CMake file, the command's name left
// out: "add_library(vx_core STATIC a.cpp b.cpp)" gives {"vx_core", "STATIC", ...}.
std::vector<std::vector<std::string>> Calls(const std::string& text, const std::string& command) {
  std::vector<std::vector<std::string>> calls;
  std::string code;
  std::istringstream lines(text);
  // Cuts each line at its first # so that a commented-out call is not read, and puts the line
  // break back so that words on neighbouring lines stay apart.
  for (std::string line; std::getline(lines, line);) code += line.substr(0, line.find('#')) + "\n";
  const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t at = code.find(command); at != std::string::npos; at = code.find(command, at + 1)) {
    // Skips a match at the end of a longer name, as in my_add_library(...). A name that goes on
    // behind the match, as in add_library_x(...), fails the test for the bracket below.
    if (at > 0 && isName(code[at - 1])) continue;
    size_t open = at + command.size();
    while (open < code.size() && std::isspace(static_cast<unsigned char>(code[open]))) ++open;
    if (open >= code.size() || code[open] != '(') continue;
    const size_t close = code.find(')', open);
    if (close == std::string::npos) break;
    std::istringstream words(code.substr(open + 1, close - open - 1));
    std::vector<std::string> call;
    for (std::string word; words >> word;) call.push_back(word);
    // ReadTargets reads call[0] unchecked, so a call without words must not get into the list.
    if (!call.empty()) calls.push_back(call);
  }
  return calls;
}

// The libraries that hold each header: the one that compiles the source of the
// same name, else every library with a source in the header's folder.
std::map<std::string, std::set<std::string>> HeaderOwners(const std::map<std::string, Target>& targets,
                                                         const std::set<std::string>& headers) {
  std::map<std::string, std::set<std::string>> owners;
  std::map<std::string, std::set<std::string>> folderLibraries;
  for (const auto& [name, target] : targets) {
    for (const std::string& source : target.sources) {
      // core/editor.cpp stands for core/editor.h. A program can own a header this way too, but
      // only libraries count for the folder rule.
      const fs::path header = fs::path(source).replace_extension(".h");
      if (headers.contains(header.generic_string())) owners[header.generic_string()].insert(name);
      if (!target.executable) {
        folderLibraries[fs::path(source).parent_path().generic_string()].insert(name);
      }
    }
  }
  for (const std::string& header : headers) {
    // In a folder without a library the lookup creates an empty set: the header is listed with no
    // owner, and LinkLineFaults passes over it.
    if (!owners.contains(header)) owners[header] = folderLibraries[fs::path(header).parent_path().generic_string()];
  }
  return owners;
}

}  // namespace

int LayerOf(const std::string& folder) {
  for (size_t layer = 0; layer < kLayers.size(); ++layer) {
    if (std::ranges::find(kLayers[layer], folder) != kLayers[layer].end()) return static_cast<int>(layer);
  }
  return -1;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find('/');
  return slash == std::string::npos ? fs::path(path).stem().string() : path.substr(0, slash);
}

std::vector<Include> ReadIncludes(const fs::path& src) {
  std::vector<Include> includes;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file() || !IsCode(entry.path())) continue;
    std::istringstream lines(ReadText(entry.path()));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      if (const std::optional<std::string> target = QuotedInclude(line)) {
        includes.push_back({Relative(entry.path(), src), number, *target});
      }
    }
  }
  // The directory walk has no fixed order; sorting makes the fault lists come out the same on each
  // run.
  std::ranges::sort(includes, {}, [](const Include& i) { return std::tie(i.file, i.line); });
  return includes;
}

std::vector<std::string> UpwardIncludes(const std::vector<Include>& includes) {
  std::vector<std::string> faults;
  for (const Include& include : includes) {
    const std::string where = include.file + ":" + std::to_string(include.line) + " includes " + include.target;
    const int from = LayerOf(FolderOf(include.file));
    // Equal layers pass. An include from core to app goes from 2 to 4 and is reported; a target on
    // no layer gives -1, which is above nothing.
    const int to = LayerOf(FolderOf(include.target));
    if (from < 0) {
      faults.push_back(where + ": " + FolderOf(include.file) + " is on no layer");
    } else if (to > from) {
      faults.push_back(where + ", a layer above");
    } else if (FolderOf(include.file) == "platform" && !InTerminal(include.file) && InTerminal(include.target)) {
      faults.push_back(where + ": the platform reaches into its terminal");
    }
  }
  return faults;
}

std::vector<std::string> FolderCycles(const std::vector<Include>& includes) {
  std::map<std::string, std::set<std::string>> arrows;
  for (const Include& include : includes) {
    const std::string from = FolderOf(include.file);
    const std::string to = FolderOf(include.target);
    // An include within one folder is no arrow, or it would count as a cycle of one.
    if (from != to) arrows[from].insert(to);
  }
  // Depth first from each folder; a folder met again while still on the path
  // closes a cycle, told once from its smallest folder name.
  std::set<std::string> cycles;
  std::vector<std::string> path;
  // path is shared by all levels of the recursion and never holds a folder twice, which bounds the
  // depth. With app and core on the path, an arrow back to app cuts out the cycle app, core.
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    if (const auto at = std::ranges::find(path, folder); at != path.end()) {
      std::vector<std::string> cycle(at, path.end());
      // The same ring found from another start must give the same text for the set to drop it:
      // core, app is turned to app, core.
      std::ranges::rotate(cycle, std::ranges::min_element(cycle));
      std::string text;
      for (const std::string& step : cycle) text += step + " -> ";
      cycles.insert(text + cycle.front());
      return;
    }
    path.push_back(folder);
    for (const std::string& next : arrows[folder]) visit(next);
    // The path must be as it was before the call, or the next sibling would seem to be reached
    // through this folder.
    path.pop_back();
  };
  // visit adds empty entries to arrows when it looks up a folder without any, so the outer walk
  // goes over a copy.
  for (const auto& [folder, targets] : std::map(arrows)) visit(folder);
  return {cycles.begin(), cycles.end()};
}

std::map<std::string, Target> ReadTargets(const fs::path& src) {
  std::map<std::string, Target> targets;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (entry.path().filename() != "CMakeLists.txt") continue;
    const std::string text = ReadText(entry.path());
    const fs::path folder = entry.path().parent_path();
    for (const std::string command : {"add_library", "add_executable"}) {
      for (const std::vector<std::string>& call : Calls(text, command)) {
        Target& target = targets[call[0]];
        target.name = call[0];
        target.cmakeFile = Relative(entry.path(), src);
        target.executable = command == std::string("add_executable");
        for (const std::string& word : call) {
          // Sources are named from their CMakeLists.txt: cell.cpp in platform/ becomes
          // platform/cell.cpp, the form ReadIncludes gives.
          if (word.ends_with(".cpp")) target.sources.push_back(Relative(folder / word, src));
        }
      }
    }
    for (const std::vector<std::string>& call : Calls(text, "target_link_libraries")) {
      for (const std::string& word : call) {
        // The prefix leaves out words such as PUBLIC; the target's own name heads the call and
        // must not count as a link to itself.
        if (word != call[0] && word.starts_with("vx_")) targets[call[0]].linked.insert(word);
      }
    }
  }
  return targets;
}

std::vector<std::string> LinkLineFaults(const std::map<std::string, Target>& targets,
                                        const std::vector<Include>& includes) {
  std::set<std::string> headers;
  std::map<std::string, std::vector<const Include*>> byFile;
  for (const Include& include : includes) {
    if (include.file.ends_with(".h")) headers.insert(include.file);
    byFile[include.file].push_back(&include);
  }
  // Targets join the set as well, so a header that includes nothing itself still gets its owner.
  for (const Include& include : includes) headers.insert(include.target);
  const std::map<std::string, std::set<std::string>> owners = HeaderOwners(targets, headers);

  std::vector<std::string> faults;
  for (const auto& [name, target] : targets) {
    // The target's files: its sources and the headers it alone holds.
    std::vector<std::string> files = target.sources;
    for (const auto& [header, holders] : owners) {
      // A header with several holders cannot be laid to one target, so its own includes go
      // unchecked.
      if (holders.size() == 1 && holders.contains(name)) files.push_back(header);
    }
    std::set<std::string> used;
    std::set<std::string> missing;
    for (const std::string& file : files) {
      if (!byFile.contains(file)) continue;
      for (const Include* include : byFile.at(file)) {
        const auto holders = owners.find(include->target);
        if (holders == owners.end() || holders->second.empty() || holders->second.contains(name)) continue;
        bool linked = false;
        // One linked holder is enough to satisfy the include, but each linked one counts as used,
        // so none of them is reported as superfluous.
        for (const std::string& holder : holders->second) {
          if (target.linked.contains(holder)) {
            used.insert(holder);
            linked = true;
          }
        }
        if (!linked) missing.insert(*holders->second.begin() + " (" + file + " includes " + include->target + ")");
      }
    }
    for (const std::string& library : missing) faults.push_back(name + " does not link " + library);
    for (const std::string& library : target.linked) {
      if (!used.contains(library)) {
        faults.push_back(name + " links " + library + ", which its sources do not include");
      }
    }
  }
  return faults;
}

}  // namespace vx::layers
