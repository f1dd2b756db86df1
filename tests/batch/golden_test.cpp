// render's pictures compared pixel for pixel with the ones kept in golden/
// (each looked at when it was made). With VX_UPDATE_GOLDEN=1 in the
// environment the golden pictures are written anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_test_support.h"
#include "test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

struct Golden {
  const char* source;  // a fixture's name, or a corpus path
  bool fromCorpus;
  std::vector<std::string> options;
  const char* name;  // golden/NAME.png
};

const Golden kGoldens[] = {
    // Colours, cursor moves, a wrap and a blinking cell, without the corpus.
    {"colours-moves-wrap.ans", false, {}, "colours-moves-wrap-9x16"},
    {"colours-moves-wrap.ans", false, {"--font", "8x16"}, "colours-moves-wrap-8x16"},
    {"colours-moves-wrap.ans", false, {"--ice"}, "colours-moves-wrap-ice"},
    {"colours-moves-wrap.ans", false, {"--thumbnail"}, "colours-moves-wrap-thumbnail"},
    // One picture in the three formats the loaders read: one golden.
    {"ansilove/examples/burps/bs-alove.ans", true, {}, "bs-alove"},
    // 160 columns, as its SAUCE record says.
    {"retrotxtgo/static/bbs/testcase.ans", true, {}, "testcase-160"},
    // Bright backgrounds without --ice: the record's iCE flag, or ESC[?33h.
    {"retrotxtgo/sample/ansi/retrotxt.ans", true, {}, "retrotxt-ice"},
    {"ansilove.js/blocktronics-infinite-scroller/packs/BLOCKTRONICS_16COLORS/mi-ab.ans", true, {}, "mi-ab-ice"},
    {"ansilove/tests/bs-alove.pcb", true, {}, "bs-alove"},
    {"ansilove/tests/bs-alove.bin", true, {}, "bs-alove"},
};

TEST(Render, GoldenPictures) {
  const char* update = std::getenv("VX_UPDATE_GOLDEN");
  const bool updating = update != nullptr && std::string(update) == "1";
  for (const Golden& golden : kGoldens) {
    SCOPED_TRACE(golden.name);
    const fs::path source = golden.fromCorpus ? testing::CorpusFile(golden.source) : testing::Fixture(golden.source);
    if (source.empty()) {
      std::printf("skipped %s: no corpus at %s\n", golden.name,
                  (testing::SourceDirectory() / ".." / "shared" / "corpus").c_str());
      continue;
    }
    testing::TemporaryFolder out;
    std::vector<std::string> command = {"render", "-o", out.Path().string()};
    command.insert(command.end(), golden.options.begin(), golden.options.end());
    command.push_back(source.string());
    const auto result = testing::RunCommand(command);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const fs::path made = out.Path() / (source.filename().string() + ".png");
    const fs::path kept =
        testing::SourceDirectory() / "tests" / "batch" / "golden" / (std::string(golden.name) + ".png");
    if (updating) fs::copy_file(made, kept, fs::copy_options::overwrite_existing);
    const testing::RgbPicture expected = testing::ReadPngColours(kept);
    ASSERT_GT(expected.width, 0) << "cannot read " << kept;
    EXPECT_EQ(testing::PictureDifference(expected, testing::ReadPngColours(made)), "") << kept;
  }
}

}  // namespace
}  // namespace vx
