// Turns the VGA's 8 x 16 font into the glyph table the program keeps: run at
// build time as `glyph_table_tool FONT.ttf OUTPUT.cpp`.
//
// The font is an outline font made of square pixels, drawn on a grid of 8 x 16
// pixels an em, so rasterised at 16 pixels an em without anti-aliasing it gives
// back the ROM's bitmaps exactly. Every glyph must fall inside its 8 x 16 cell;
// a font that does not is refused rather than turned into wrong glyphs.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/cp437.h"

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
using GlyphTable = std::array<std::array<uint8_t, kCellHeight>, 256>;

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

bool Fail(const std::string& message) {
  std::fprintf(stderr, "glyph_table_tool: %s\n", message.c_str());
  return false;
}

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

// Sets the pixels of the glyph in the face's slot into `rows`, placed by the
// face's ascender: pixel row 0 is the top of the cell.
bool PlaceGlyph(FT_Face face, int ascender, int character, std::array<uint8_t, kCellHeight>& rows) {
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    for (unsigned column = 0; column < bitmap.width; ++column) {
      const uint8_t byte = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column / 8];
      if ((byte >> (7 - column % 8) & 1) == 0) continue;
      const int y = ascender - face->glyph->bitmap_top + static_cast<int>(row);
      const int x = face->glyph->bitmap_left + static_cast<int>(column);
      if (y < 0 || y >= kCellHeight || x < 0 || x >= kCellWidth) {
        return Fail("character " + Hex(static_cast<unsigned>(character)) + "h reaches outside its 8 x 16 cell");
      }
      rows[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
    }
  }
  return true;
}

bool RasteriseFont(const char* path, GlyphTable& table) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) return Fail("FreeType cannot start");
  const Library library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), path, 0, &rawFace) != 0) return Fail(std::string("cannot read the font ") + path);
  const Face face(rawFace);
  if (FT_Set_Pixel_Sizes(face.get(), 0, kCellHeight) != 0) return Fail("the font cannot be set to 16 pixels");
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  for (int character = 0; character < 256; ++character) {
    const char32_t codepoint = vx::Cp437ToUnicode(static_cast<uint8_t>(character));
    // Characters 0, 32 and 255 are blank cells.
    if (codepoint == U' ') continue;
    const FT_UInt index = FT_Get_Char_Index(face.get(), codepoint);
    if (index == 0) return Fail("the font has no glyph for character " + Hex(static_cast<unsigned>(character)) + "h");
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
      return Fail("cannot draw character " + Hex(static_cast<unsigned>(character)) + "h");
    }
    if (!PlaceGlyph(face.get(), ascender, character, table[static_cast<size_t>(character)])) return false;
  }
  return true;
}

std::string TableSource(const GlyphTable& table, const char* fontPath) {
  std::ostringstream out;
  out << "// Made at build time by glyph_table_tool from " << fontPath << ".\n"
      << "#include \"platform/vga_glyphs.h\"\n\n"
      << "namespace vx {\n\n"
      << "const std::array<std::array<uint8_t, 16>, 256> kVgaGlyphs = {{\n";
  for (const auto& rows : table) {
    out << "    {{";
    for (size_t row = 0; row < rows.size(); ++row) out << (row == 0 ? "" : ", ") << "0x" << Hex(rows[row]);
    out << "}},\n";
  }
  out << "}};\n\n}  // namespace vx\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: glyph_table_tool FONT.ttf OUTPUT.cpp\n");
    return 2;
  }
  GlyphTable table{};
  if (!RasteriseFont(argv[1], table)) return 1;
  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output << TableSource(table, argv[1]);
  output.close();
  if (!output) {
    std::fprintf(stderr, "glyph_table_tool: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
