/*
 * Checks the text that WritePascal, WriteC and WriteAsm make from a region of a page, once as a
 * whole for a tiny picture and otherwise by the fragment at issue. Each test fills its own
 * TestPage and hands View() to the writers, so nothing is shared between tests. A region is given
 * as left, top, right and bottom, both ends included. One test leaves the process: it writes the C
 * export into a temporary folder and runs the system's compiler on it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "formats/writers.h"
#include "save_test_support.h"
#include "test_support.h"

namespace vx {
namespace {

using testing::Shown;
using testing::TestPage;

// The letter A in grey and an empty cell in bright white on blue.
TestPage Logo() {
  // Only the attribute of the second cell is changed, so its character is still the blank one and
  // exports as ' '. The two cells make four bytes: 'A', 7, ' ' and 1Fh, which is 31 in the Pascal
  // text.
  TestPage page;
  page.Put(0, 0, "A");
  page.At(1, 0).attribute = 0x1F;
  return page;
}

TEST(SourceExports, TheLogoExample) {
  const TestPage page = Logo();
  const SaveRegion region{0, 0, 1, 0};
  EXPECT_EQ(WritePascal(page.View(), region, "LOGO"),
            "{ Image Saved In VELLUMAX v1.2}\r\n"
            "\r\n"
            "Const\r\n"
            "     LOGO_WIDTH = 2;\r\n"
            "     LOGO_DEPTH = 1;\r\n"
            "     LOGO : Array [1..4] Of Char = (\r\n"
            "    'A',#007,' ',#031);\r\n");
  EXPECT_EQ(WriteC(page.View(), region, "LOGO"),
            "/* Image Saved In VELLUMAX v1.2 */\r\n"
            "\r\n"
            "#define LOGO_WIDTH =2;\r\n"
            "#define LOGO_DEPTH = 1;\r\n"
            "#define LOGO_LENGTH = 4;\r\n"
            "unsigned char LOGO [] = {\r\n"
            "    'A',0x07,' ',0x1F};\r\n");
  // The last DB line holds two cells, fewer than the ten that fill it, so the text stops after 1Fh
  // without a line end.
  EXPECT_EQ(WriteAsm(page.View(), region, "LOGO"),
            "; Image Saved In VELLUMAX v1.2\r\n"
            "\r\n"
            "LOGO_WIDTH EQU 2\r\n"
            "LOGO_DEPTH EQU 1\r\n"
            "LOGO LABEL BYTE\r\n"
            "    DB  'A',07h,' ',1Fh");
}

TEST(SourceExports, CharacterItems) {
  // One cell's character and the end of the text each writer must give for it: the item, its
  // attribute 7 and, in Pascal and C, the closing bracket.
  struct Case {
    uint8_t character;
    const char* pascal;
    const char* c;
    const char* assembler;
  };
  // Pascal doubles the apostrophe, while C and assembler give it as a number; the backslash
  // becomes a number in C alone. Characters 0, 8 and 10 to 13 would break the source line or its
  // display and are written as a space. Tab, 1Ah and DBh go out as they are.
  const Case cases[] = {
      {'\'', "'''',#007)", "0x27,0x07}", "39,07h"},
      {'\\', "'\\',#007)", "0x5C,0x07}", "'\\',07h"},
      {0, "' ',#007)", "' ',0x07}", "' ',07h"},
      {8, "' ',#007)", "' ',0x07}", "' ',07h"},
      {10, "' ',#007)", "' ',0x07}", "' ',07h"},
      {11, "' ',#007)", "' ',0x07}", "' ',07h"},
      {12, "' ',#007)", "' ',0x07}", "' ',07h"},
      {13, "' ',#007)", "' ',0x07}", "' ',07h"},
      {9, "'\t',#007)", "'\t',0x07}", "'\t',07h"},
      {0x1A, "'\x1a',#007)", "'\x1a',0x07}", "'\x1a',07h"},
      {0xDB, "'\xdb',#007)", "'\xdb',0x07}", "'\xdb',07h"},
  };
  for (const Case& c : cases) {
    TestPage page;
    page.At(0, 0) = Cell{c.character, 0x07};
    const SaveRegion region{0, 0, 0, 0};
    const std::string pascal = WritePascal(page.View(), region, "X");
    const std::string cSource = WriteC(page.View(), region, "X");
    const std::string assembler = WriteAsm(page.View(), region, "X");
    EXPECT_NE(pascal.find(std::string("    ") + c.pascal + ";\r\n"), std::string::npos) << Shown(pascal);
    EXPECT_NE(cSource.find(std::string("    ") + c.c + ";\r\n"), std::string::npos) << Shown(cSource);
    // Adding 8 steps over "    DB  ", and the rest of the text is compared to its end, so a stray
    // line end would fail here too.
    EXPECT_EQ(assembler.substr(assembler.rfind("    DB  ") + 8), c.assembler) << Shown(assembler);
  }
}

// The C export is meant to be compiled: a picture of every character, the
// apostrophe and the backslash among them, gives a file the compiler takes.
TEST(SourceExports, TheCExportOfEveryCharacterCompiles) {
  if (std::system("command -v cc >/dev/null 2>&1") != 0) GTEST_SKIP() << "no C compiler";
  TestPage page(16, 16);
  for (int character = 0; character < 256; ++character) {
    page.At(character % 16, character / 16) = Cell{static_cast<uint8_t>(character), 0x07};
  }
  testing::TemporaryFolder folder;
  const std::string path = (folder.Path() / "picture.c").string();
  testing::WriteFile(path, WriteC(page.View(), {0, 0, 15, 15}, "PICTURE"));
  // The quotes keep a folder name with spaces in one argument. With -c there is no linking, which
  // would fail because the picture has no main.
  const std::string command = "cc -c -o '" + (folder.Path() / "picture.o").string() + "' '" + path + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << Shown(testing::ReadFile(path));
}

TEST(SourceExports, AttributeItems) {
  TestPage page;
  // Pascal writes an attribute as three decimal digits, the others as two hex digits: 8Fh is #143,
  // and 0 keeps its zeros as #000.
  page.At(0, 0) = Cell{'a', 0x8F};
  page.At(1, 0) = Cell{'b', 0x00};
  page.At(2, 0) = Cell{'c', 0xFF};
  const SaveRegion region{0, 0, 2, 0};
  EXPECT_NE(WritePascal(page.View(), region, "X").find("'a',#143,'b',#000,'c',#255);"), std::string::npos);
  EXPECT_NE(WriteC(page.View(), region, "X").find("'a',0x8F,'b',0x00,'c',0xFF};"), std::string::npos);
  EXPECT_NE(WriteAsm(page.View(), region, "X").find("'a',8Fh,'b',00h,'c',FFh"), std::string::npos);
}

TEST(SourceExports, SevenCellsAPascalOrCLineAndTenADbLine) {
  TestPage page;
  page.Put(0, 0, "abcdefghijklmn").Put(0, 1, "opqrstu");
  // Lines are filled by cells, not by page rows: 28 cells give four Pascal or C lines of 7, and DB
  // lines of 10, 10 and 8. The second row has seven letters, so the last cell is a blank.
  const SaveRegion region{0, 0, 13, 1};  // 28 cells
  const std::string pascal = WritePascal(page.View(), region, "P");
  EXPECT_NE(pascal.find("(\r\n    'a',#007,'b',#007,'c',#007,'d',#007,'e',#007,'f',#007,'g',#007,\r\n"
                        "    'h',#007,"),
            std::string::npos)
      << Shown(pascal);
  // 28 cells make four full lines; the last ends with the closing bracket.
  EXPECT_EQ(pascal.substr(pascal.size() - 12), "' ',#007);\r\n");
  // A line holding nothing but the indent would mean that the full fourth line had opened a fifth.
  EXPECT_EQ(pascal.find("\r\n    \r\n"), std::string::npos);
  const std::string c = WriteC(page.View(), region, "P");
  EXPECT_EQ(c.substr(c.size() - 12), "' ',0x07};\r\n");

  const std::string assembler = WriteAsm(page.View(), region, "P");
  EXPECT_NE(assembler.find("BYTE\r\n    DB  'a',07h,'b',07h,'c',07h,'d',07h,'e',07h,'f',07h,'g',07h,'h',07h,'i',07h,"
                           "'j',07h\r\n    DB  'k',07h,"),
            std::string::npos)
      << Shown(assembler);
  EXPECT_EQ(assembler.substr(assembler.size() - 7), "' ',07h");
}

TEST(SourceExports, AFullLastDbLineEndsWithALineEnd) {
  TestPage page;
  page.Put(0, 0, "0123456789");
  const std::string assembler = WriteAsm(page.View(), {0, 0, 9, 0}, "P");
  EXPECT_EQ(assembler.substr(assembler.size() - 9), "'9',07h\r\n");
  EXPECT_EQ(assembler.find("DB  \r\n"), std::string::npos);
  // The first and last match are the same place, so ten cells give one DB line and no second is
  // begun.
  EXPECT_EQ(assembler.rfind("    DB  "), assembler.find("    DB  "));
}

TEST(SourceExports, ATallRegionIsCutTo400Lines) {
  EXPECT_EQ(LimitExportRegion({0, 0, 79, 999}), (SaveRegion{0, 0, 79, 399}));
  EXPECT_EQ(LimitExportRegion({0, 100, 79, 499}), (SaveRegion{0, 100, 79, 499}));
  EXPECT_EQ(LimitExportRegion({0, 100, 79, 500}), (SaveRegion{0, 100, 79, 499}));
  TestPage page(1000);
  // The writer is given all 1000 lines and cuts them itself: 400 lines of 80 cells of 2 bytes are
  // 64000.
  const std::string c = WriteC(page.View(), {0, 0, 79, 999}, "BIG");
  EXPECT_NE(c.find("#define BIG_DEPTH = 400;\r\n"), std::string::npos);
  EXPECT_NE(c.find("#define BIG_LENGTH = 64000;\r\n"), std::string::npos);
  TestPage wide(500, 160);
  // The limit counts lines, not bytes, so a page of 160 columns still gets 400 of them: 160 * 400
  // * 2 = 128000.
  const std::string pascal = WritePascal(wide.View(), {0, 0, 159, 499}, "W");
  EXPECT_NE(pascal.find("W : Array [1..128000] Of Char = ("), std::string::npos);
}

}  // namespace
}  // namespace vx
