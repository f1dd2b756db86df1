/*
 * Builds the prompt bars from marked-up text and copies them into the cells of the editor's text
 * screen. The images are made together on first use and kept; a bar's place in that table is the
 * BarId value that picks it. PaintBar then decides from the id which screen rows the image covers.
 */
#include "core/bars.h"

#include <algorithm>
#include <string_view>

namespace vx {

namespace {

constexpr uint8_t kWhite = 0x0F, kGrey = 0x07, kRed = 0x04, kGreen = 0x0A, kDarkGrey = 0x08;

// A bar's text with its colours marked in line: {grey} <red> ~green~ #dark grey#;
// everything else is white, and the row is padded with white spaces.
BarImage Build(std::string_view row1, std::string_view row2 = {}) {
  BarImage image;
  // An empty second text makes a one-row bar; its second row of cells is never filled.
  image.rows = row2.empty() ? 1 : 2;
  const std::string_view rows[] = {row1, row2};
  for (int r = 0; r < image.rows; ++r) {
    Cell* out = &image.cells[r * TextScreen::kColumns];
    int column = 0;
    uint8_t attribute = kWhite;
    // "~" and "#" open and close with the same character, hence a toggle. Colours do not nest:
    // closing one returns to white, not to the colour before it, so a red key inside grey text
    // needs the grey closed first and opened again after.
    auto toggle = [&attribute](uint8_t colour) { attribute = attribute == colour ? kWhite : colour; };
    for (char c : rows[r]) {
      switch (c) {
        case '{':
        case '}':
          attribute = c == '{' ? kGrey : kWhite;
          continue;
        case '<':
        case '>':
          attribute = c == '<' ? kRed : kWhite;
          continue;
        case '~':
          toggle(kGreen);
          continue;
        case '#':
          toggle(kDarkGrey);
          continue;
        default:
          // Marks take no cell: "<C>opy" fills four, a red C and a white "opy". Text past column
          // 80 is dropped, which keeps the first row from running into the second.
          if (column < TextScreen::kColumns) out[column++] = Cell{static_cast<uint8_t>(c), attribute};
      }
    }
    while (column < TextScreen::kColumns) out[column++] = Cell{' ', kWhite};
  }
  return image;
}

const std::array<BarImage, 14>& Images() {
  // A local static, so the markup is parsed once. Entries must stay in BarId order, since the
  // lookup is by position alone.
  static const std::array<BarImage, 14> images = {
      Build("{BLOCK}: <C>opy  <M>ove  <F>ill  <E>rase  <D>elete  <S>ave  <O>utline  <L>oad  <T>ext <ESC>"),
      Build("{COPY} ~OVER~  : Flip-<X>/<V>  Flip-<Y>/<W>  <U>nder   <P>age  <S>tamp  <ESC>"),
      Build("{COPY} ~UNDER~ : Flip-<X>/<V>  Flip-<Y>/<W>  <O>ver    <P>age  <S>tamp  <ESC>"),
      Build("{MOVE} ~OVER~  : Flip-<X>/<V>  Flip-<Y>/<W>  <U>nder   <P>age  <S>tamp  <ESC>"),
      Build("{MOVE} ~UNDER~ : Flip-<X>/<V>  Flip-<Y>/<W>  <O>ver    <P>age  <S>tamp  <ESC>"),
      Build("{FILL} :  <C>haracter  <A>ttribute  <F>ore  Bac<K>  <B>oth  <ESC>"),
      Build("{BLOCK LOAD}:  <S>tamp  <ESC>"),
      Build("{Save In Which Format? (}<ESC>{ to  Exit, }<ENTER>{ Default)}",
            "<A>nsi  Asci<I>  <B>inary  <P>ascal  <C>  <@>PCBoard   C<O>M  AS<M>  <X>Bin  <ESC>"),
      Build("{Video Preparation?  (}<C>lear Screen  <H>ome Cursor  <N>one) {(}<ENTER> Default{)}"),
      Build("{Maximum Characters Per Line? (}32-255, <N>one{)}"),
      Build("{Enter Filename .. (c:\\path\\filename.ext)}"),
      // The tab ruler's action keys (tools/tab_setup.h) stand where the stars were.
      Build("           {[}<\x11> <\x10>{]} Arrow Keys Move  {[}<S>{]} Set/Clear  {[}<E>{]} Erase  {[}<I>{]} Increment"),
      Build("{GLOBAL} :<F>ill  <C>opy  <ESC>"),
      Build("~TEXT~ :  <C>enter  <L>eft  <R>ight"),
  };
  return images;
}

void CopyRow(Editor& editor, const BarImage& image, int imageRow, int screenRow) {
  // Rows outside the screen's cells are skipped, as a position such as row - 2 can fall below 0.
  if (screenRow < 0 || screenRow >= TextScreen::kMaxRows) return;
  const Cell* source = &image.cells[imageRow * TextScreen::kColumns];
  std::copy_n(source, TextScreen::kColumns, editor.Screen().Row(screenRow).begin());
}

const BarImage& Bar(BarId id) { return Images()[static_cast<size_t>(id)]; }

}  // namespace

void PaintBar(Editor& editor, BarId id, int row) {
  const BarImage& image = Bar(id);
  switch (id) {
    // The row passed is the one just past the bar: 25 puts the two rows at 23 and 24.
    case BarId::SaveFormatBar:
      CopyRow(editor, image, 0, row - 2);
      CopyRow(editor, image, 1, row - 1);
      break;
    case BarId::VideoPreparationBar:
    case BarId::CharsPerLineBar:
    case BarId::FileNameBar:
      CopyRow(editor, image, 0, row - 2);
      // These bars have one row of text; blanking the row beneath makes them cover the same two
      // rows as the save format bar and wipes what stood there.
      editor.Screen().FillCells(0, row - 1, TextScreen::kColumns, Cell{' ', 0x07});
      break;
    // Here the row is the bar's own, with no offset, unlike the cases above.
    case BarId::TabRulerBar:
      CopyRow(editor, image, 0, row);
      break;
    default:
      CopyRow(editor, image, 0, 0);
      break;
  }
}

}  // namespace vx
