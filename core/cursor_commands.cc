#include "core/cursor_commands.h"

#include <algorithm>

#include "core/display.h"
#include "core/text_buffer.h"

namespace core {

void CharRight() {
  WorkArea& w = wa();
  if (w.CursorColumn >= kLastCursorColumn) return;
  ++w.CursorColumn;
  ShowCursorColumn();
}

void GotoPosition(Position p) {
  WorkArea& w = wa();
  StoreLine();
  p = std::min<Position>(p, Position(w.textEnd() - 1));
  w.CurrentLine = LineStartOf(p);
  int k = p - w.CurrentLine;
  ShowCursorLine();
  EnsureLineLoaded();
  int column = 0;
  for (int passed = 0; passed < k && column < kLineColumns; ++column)
    if (w.LineBuffer[column] != kTabFill) ++passed;
  w.CursorColumn = uint16_t(column);
  ShowCursorColumn();
}

Position CursorPosition() { return ColumnToPosition(std::min<int>(wa().CursorColumn, ContentEnd())); }

bool IsDelimiter(int column) {
  WorkArea& w = wa();
  uint8_t b = w.LineBuffer[column];
  for (const uint8_t* d = w.DelimiterSet; *d != 'A'; ++d)
    if (*d == b) return true;
  return false;
}

}  // namespace core
