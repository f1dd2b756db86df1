#include "formats/format_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "formats/format_detection.h"
#include "formats/picture.h"
#include "load_test_support.h"
#include "save_test_support.h"

namespace vx {
namespace {

using formats::FileFormat;

// Auto reads every file named with a reader's extension, in either case,
// with that reader.
TEST(FormatTable, EveryReadersExtensionChoosesIt) {
  for (const FileFormat* format : formats::FileFormats()) {
    if (format->read == nullptr) continue;
    EXPECT_GT(format->selectorPlace, 0) << format->name << ": F1 offers every reader";
    for (std::string_view extension : format->extensions) {
      std::string upper(extension);
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(&ChooseReader("/art/x." + std::string(extension), nullptr), format) << extension;
      EXPECT_EQ(&ChooseReader("/art/x." + upper, nullptr), format) << upper;
    }
  }
}

// Without a choice, a file's signature counts first, then its SAUCE record's
// types, then its name.
TEST(FormatTable, TheFileSaysWhichReaderBeforeItsName) {
  const std::vector<uint8_t> xbinHead = {'X', 'B', 'I', 'N', 0x1A, 80, 0, 25, 0, 16, 0};
  const std::vector<uint8_t> text = {'H', 'i', '\r', '\n'};
  using Types = std::pair<uint8_t, uint8_t>;
  struct Case {
    const char* path;
    const FileFormat* choice;
    std::vector<uint8_t> head;
    std::optional<Types> sauce;
    const FileFormat* reader;
  };
  const std::vector<Case> cases = {
      {"/art/x.ans", nullptr, xbinHead, Types{1, 1}, &formats::kXBinFormat},
      {"/art/x.bin", nullptr, xbinHead, std::nullopt, &formats::kXBinFormat},
      {"/art/x.ans", &formats::kAnsiFormat, xbinHead, std::nullopt, &formats::kAnsiFormat},
      {"/art/x.ans", nullptr, {'X', 'B', 'I', 'N'}, std::nullopt, &formats::kAnsiFormat},
      {"/art/x.txt", nullptr, text, Types{6, 0}, &formats::kXBinFormat},
      {"/art/x.ans", nullptr, text, Types{5, 40}, &formats::kBinaryFormat},
      {"/art/x.bin", nullptr, text, Types{5, 80}, &formats::kBinaryFormat},
      {"/art/x", nullptr, text, Types{1, 1}, &formats::kAnsiFormat},
      {"/art/x.bin", nullptr, text, Types{1, 1}, &formats::kAnsiFormat},
      // The extension's row fits the types as well as the first row that has them.
      {"/art/x.pcb", nullptr, text, Types{1, 1}, &formats::kPcBoardFormat},
      // No reader takes what the types name: the name counts.
      {"/art/x.bin", nullptr, text, Types{1, 0}, &formats::kBinaryFormat},
      {"/art/x.pcb", nullptr, text, Types{1, 4}, &formats::kPcBoardFormat},
      {"/art/x.bin", nullptr, text, std::nullopt, &formats::kBinaryFormat},
      {"/art/X.XB", nullptr, text, std::nullopt, &formats::kXBinFormat},
      {"/art/x.diz", nullptr, {}, std::nullopt, &formats::kAnsiFormat},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.path) + (test.sauce ? " with a record" : ""));
    const FileClues clues{test.head, test.head.size(), test.sauce};
    EXPECT_EQ(&ChooseReader(test.path, test.choice, clues), test.reader);
    // The same read from the file's bytes, its record after them.
    std::vector<uint8_t> file = test.head;
    if (test.sauce) {
      std::vector<uint8_t> record = testing::SauceBytes();
      record[sauce::kDataType] = test.sauce->first;
      record[sauce::kFileType] = test.sauce->second;
      file.insert(file.end(), record.begin(), record.end());
    }
    MemorySource source(file);
    EXPECT_EQ(&ChooseReader(test.path, test.choice, source), test.reader);
  }
}

// Names, numbers and keys each pick out one row.
TEST(FormatTable, NamesNumbersAndKeysAreUnique) {
  std::set<std::string_view> names, settingsNames, commandNames;
  std::set<int> settingsNumbers, settingsExtensions, selectorPlaces;
  std::set<char> saveKeys;
  for (const FileFormat* format : formats::FileFormats()) {
    EXPECT_TRUE(names.insert(format->name).second) << format->name;
    if (format->settingsNumber >= 0) {
      EXPECT_TRUE(settingsNames.insert(format->settingsName).second) << format->name;
      EXPECT_TRUE(settingsNumbers.insert(format->settingsNumber).second) << format->name;
      EXPECT_EQ(formats::FormatWithSettingsNumber(format->settingsNumber), format);
    }
    for (std::string_view name : format->commandNames) {
      EXPECT_TRUE(commandNames.insert(name).second) << name;
      EXPECT_EQ(formats::FormatNamed(name), format) << name;
    }
    if (format->settingsExtension >= 0) {
      EXPECT_TRUE(settingsExtensions.insert(format->settingsExtension).second) << format->name;
    }
    if (format->selectorPlace > 0) {
      EXPECT_TRUE(selectorPlaces.insert(format->selectorPlace).second) << format->name;
    }
    if (format->saveKey != 0) {
      EXPECT_TRUE(saveKeys.insert(format->saveKey).second) << format->name;
      EXPECT_EQ(formats::FormatWithSaveKey(format->saveKey), format) << format->name;
      EXPECT_NE(format->write, nullptr) << format->name << ": the menu offers only what can be written";
    }
  }
  // The settings number the formats from 0 without a gap.
  EXPECT_EQ(*settingsNumbers.rbegin() + 1, static_cast<int>(settingsNumbers.size()));
  EXPECT_EQ(formats::FormatWithSettingsNumber(static_cast<int>(settingsNumbers.size())), nullptr);
  EXPECT_EQ(formats::SettingsNames().size(), settingsNumbers.size());
  EXPECT_EQ(formats::FormatNamed("xyz"), nullptr);
}

// The lists the user reads keep their order: convert's message, the setup
// screen's save methods, and F1 in the file selector.
TEST(FormatTable, TheListsShownKeepTheirOrder) {
  EXPECT_EQ(formats::CommandNameList(), "ansi, ascii, bin, pcb, xbin, com, pas, c or asm");
  EXPECT_EQ(formats::SettingsNames(), (std::vector<std::string_view>{"ANSI", "ASCII", "BIN", "OBJ", "PAS", "C", "PCB",
                                                                     "PIPE", "ASM", "COM"}));
  std::vector<std::string_view> offered;
  for (const FileFormat* format : formats::SelectorFormats()) offered.push_back(format->name);
  EXPECT_EQ(offered, (std::vector<std::string_view>{"Binary", "Ansi", "PCBoard", "XBin", "Artworx", "iCEDraw",
                                                     "Tundra", "Avatar", "UTF-8"}));
}

// The region a writer writes keeps within the lines its row says the format
// holds.
TEST(FormatTable, TheWrittenRegionKeepsWithinWhatTheFormatHolds) {
  const testing::TestPage page(1000);
  for (const FileFormat* format : formats::FileFormats()) {
    if (format->write == nullptr) continue;
    for (const Region given : {Region{0, 0, 79, 0}, Region{0, 0, 79, 999}}) {
      const Region written = formats::WrittenRegion(*format, page.View(), given);
      EXPECT_GE(written.Height(), format->holds.fewestLines) << format->name;
      const int most = format->holds.mostLines > 0 ? format->holds.mostLines : 1000;
      EXPECT_LE(written.Height(), most) << format->name;
      EXPECT_TRUE(format->TakesWidth(written.Width())) << format->name;
    }
  }
}

// A page of letters in one colour, its last column blank: what every format
// keeps.
testing::TestPage Letters() {
  testing::TestPage page;
  for (int line = 0; line < 3; ++line) {
    for (int column = 0; column < 79; ++column) {
      page.At(column, line) = Cell{static_cast<uint8_t>('A' + (column + line) % 26), 0x0F};
    }
  }
  return page;
}

// What a writer writes, the reader named for it reads back as it was.
TEST(FormatTable, EveryWrittenFormatReadsBackAsItWasWritten) {
  const testing::TestPage page = Letters();
  const Region region{0, 0, 79, 2};
  int readBack = 0;
  for (const FileFormat* format : formats::FileFormats()) {
    if (format->write == nullptr || format->readBack == nullptr) continue;
    SCOPED_TRACE(format->name);
    ASSERT_EQ(formats::UncarriedCellsOf(*format, page.View(), region).count, 0);
    const auto written = formats::WritePicture(*format, page.View(), region, {});
    ASSERT_TRUE(written);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(written->bytes.data()),
                                         written->bytes.size());
    PageBuffer back(region.Width(), 999);
    MemorySource source(bytes);
    LoadMonitor nothingWatching;
    EXPECT_EQ(format->readBack(source, back.View(), nothingWatching), LoadEnding::Complete);
    for (int line = 0; line <= 3; ++line) {
      for (int column = 0; column < 80; ++column) {
        ASSERT_EQ(back.At(column, line), page.View().Line(line)[column]) << column << ", " << line;
      }
    }
    ++readBack;
  }
  EXPECT_GE(readBack, 4);
}

}  // namespace
}  // namespace vx
