/*
 * Checks that terminal answers to graphics queries are separated from typed keys, and that the
 * output is chosen from a setting or from those answers. Input goes through Feed, which returns
 * the bytes that are not answers, and Flush then returns what was still held back. What the
 * answers said is read from Replies afterwards.
 */
#include "platform/terminal/graphics_queries.h"

#include <gtest/gtest.h>

#include <string>

namespace vx {
namespace {

std::string Printable(std::string_view bytes) {
  std::string text;
  // Only ESC is made visible; other control bytes, such as the \x03 in one case, stay raw.
  for (const char c : bytes) text += c == '\x1b' ? std::string("\\e") : std::string(1, c);
  return text;
}

struct ReplyCase {
  std::string input;
  std::string rest;  // what is left for the key decoder
  // Needs an OK for id 31: an error for 31 or an OK for id 7 is removed from the input too, but
  // leaves this false.
  bool kitty;
  // Set by a 4 among the device attributes: ?62;4;22 has it, ?64;1;9;15;21;22 does not.
  bool sixel;
  bool attributes;
  // The report gives height before width: 6;20;10 means 10 wide and 20 high.
  int cellWidth;
  int cellHeight;
  // First number of the attributes answer, 0 when none came.
  int terminalClass;
};

// Each case is fed whole, then split at every byte: the answers are found and
// the keys typed between them come out as they were, however the reads fall.
TEST(ReplyReader, TakesTheAnswersOutAndLeavesTheKeys) {
  const ReplyCase cases[] = {
      {"\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;4;22c", "", true, true, true, 8, 16, 62},
      {"\x1b[?1;2c", "", false, false, true, 0, 0, 1},  // tmux
      {"\x1b[?6c", "", false, false, true, 0, 0, 6},  // the Linux console
      {"\x1b[?64;1;9;15;21;22c", "", false, false, true, 0, 0, 64},
      {"a\x1b_Gi=31;ENOENT:unsupported\x1b\\b\x1b[Ac\x1b[?62;4c", "ab\x1b[Ac", false, true, true, 0, 0, 62},
      {"\x1b[6;20;10t\x1bOPx", "\x1bOPx", false, false, false, 10, 20, 0},
      {"\x1b_Gi=7;OK\x1b\\", "", false, false, false, 0, 0, 0},  // another program's picture
      {"\x1b[1;5A\x1b[<0;3;4M", "\x1b[1;5A\x1b[<0;3;4M", false, false, false, 0, 0, 0},
      {"\x1b[?6\x03c", "\x1b[?6\x03c", false, false, false, 0, 0, 0},  // cut short by a control
      {"zz\x1b", "zz\x1b", false, false, false, 0, 0, 0},  // an Escape key last
  };
  for (const ReplyCase& c : cases) {
    // Both ends are included, so one of the two reads is empty there.
    for (size_t split = 0; split <= c.input.size(); ++split) {
      // A new reader for each split, so replies found earlier cannot hide a miss.
      ReplyReader reader;
      std::string rest = reader.Feed(std::string_view(c.input).substr(0, split));
      rest += reader.Feed(std::string_view(c.input).substr(split));
      // An Escape key typed last looks like the start of an answer until Flush.
      rest += reader.Flush();
      const std::string where = Printable(c.input) + " split at " + std::to_string(split);
      EXPECT_EQ(Printable(rest), Printable(c.rest)) << where;
      EXPECT_EQ(reader.Replies().kitty, c.kitty) << where;
      EXPECT_EQ(reader.Replies().sixel, c.sixel) << where;
      EXPECT_EQ(reader.Replies().attributes, c.attributes) << where;
      EXPECT_EQ(reader.Replies().cellWidth, c.cellWidth) << where;
      EXPECT_EQ(reader.Replies().cellHeight, c.cellHeight) << where;
      EXPECT_EQ(reader.Replies().terminalClass, c.terminalClass) << where;
    }
  }
}

TEST(ReplyReader, GivesUpOnAStringThatNeverEnds) {
  ReplyReader reader;
  const std::string noise = "\x1b_G" + std::string(300, 'x');
  EXPECT_EQ(reader.Feed(noise), noise) << "too long to be an answer: the bytes go on as they came";
  // Feed already gave back all 303 bytes, so nothing may come out twice.
  EXPECT_EQ(reader.Flush(), "");
}

TEST(GraphicsOutput, EnvironmentThenAnswersChooseIt) {
  EXPECT_EQ(GraphicsOutputFromEnvironment("kitty"), GraphicsOutput::Kitty);
  EXPECT_EQ(GraphicsOutputFromEnvironment("sixel"), GraphicsOutput::Sixel);
  EXPECT_EQ(GraphicsOutputFromEnvironment("symbols"), GraphicsOutput::Symbols);
  EXPECT_EQ(GraphicsOutputFromEnvironment("Kitty"), std::nullopt);
  EXPECT_EQ(GraphicsOutputFromEnvironment(""), std::nullopt);
  // getenv returns null for an unset variable.
  EXPECT_EQ(GraphicsOutputFromEnvironment(nullptr), std::nullopt);
  EXPECT_EQ(ChooseGraphicsOutput({.kitty = true, .sixel = true, .attributes = true}), GraphicsOutput::Kitty);
  EXPECT_EQ(ChooseGraphicsOutput({.sixel = true, .attributes = true}), GraphicsOutput::Sixel);
  EXPECT_EQ(ChooseGraphicsOutput({.attributes = true}), GraphicsOutput::Symbols);
  EXPECT_EQ(ChooseGraphicsOutput({}), GraphicsOutput::Symbols) << "a terminal that answered nothing";
}

}  // namespace
}  // namespace vx
