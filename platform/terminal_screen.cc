/*
 * Copies the PC's text screen to curses and keeps in shown_ what each cell last held, so that an
 * unchanged cell costs one comparison. show() calls draw() for the cells that differ, then places
 * the cursor and refreshes once. A new video mode, or a caller after a resize, goes through
 * invalidate(), which empties shown_ and so makes every cell that fits the terminal count as
 * changed.
 */
#include "platform/terminal_screen.h"

// The curses function-like macros (move, erase, ...) would clash with C++ names.
#define NCURSES_NOMACROS
#include <curses.h>

#include <algorithm>

#include "platform/cp437.h"

namespace pc {

TerminalScreen::TerminalScreen(ColourDepth depth)
    : depth_(depth), pairs_(depth == ColourDepth::None ? 0 : COLOR_PAIRS) {}

void TerminalScreen::invalidate() {
  shown_.clear();
  erase();
  // Curses has its own idea of what the terminal shows, so it is told to clear and send
  // everything; emptying shown_ alone would not repair a garbled display.
  clearok(curscr, TRUE);
}

void TerminalScreen::show(const Pc& pc) {
  uint8_t mode = pc.video.mode();
  if (mode != shownMode_) {
    invalidate();
    shownMode_ = mode;
  }
  auto g = TextGeometry::of(mode);
  if (shown_.empty()) shown_.assign(std::size_t(g.rows) * g.columns, -1);
  // The monochrome adapter's attributes, whatever colours the terminal has.
  ColourDepth depth = mode == 7 ? ColourDepth::None : depth_;
  int rows = std::min<int>(g.rows, LINES), columns = std::min<int>(g.columns, COLS);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      auto offset = uint16_t(r * g.bytesPerRow() + 2 * c);
      uint8_t character = pc.screen.at(g.segment, offset);
      uint8_t attribute = pc.screen.at(g.segment, uint16_t(offset + 1));
      int& shown = shown_[std::size_t(r) * g.columns + c];
      // Runs from 0 to 65535, so the -1 of a fresh cell never matches: an A (65) in 0x1E (30)
      // gives 65 + 256 * 30 = 7745.
      int now = character + 256 * attribute;
      if (shown == now) continue;
      draw(r, c, character, attribute, depth);
      shown = now;
    }
  }
  int row = pc.video.cursorRow(), column = pc.video.cursorColumn();
  placeCursor(row, column, row < rows && column < columns);
  refresh();
}

void TerminalScreen::draw(int row, int column, uint8_t character, uint8_t attribute, ColourDepth depth) {
  CellStyle style = cellStyle(attribute, depth);
  wchar_t glyph[2] = {style.hidden ? L' ' : wchar_t(cp437ToUnicode(character)), L'\0'};
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.underline) attributes |= A_UNDERLINE;
  if (style.reverse) attributes |= A_REVERSE;
  if (style.blink) attributes |= A_BLINK;
  int pair = 0;
  if (depth != ColourDepth::None) {
    auto p = pairs_.of(style.foreground, style.background);
    if (p.isNew) init_pair(short(p.number), short(style.foreground), short(style.background));
    pair = p.number;
  }
  cchar_t cell;
  setcchar(&cell, glyph, attributes, short(pair), nullptr);
  mvadd_wch(row, column, &cell);
}

void TerminalScreen::placeCursor(int row, int column, bool visible) {
  if (visible) move(row, column);
  if (int(visible) != cursorVisible_) {
    curs_set(visible ? 1 : 0);
    cursorVisible_ = visible;
  }
}

}  // namespace pc
