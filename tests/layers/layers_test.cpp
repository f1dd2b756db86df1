/*
 * Holds the real source tree to the layer rules, and shows on a small made-up tree that the checks
 * report the faults they are meant to find. The first two tests join each fault list into one
 * string and compare it with the empty one, so a failure prints every fault. Before that they
 * check that enough was read, since a tree with no includes or targets would pass without testing
 * anything.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "layers/layer_map.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace vx::layers {
namespace {

fs::path SourceTree() {
  // Without VX_SOURCE_DIR the tests must run from the root of the source tree.
  const char* root = std::getenv("VX_SOURCE_DIR");
  return fs::path(root != nullptr ? root : ".");
}

std::string Lines(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += "\n  " + fault;
  return text;
}

TEST(Layers, NoIncludeRunsUpAndNoFolderCycle) {
  const std::vector<Include> includes = ReadIncludes(SourceTree() / "src");
  ASSERT_GT(includes.size(), 100u);
  EXPECT_EQ(Lines(UpwardIncludes(includes)), "");
  EXPECT_EQ(Lines(FolderCycles(includes)), "");
}

TEST(Layers, EveryLibraryLinksWhatItIncludesAndNothingElse) {
  const fs::path src = SourceTree() / "src";
  const std::map<std::string, Target> targets = ReadTargets(src);
  ASSERT_TRUE(targets.contains("vx_core") && targets.contains("vellumax"));
  EXPECT_EQ(Lines(LinkLineFaults(targets, ReadIncludes(src))), "");
}

// The folders the features stand on are tested alone: their tests link no
// library from a layer above their own.
TEST(Layers, TheBaseFoldersTestsLinkNothingAbove) {
  const std::map<std::string, Target> targets = ReadTargets(SourceTree() / "src");
  for (const std::string folder : {"platform", "formats", "config", "screens", "render", "core"}) {
    std::ifstream in(SourceTree() / "tests" / folder / "CMakeLists.txt");
    ASSERT_TRUE(in.is_open()) << "tests/" << folder;
    std::string word;
    bool libraries = false;
    while (in >> word) {
      // The bracket can hang on the last word: vx_core) is cut to vx_core and still checked before
      // the flag is cleared.
      const bool last = word.ends_with(')');
      if (last) word.pop_back();
      libraries = libraries || word == "LIBS";
      if (libraries && word.starts_with("vx_") && targets.contains(word)) {
        // What counts is the folder of the file that defines the library:
        // platform/terminal/CMakeLists.txt gives platform, on layer 0.
        const std::string library = FolderOf(targets.at(word).cmakeFile);
        EXPECT_LE(LayerOf(library), LayerOf(folder)) << "tests/" << folder << " links " << word;
      }
      if (last) libraries = false;
    }
  }
}

// A small tree that breaks each rule once.
class BrokenTree : public ::testing::Test {
 protected:
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((folder.Path() / path).parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the readers run.
    std::ofstream(folder.Path() / path) << text;
  }
  testing::TemporaryFolder folder;
};

// core and app include each other, which gives one upward include and one cycle. platform includes
// its own terminal, which is no arrow between folders but a fault of its own. app links what it
// includes and must not appear among the link faults.
TEST_F(BrokenTree, EachFaultIsNamed) {
  Write("platform/cell.h", "#pragma once\n");
  Write("platform/cell.cpp", "#include \"platform/cell.h\"\n#include \"platform/terminal/keys.h\"\n");
  Write("platform/terminal/keys.h", "#pragma once\n");
  Write("platform/terminal/keys.cpp", "#include \"platform/terminal/keys.h\"\n");
  Write("core/editor.h", "#pragma once\n#include \"platform/cell.h\"\n");
  Write("core/editor.cpp", "#include \"core/editor.h\"\n\n#include \"app/loop.h\"\n");
  Write("app/loop.h", "#pragma once\n#include \"core/editor.h\"\n");
  Write("app/loop.cpp", "#include \"app/loop.h\"\n");
  Write("platform/CMakeLists.txt", "add_library(vx_platform STATIC cell.cpp)\nadd_subdirectory(terminal)\n");
  Write("platform/terminal/CMakeLists.txt", "add_library(vx_terminal STATIC keys.cpp)\n");
  // If the commented line were read, vx_app would count as linked and the first link fault below
  // would be missing.
  Write("core/CMakeLists.txt",
        "# target_link_libraries(vx_core PUBLIC vx_app) in a comment\n"
        "add_library(vx_core STATIC\n  editor.cpp\n)\ntarget_link_libraries(vx_core PUBLIC vx_terminal)\n");
  Write("app/CMakeLists.txt", "add_library(vx_app STATIC loop.cpp)\ntarget_link_libraries(vx_app PUBLIC vx_core)\n");

  const std::vector<Include> includes = ReadIncludes(folder.Path());
  EXPECT_EQ(UpwardIncludes(includes), (std::vector<std::string>{
                                          "core/editor.cpp:3 includes app/loop.h, a layer above",
                                          "platform/cell.cpp:2 includes platform/terminal/keys.h: the platform "
                                          "reaches into its terminal",
                                      }));
  EXPECT_EQ(FolderCycles(includes), std::vector<std::string>{"app -> core -> app"});
  // Targets come in name order, each with its missing libraries before its superfluous ones, so
  // the order is tested too.
  EXPECT_EQ(LinkLineFaults(ReadTargets(folder.Path()), includes),
            (std::vector<std::string>{
                "vx_core does not link vx_app (core/editor.cpp includes app/loop.h)",
                "vx_core does not link vx_platform (core/editor.h includes platform/cell.h)",
                "vx_core links vx_terminal, which its sources do not include",
                "vx_platform does not link vx_terminal (platform/cell.cpp includes platform/terminal/keys.h)",
            }));
}

}  // namespace
}  // namespace vx::layers
