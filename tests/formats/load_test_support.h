#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"
#include "formats/page_view.h"
#include "formats/sauce_reading.h"

namespace vx::testing {

inline std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A 128-byte SAUCE record with a recognisable title and `comments` comment lines.
inline std::vector<uint8_t> SauceBytes(uint8_t comments = 0, std::string_view title = "Title") {
  std::vector<uint8_t> record(128, 0);
  const std::string_view id = "SAUCE00";
  std::copy(id.begin(), id.end(), record.begin());
  std::copy(title.begin(), title.end(), record.begin() + 7);
  record[104] = comments;
  return record;
}

inline std::vector<uint8_t> CommentBlock(int lines) {
  std::vector<uint8_t> block = Bytes("COMNT");
  block.resize(5 + 64 * static_cast<size_t>(lines), 'c');
  return block;
}

// One expected cell of a loaded page.
struct CellCheck {
  int column;
  int line;
  uint8_t character;
  uint8_t attribute;
};

// The cells `text` makes from (column, line) on, in one attribute.
inline std::vector<CellCheck> TextCells(int column, int line, std::string_view text, uint8_t attribute) {
  std::vector<CellCheck> cells;
  for (char c : text) cells.push_back({column++, line, static_cast<uint8_t>(c), attribute});
  return cells;
}

inline std::vector<CellCheck> Join(std::initializer_list<std::vector<CellCheck>> parts) {
  std::vector<CellCheck> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline void ExpectCells(const PageBuffer& page, const std::vector<CellCheck>& checks, std::string_view context) {
  for (const CellCheck& check : checks) {
    EXPECT_EQ(page.At(check.column, check.line), (Cell{check.character, check.attribute}))
        << context << " at column " << check.column << ", line " << check.line;
  }
}

// Every cell of the page is blank except those listed.
inline void ExpectOnlyCells(const PageBuffer& page, const std::vector<CellCheck>& checks, std::string_view context) {
  ExpectCells(page, checks, context);
  int drawn = 0;
  for (int line = 0; line <= page.LastLine(); ++line) {
    for (int column = 0; column < page.Width(); ++column) drawn += page.At(column, line) != kBlankCell;
  }
  int expectedDrawn = 0;
  for (const CellCheck& check : checks) expectedDrawn += Cell{check.character, check.attribute} != kBlankCell;
  EXPECT_EQ(drawn, expectedDrawn) << context << ": cells drawn besides those expected";
}

// Fills a page with a mark, so that a test sees whether a load cleared it.
inline void Scribble(PageView page) {
  for (int line = 0; line <= page.LastLine(); ++line) std::fill_n(page.WritableLine(line), page.Width(), Cell{'Z', 0x4E});
}
inline void Scribble(PageBuffer& page) { Scribble(page.View()); }

// The SAUCE record that ends `file`, as a load takes it over; all zeros when
// there is none.
inline SauceRecord TailSauce(std::span<const uint8_t> file) {
  MemorySource source(file);
  return LocateSauce(source).record;
}

inline std::filesystem::path SharedCorpus() {
  const char* source = std::getenv("VX_SOURCE_DIR");
  return std::filesystem::path(source != nullptr ? source : ".") / ".." / "shared" / "corpus";
}

inline std::filesystem::path SourceDirectory() {
  const char* source = std::getenv("VX_SOURCE_DIR");
  return std::filesystem::path(source != nullptr ? source : ".");
}

// The real art lies beside the source, not in it: a checkout without it skips
// the tests that need it, saying why.
inline std::string NoCorpus() { return "no art corpus at " + SharedCorpus().lexically_normal().string(); }

// The regular files under `folder`, sorted; none when it is not there.
inline std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A small picture made for the loaders' tests (tests/formats/fixtures/README.md).
inline std::filesystem::path Fixture(std::string_view file) {
  return SourceDirectory() / "tests" / "formats" / "fixtures" / file;
}

// binary-160-columns.bin, cell i of its 320: digits over blue then green, shades
// in grey then bright red.
inline Cell WideBinaryCell(int i) {
  const int column = i % 160;
  if (i < 160) return Cell{static_cast<uint8_t>('0' + column % 10), static_cast<uint8_t>(column < 80 ? 0x1F : 0x2E)};
  return column < 80 ? Cell{0xB0, 0x07} : Cell{0xB1, 0x0C};
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A source of `size` bytes "r" whose reads from `failFrom` on fail.
class FailingSource final : public ByteSource {
 public:
  FailingSource(uint64_t size, uint64_t failFrom) : size_(size), failFrom_(failFrom) {}
  uint64_t Size() const override { return size_; }
  int64_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    if (offset >= failFrom_) return -1;
    std::fill(buffer.begin(), buffer.end(), 'r');
    return static_cast<int64_t>(std::min<uint64_t>(buffer.size(), size_ - offset));
  }

 private:
  uint64_t size_, failFrom_;
};

}  // namespace vx::testing
