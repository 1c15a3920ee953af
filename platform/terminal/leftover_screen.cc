/*
 * Reads character cells row by row, holding blank rows back until a later row with text shows they
 * are not trailing.
 */
#include "platform/terminal/leftover_screen.h"

#include <algorithm>

#include "platform/pc/cp437.h"

namespace pc {
namespace {

// 00h and FFh show as blanks, like the space.
bool isBlank(uint8_t character) {
  return character == ' ' || character == 0x00 || character == 0xFF;
}

}  // namespace

std::string leftoverText(const ScreenMemory& screen, TextGeometry g, int cursorRow) {
  std::string text, blankRows;
  int printed = 0;  // rows in text
  for (int r = 0; r < g.rows; ++r) {
    std::string row;
    int end = 0;
    for (int c = 0; c < g.columns; ++c) {
      auto character = screen.at(g.segment, uint16_t(r * g.bytesPerRow() + 2 * c));
      row += char(character);
      if (!isBlank(character)) end = c + 1;
    }
    // Cuts only past the last non-blank cell, so inner blanks stay.
    row.resize(end);
    if (row.empty()) {
      blankRows += '\n';
      continue;
    }
    text += blankRows + cp437ToUtf8(row) + '\n';
    blankRows.clear();
    printed = r + 1;
  }
  // With rows 0 to 2 printed and the cursor on row 5, two line feeds are added; a blank screen
  // gets none.
  if (printed > 0 && cursorRow > printed)
    text.append(std::size_t(std::min(cursorRow, int(g.rows)) - printed), '\n');
  return text;
}

}  // namespace pc
