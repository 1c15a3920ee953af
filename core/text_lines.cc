/*
 * Finds line starts by scanning the text for LF bytes, and content ends and text positions by
 * scanning the LineBuffer, whose columns stand for the line at CurrentLine alone.
 */
#include "core/text_lines.h"

#include <cstring>

namespace core {

std::optional<Position> NextLineStart(Position p) {
  WorkArea& w = wa();
  Position end = w.textEnd();
  const uint8_t* from = &w.at(p);
  const void* lf = std::memchr(from, kLineFeed, size_t(end - p));
  if (!lf) return std::nullopt;
  return p + int(static_cast<const uint8_t*>(lf) - from) + 1;
}

std::optional<Position> PrevLineStart(Position p) {
  WorkArea& w = wa();
  Position start = w.textStart();
  if (p - start < 2) return std::nullopt;
  // p is a line start, so p - 1 holds the previous line's LF; starting at p - 2 steps over it.
  for (Position q = p - 2; q > start; --q)
    if (w.at(q) == kLineFeed) return q + 1;
  return start;
}

Position LineStartOf(Position p) {
  WorkArea& w = wa();
  Position start = w.textStart();
  while (p > start && w.at(p - 1) != kLineFeed)
    --p;
  return p;
}

Column LastNonBlank() {
  const uint8_t* line = wa().LineBuffer;
  // Eight blank columns at a time first: most lines end long before the buffer does.
  constexpr uint64_t kEightBlanks = 0x2020202020202020;
  int c = kLineColumns;
  for (uint64_t eight; c >= 8; c -= 8) {
    std::memcpy(&eight, line + c - 8, sizeof eight);
    if (eight != kEightBlanks) break;
  }
  while (--c >= 0)
    if (line[c] != ' ') return Column(c);
  return Column(-1);
}

Column ContentEnd() {
  return LastNonBlank() + 1;
}

Position ColumnToPosition(Column column) {
  WorkArea& w = wa();
  int count = 0;
  // A tab is one byte however wide: with a tab in column 0 and its fill in 1 to 7, column 8 is
  // CurrentLine + 1.
  for (Column c(0); c < column; ++c)
    if (w.lineAt(c) != kTabFill) ++count;
  return w.CurrentLine + count;
}

}  // namespace core
