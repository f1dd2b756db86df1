/*
 * Checks that unsaved pages reach disk as recovery files, byte for byte, and that the plan picks
 * another name or folder, or gives up, where it cannot write. TwoPages builds a small page store
 * whose cells tell page and position, and hands it to a RecoveryPlan along with the modified marks
 * and comment lines. A test then calls WriteModifiedPages with a fixed time and reads the files
 * back from a temporary folder. The plan works on pointers into TwoPages, so the pages are
 * declared before the plan and changes to their marks count at the next write.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/sauce_record.h"
#include "other_user.h"
#include "platform/page_memory.h"
#include "platform/recovery_plan.h"
#include "platform/xms.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// 2026-12-16 15:30:00 UTC.
constexpr std::time_t kDecemberAfternoon = 1797435000;

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "vellumax-recovery-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~Folder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the whole test program.
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into the result.
std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string FileText(const fs::path& path) {
  const std::vector<uint8_t> bytes = FileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// Two pages in extended memory, page 2 the current one in the working lines:
// each page's lines 0..`usedLines[page]` - 1 hold cells of its own.
struct TwoPages {
  explicit TwoPages(CanvasGeometry geometry, std::array<int, 2> usedLines = {3, 5}) {
    uint16_t maxPages = 2;
    // These are EXPECTs because a fatal ASSERT returns from its function, which GoogleTest does
    // not allow in a constructor.
    EXPECT_TRUE(AllocatePages(store, xms, geometry, true, 1 << 20, maxPages).allocated);
    EXPECT_EQ(store.pageCount, 2);
    // The working lines serve as the buffer for both pages: each is drawn there and then saved to
    // its slot. Page 2 must come last, as its cells stay in the working lines and the store then
    // names it the current page.
    for (int page = 1; page <= 2; ++page) {
      for (int line = 0; line < geometry.Lines(); ++line) {
        for (int column = 0; column < geometry.canvasWidth; ++column) {
          store.workingLines[line][column] = line < usedLines[page - 1] ? Expected(page, column, line) : kBlankCell;
        }
      }
      SavePageToXms(store, xms, page);
    }
    store.currentPage = 2;
    modified = {1, 1};
  }
  // The pages are released here, while both members still exist.
  ~TwoPages() { ReleasePages(store, xms); }
  static Cell Expected(int page, int column, int line) {
    return Cell{static_cast<uint8_t>(column + line + 1), static_cast<uint8_t>(16 * page + line % 16)};
  }

  // Has `plan` watch the pages, whose files it writes as the program does:
  // binary cells with a SAUCE record.
  void WatchedBy(RecoveryPlan& plan) {
    // The layout is filled by position, so these values must stay in the order of its fields. The
    // first is the mark written between the cells and what follows them.
    plan.SetFileLayout({"\x1A", sauce::kCommentsId, sauce::kCommentLineSize, sauce::kDate, sauce::kFileSize,
                        sauce::kTInfo2, sauce::kComments});
    for (int page = 1; page <= 2; ++page) {
      // The plan gets addresses, not values: tests change the marks and comment lines after this
      // call and expect the next write to follow them.
      plan.WatchPage(page, &modified[static_cast<size_t>(page - 1)], &comments[static_cast<size_t>(page - 1)]);
    }
    plan.Watch(&store, &xms);
  }

  XmsDriver xms;
  PageStore store;
  // The marks the program keeps of each page.
  std::array<uint8_t, 2> modified{};
  std::array<std::vector<uint8_t>, 2> comments;
};

// A record as the program prepares it for the plan.
SauceRecord TitledRecord(const char* title) {
  SauceRecord record;
  // Seven bytes are copied, without the terminating zero. The title below goes in the same way,
  // and the test that reads it back as a C string relies on a zero byte after it.
  std::memcpy(record.bytes.data() + sauce::kId, "SAUCE00", 7);
  std::memcpy(record.bytes.data() + sauce::kTitle, title, std::strlen(title));
  // Sample values: the plan has to carry them through unchanged, and the test expects the same
  // pair at both widths.
  record.bytes[sauce::kDataType] = 5;
  record.bytes[sauce::kFileType] = 40;
  return record;
}

uint32_t LittleEndian(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  // Starts from the highest byte, so the bytes A1 00 give 0, then 00A1h, which is 161.
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

TEST(RecoveryPlan, WritesEachModifiedPageAsItsUsedLinesOfCellsWithItsRecord) {
  for (const CanvasGeometry geometry : {CanvasGeometry{80, 999}, CanvasGeometry{160, 499}}) {
    SCOPED_TRACE(::testing::Message() << "width " << geometry.canvasWidth);
    Folder folder;
    TwoPages pages(geometry);
    RecoveryPlan plan;
    plan.SetFolder(folder.Path().string());
    plan.SetFileName("/art/PIC.ANS");
    plan.SetTail(1, TitledRecord("first").bytes);
    plan.SetTail(2, TitledRecord("second").bytes);
    pages.WatchedBy(plan);
    ASSERT_EQ(plan.WriteModifiedPages(kDecemberAfternoon), 2);

    const int lineBytes = 2 * geometry.canvasWidth;
    for (int page = 1; page <= 2; ++page) {
      SCOPED_TRACE(::testing::Message() << "page " << page);
      const fs::path path = folder.Path() / ("recovered-2026-12-16-1530-PIC.ANS-page" + std::to_string(page) + ".bin");
      const std::vector<uint8_t> bytes = FileBytes(path);
      const int lines = page == 1 ? 3 : 5;
      const size_t cellBytes = static_cast<size_t>(lines * lineBytes);
      // At width 80, page 1 has 3 lines of 160 bytes, so 480 bytes of cells, one mark byte and the
      // 128-byte record: 609 in all. This must be an ASSERT, as the checks below index into the
      // bytes.
      ASSERT_EQ(bytes.size(), cellBytes + 1 + sauce::kSize);
      // Page 1 comes from its extended memory slot, page 2 from the working lines.
      for (int line = 0; line < lines; ++line) {
        for (int column = 0; column < geometry.canvasWidth; ++column) {
          const size_t at = static_cast<size_t>(line * lineBytes + 2 * column);
          ASSERT_EQ((Cell{bytes[at], bytes[at + 1]}), TwoPages::Expected(page, column, line)) << column << "," << line;
        }
      }
      EXPECT_EQ(bytes[cellBytes], 26);
      const uint8_t* record = bytes.data() + cellBytes + 1;
      EXPECT_EQ(std::string(record, record + 7), "SAUCE00");
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(record) + sauce::kTitle), page == 1 ? "first" : "second");
      EXPECT_EQ(std::string(record + sauce::kDate, record + sauce::kDate + 8), "20261216");
      // The size field counts the cells and the mark but not the record: 481 for page 1 at width
      // 80.
      EXPECT_EQ(LittleEndian(record + sauce::kFileSize, 4), cellBytes + 1);
      EXPECT_EQ(LittleEndian(record + sauce::kTInfo2, 2), static_cast<uint32_t>(lines));
      EXPECT_EQ(record[sauce::kDataType], 5);  // the rest as the program prepared it
      EXPECT_EQ(record[sauce::kFileType], 40);
    }
  }
}

TEST(RecoveryPlan, WritesNothingWithoutModifiedPages) {
  Folder folder;
  TwoPages pages({80, 999});
  RecoveryPlan plan;
  plan.SetFolder(folder.Path().string());
  EXPECT_EQ(plan.WriteModifiedPages(kDecemberAfternoon), 0);  // not watching yet
  pages.WatchedBy(plan);
  pages.modified = {0, 0};
  EXPECT_EQ(plan.WriteModifiedPages(kDecemberAfternoon), 0);
  pages.modified[1] = 1;
  // Null pointers end the watch, so nothing is written although page 2 is marked modified again.
  plan.Watch(nullptr, nullptr);
  EXPECT_EQ(plan.WriteModifiedPages(kDecemberAfternoon), 0);
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(RecoveryPlan, NeverReplacesAFileOrFollowsALink) {
  Folder folder;
  TwoPages pages({80, 999});
  pages.modified[0] = 0;
  const fs::path taken = folder.Path() / "recovered-2026-12-16-1530-unnamed-page2.bin";
  std::ofstream(taken) << "earlier work";
  const fs::path elsewhere = folder.Path() / "elsewhere";
  // The link's target does not exist, so a check that follows links would call this name free, and
  // a plain create would make "elsewhere". The plan has to count the link itself as a name in use
  // and go on to "-3".
  fs::create_symlink(elsewhere, folder.Path() / "recovered-2026-12-16-1530-unnamed-page2-2.bin");
  RecoveryPlan plan;
  plan.SetFolder(folder.Path().string());
  pages.WatchedBy(plan);
  ASSERT_EQ(plan.WriteModifiedPages(kDecemberAfternoon), 1);
  EXPECT_EQ(FileText(taken), "earlier work");
  EXPECT_FALSE(fs::exists(elsewhere));
  EXPECT_EQ(plan.LastWritten(), (folder.Path() / "recovered-2026-12-16-1530-unnamed-page2-3.bin").string());
  EXPECT_FALSE(FileBytes(plan.LastWritten()).empty());
  // Written by a second program ending in the same minute: a fourth name.
  ASSERT_EQ(plan.WriteModifiedPages(kDecemberAfternoon), 1);
  EXPECT_EQ(plan.LastWritten(), (folder.Path() / "recovered-2026-12-16-1530-unnamed-page2-4.bin").string());
}

TEST(RecoveryPlan, ListsEveryFileForTheNextStart) {
  Folder folder;
  TwoPages pages({80, 999});
  RecoveryPlan plan;
  const fs::path settings = folder.Path() / "new" / "vellumax";
  // Neither "new" nor "vellumax" exists yet. The slash at the end must not show up doubled in the
  // listed paths.
  plan.SetFolder(settings.string() + "/");
  plan.SetFileName("PIC.ANS");
  pages.WatchedBy(plan);
  ASSERT_EQ(plan.WriteModifiedPages(kDecemberAfternoon), 2);  // the folders are made
  EXPECT_EQ(FileText(settings / "recovered.list"),
            (settings / "recovered-2026-12-16-1530-PIC.ANS-page1.bin").string() + "\n" +
                (settings / "recovered-2026-12-16-1530-PIC.ANS-page2.bin").string() + "\n");
}

TEST(RecoveryPlan, GivesUpQuietlyWhereNothingCanBeWritten) {
  Folder folder;
  TwoPages pages({80, 999});
  std::ofstream(folder.Path() / "file") << "x";
  RecoveryPlan plan;
  // The parent is a regular file, so the folder cannot be made, and no fallback folders are set to
  // turn to.
  plan.SetFolder((folder.Path() / "file" / "vellumax").string());
  pages.WatchedBy(plan);
  EXPECT_EQ(plan.WriteModifiedPages(kDecemberAfternoon), 0);
  plan.SetFolder(std::string(5000, 'x'));  // longer than a path may be
  EXPECT_EQ(plan.WriteModifiedPages(kDecemberAfternoon), 0);
}

// The settings folder, the home folder, the current folder and the stand-in
// for /tmp, in a folder that others may enter; the ones named read-only are
// not writable by others, the rest are.
struct FourFolders {
  explicit FourFolders(const std::string& readOnly) {
    // mkdtemp makes the folder with mode 0700, which would keep the unprivileged user from
    // reaching the four folders inside.
    fs::permissions(base.Path(), fs::perms(0755));
    for (const char* name : {"settings", "home", "current", "tmp"}) {
      fs::create_directory(base.Path() / name);
      // The modes are set after creation because the umask would cut those given at creation. The
      // read-only names are found by substring, which works as long as no folder's name is
      // contained in another's.
      fs::permissions(base.Path() / name, readOnly.find(name) != std::string::npos ? fs::perms(0555) : fs::perms(0777));
    }
  }
  fs::path Path(const char* name) const { return base.Path() / name; }
  void Plan(RecoveryPlan& plan, const fs::path& settings) const {
    plan.SetFolder(settings.string());
    // The order matters: the plan tries these from first to last once the settings folder has
    // failed.
    plan.SetFallbackFolders({Path("home").string(), Path("current").string(), Path("tmp").string()});
  }
  Folder base;
};

TEST(RecoveryPlan, AFolderThatCannotTakeThePagePassesItToTheNext) {
  struct Case {
    const char* name;
    std::string readOnly;       // the folders not writable
    const char* settingsIs;     // "folder", "file", "dangling link"
    const char* expectedFolder;  // "" for nowhere
  };
  const Case cases[] = {
      {"settings folder read-only", "settings", "folder", "home"},
      {"settings folder a file", "", "file", "home"},
      {"settings folder a dangling link", "", "dangling link", "home"},
      {"home read-only too", "settings home", "folder", "current"},
      {"only /tmp", "settings home current", "folder", "tmp"},
      {"nowhere", "settings home current tmp", "folder", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FourFolders folders(c.readOnly);
    fs::path settings = folders.Path("settings");
    if (std::string(c.settingsIs) == "file") {
      settings = folders.Path("home") / "file";
      std::ofstream(settings) << "x";
    } else if (std::string(c.settingsIs) == "dangling link") {
      settings = folders.Path("home") / "link";
      fs::create_symlink(folders.Path("gone"), settings);
    }
    TwoPages pages({80, 999});
    pages.modified[0] = 0;
    RecoveryPlan plan;
    folders.Plan(plan, settings);
    pages.WatchedBy(plan);
    // Root writes anywhere: the write runs as a user the modes hold back.
    const std::string written = testing::AsUnprivilegedUser([&plan] {
      plan.WriteModifiedPages(kDecemberAfternoon);
      return std::string(plan.LastWritten()) + "|" + std::string(plan.Report());
    });
    const std::string path = written.substr(0, written.find('|'));
    const std::string report = written.substr(written.find('|') + 1);
    if (*c.expectedFolder == '\0') {
      EXPECT_EQ(path, "");
      EXPECT_EQ(report, "Work not saved on page 2 could not be written.\n");
      continue;
    }
    EXPECT_EQ(fs::path(path).parent_path(), folders.Path(c.expectedFolder));
    // The file is for its owner alone, even though the folder it lands in is open to everyone.
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
    // Page 2 has 5 lines of 160 bytes, then the mark and the record: 929 bytes. A shorter file
    // would mean that a partial write had passed for a whole one.
    EXPECT_EQ(FileBytes(path).size(), 5u * 160 + 1 + 128);  // the whole page
    EXPECT_EQ(report, "Work not saved when Vellumax ended was kept in:\n  " + path + "\n");
    // A page kept in a fallback folder leaves no list in the home folder; the report is what names
    // its path.
    EXPECT_FALSE(fs::exists(folders.Path("home") / "recovered.list"));
  }
}

TEST(RecoveryPlan, TheReportShowsNoControlCharacters) {
  Folder folder;
  // Holds the escape character, the bell and U+009B, a control character that takes two bytes in
  // UTF-8.
  const fs::path odd = folder.Path() / "a\x1b]0;x\x07\xC2\x9B";
  fs::create_directory(odd);
  TwoPages pages({80, 999});
  pages.modified[0] = 0;
  RecoveryPlan plan;
  plan.SetFolder(odd.string());
  pages.WatchedBy(plan);
  ASSERT_EQ(plan.WriteModifiedPages(kDecemberAfternoon), 1);
  EXPECT_EQ(plan.Report(), "Work not saved when Vellumax ended was kept in:\n  " + folder.Path().string() +
                               "/a?]0;x?" "?/recovered-2026-12-16-1530-unnamed-page2.bin\n");
}

TEST(RecoveryPlan, NamesCarryTheLocalDateAndTheFilesName) {
  struct Case {
    std::time_t time;
    long utcOffset;
    std::string fileName;
    std::string expected;
  };
  // The name part is cut to at most 128 bytes. The é fills bytes 128 and 129, so the cut would
  // halve it, and it is dropped whole, which leaves the 127 letters.
  const std::string longName = std::string(127, 'a') + "\xC3\xA9" + "tail";  // é across the cut
  // The offset is in seconds and can change the date: 15:30 less 16 hours is 23:30 the day before,
  // and 23:59 on 29 February plus one hour is 00:59 on 1 March. Tab and newline become "_" while
  // the space stays, and a path ending in a slash has no last component, so it counts as unnamed.
  const Case cases[] = {
      {kDecemberAfternoon, 0, "/art/PIC.ANS", "recovered-2026-12-16-1530-PIC.ANS-page2.bin"},
      {kDecemberAfternoon, -16 * 3600, "", "recovered-2026-12-15-2330-unnamed-page2.bin"},
      {951868740, 3600, "leap", "recovered-2000-03-01-0059-leap-page2.bin"},  // 2000-02-29 23:59 UTC
      {951868740, 0, "a b\tc\nd", "recovered-2000-02-29-2359-a b_c_d-page2.bin"},
      {0, 0, "folder/", "recovered-1970-01-01-0000-unnamed-page2.bin"},
      {kDecemberAfternoon, 0, longName, "recovered-2026-12-16-1530-" + std::string(127, 'a') + "-page2.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Folder folder;
    TwoPages pages({80, 999});
    pages.modified[0] = 0;
    RecoveryPlan plan;
    plan.SetFolder(folder.Path().string());
    plan.SetFileName(c.fileName);
    plan.SetUtcOffset(c.utcOffset);
    pages.WatchedBy(plan);
    ASSERT_EQ(plan.WriteModifiedPages(c.time), 1);
    EXPECT_EQ(fs::path(plan.LastWritten()).filename().string(), c.expected);
  }
}

TEST(RecoveryPlan, KeepsThePagesCommentLinesBeforeTheRecord) {
  Folder folder;
  TwoPages pages({80, 999}, {1, 1});
  pages.modified[0] = 0;
  pages.comments[1].assign(2 * sauce::kCommentLineSize, 'c');
  RecoveryPlan plan;
  plan.SetFolder(folder.Path().string());
  plan.SetTail(2, TitledRecord("t").bytes);
  pages.WatchedBy(plan);
  ASSERT_EQ(plan.WriteModifiedPages(kDecemberAfternoon), 1);
  const std::vector<uint8_t> bytes = FileBytes(plan.LastWritten());
  // One line of cells (160), the mark (1), the "COMNT" id (5), two comment lines of 64 (128) and
  // the record (128). The id thus starts at 161, the text at 166 and the record at 294.
  ASSERT_EQ(bytes.size(), 160u + 1 + 5 + 128 + 128);
  EXPECT_EQ(std::string(bytes.begin() + 161, bytes.begin() + 166), "COMNT");
  EXPECT_EQ(bytes[166], 'c');
  const uint8_t* record = bytes.data() + 166 + 128;
  EXPECT_EQ(std::string(record, record + 5), "SAUCE");
  EXPECT_EQ(record[sauce::kComments], 2);
  // The size field still stops after the mark: 160 + 1, without the comment block.
  EXPECT_EQ(LittleEndian(record + sauce::kFileSize, 4), 161u);
}

// The plan knows no format: it fills only the fields its layout names, and
// only where they lie within the tail; the rest is written as prepared.
TEST(RecoveryPlan, FillsOnlyTheTailFieldsItsLayoutNames) {
  Folder folder;
  TwoPages pages({80, 999}, {1, 2});
  pages.modified[0] = 0;
  RecoveryPlan plan;
  plan.SetFolder(folder.Path().string());
  pages.WatchedBy(plan);
  RecoveryPlan::FileLayout layout;
  // The tail is 128 bytes long, and 125 + 8 is 133, so the date must be left out whole, not cut
  // off. The line count's two bytes at 126 just fit.
  layout.dateAt = 125;  // 8 digits would run past the end
  layout.lineCountAt = 126;
  layout.commentCountAt = 0;
  // Has to come after WatchedBy, which sets the SAUCE layout; this one replaces it.
  plan.SetFileLayout(layout);
  std::array<uint8_t, RecoveryPlan::kTailSize> tail;
  tail.fill('t');
  plan.SetTail(2, tail);
  ASSERT_EQ(plan.WriteModifiedPages(kDecemberAfternoon), 1);
  const std::vector<uint8_t> bytes = FileBytes(plan.LastWritten());
  ASSERT_EQ(bytes.size(), 2u * 160 + 128) << "no mark after the cells, no comment block";
  std::vector<uint8_t> expected(tail.begin(), tail.end());
  // Offset 0 is a real place in the tail, so the count of comment lines, here zero, overwrites the
  // 't' there.
  expected[0] = 0;  // no comment lines
  expected[126] = 2;  // the lines, little-endian
  expected[127] = 0;
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 320, bytes.end()), expected);
}

}  // namespace
}  // namespace vx
